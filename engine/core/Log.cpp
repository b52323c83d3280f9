/*
 * Counts each log line, prints it to stderr if the console settings allow, then hands it to the
 * registered sinks. All state sits in one shared struct that is never freed, so logging still
 * works during static destruction. LogCapture is such a sink, registered for as long as the object
 * lives.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace engine {
namespace {
struct L {
    std::map<int, Log::Sink> sinks;
    int next = 1;
    bool console = true;
    LogLevel consoleLevel = LogLevel::Info;
    int counts[3] = {0, 0, 0};
    bool inSink = false;
};
L& l() {
    static L* s = new L();
    return *s;
}
}  // namespace

void Log::Info(const std::string& m) { Write(LogLevel::Info, m); }
void Log::Warning(const std::string& m) { Write(LogLevel::Warning, m); }
void Log::Error(const std::string& m) { Write(LogLevel::Error, m); }

void Log::Write(LogLevel level, const std::string& msg) {
    L& s = l();
    // Counted before any filter, so muted lines and lines logged from inside a sink count too. The
    // level is the array index.
    s.counts[static_cast<int>(level)]++;
    if (s.console && level >= s.consoleLevel) {
        static const char* tag[] = {"", "warning: ", "error: "};
        std::fprintf(stderr, "%s%s\n", tag[static_cast<int>(level)], msg.c_str());
    }
    // Such a line has already been counted and printed; only the sinks miss it.
    if (s.inSink) return;  // a sink that logs must not recurse
    s.inSink = true;
    // A copy, so a sink may add or remove sinks. One removed meanwhile still gets this line.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, msg);
    s.inSink = false;
}

int Log::AddSink(Sink sink) {
    L& s = l();
    s.sinks[s.next] = std::move(sink);
    return s.next++;
}
void Log::RemoveSink(int id) { l().sinks.erase(id); }
void Log::SetConsole(bool on) { l().console = on; }
void Log::SetConsoleLevel(LogLevel m) { l().consoleLevel = m; }
int Log::count(LogLevel level) { return l().counts[static_cast<int>(level)]; }
void Log::ResetCounts() {
    for (int& c : l().counts) c = 0;
}

LogCapture::LogCapture() {
    _sink = Log::AddSink([this](LogLevel lv, const std::string& t) { _lines.push_back({lv, t}); });
}
// The sink holds a pointer to this object, so it must go before _lines does.
LogCapture::~LogCapture() { Log::RemoveSink(_sink); }
bool LogCapture::Contains(const std::string& f, LogLevel level) const {
    for (auto& ln : _lines)
        if (ln.level == level && ln.text.find(f) != std::string::npos) return true;
    return false;
}
bool LogCapture::Contains(const std::string& f) const {
    for (auto& ln : _lines)
        if (ln.text.find(f) != std::string::npos) return true;
    return false;
}
int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& ln : _lines) n += ln.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
