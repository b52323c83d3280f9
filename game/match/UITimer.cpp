#include "game/match/UITimer.h"

#include <cstdio>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

std::string UITimer::Format(int seconds) {
    // The minutes and seconds parts of a time span: hours drop out, and a negative span
    // keeps its sign on each part as the runtime's span does.
    const int minutes = (seconds / 60) % 60;
    const int secs = seconds % 60;
    char buf[32];
    auto part = [](char* out, size_t n, int v) {
        if (v < 0) std::snprintf(out, n, "-%02d", -v);
        else std::snprintf(out, n, "%02d", v);
    };
    char m[8], s[8];
    part(m, sizeof m, minutes);
    part(s, sizeof s, secs);
    std::snprintf(buf, sizeof buf, "%s:%s", m, s);
    return buf;
}

void UITimer::SetTime(int seconds) {
    if (timeText) timeText->set_text(Format(seconds));
}
