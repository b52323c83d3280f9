/*
 * Formats a cheat row's amount as the shortest text that reads back as the same double, whatever
 * the locale.
 */
#include "game/tools/CheatPanel.h"

#include <charconv>
#include <cmath>

namespace Quobix::Tools {

void CheatPanel::UpdateAmount(double d) {
    if (!std::isfinite(d)) {
        panelAmount = std::isnan(d) ? "NaN" : (d > 0 ? "Infinity" : "-Infinity");
        return;
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);
    panelAmount.assign(buf, r.ptr);
}

}  // namespace Quobix::Tools
