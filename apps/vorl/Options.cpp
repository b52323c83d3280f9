/*
 * Turns the command line into an Options value, or into an error text and no value at the first
 * bad argument. ParseOptions walks the arguments once and hands numbers to ParseSeconds and
 * ParseSeed, which write their result only when the whole text is valid. A flag given twice keeps
 * its last value.
 */
#include "apps/vorl/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vorlapp {

const char* Usage() {
    return "usage: vorl [--headless] [--seconds N] [--seed N] [--data-dir DIR] [--report FILE|-] "
           "[--screenshot FILE] [--kit FILE] [--input FILE] [--mode ID] [--autopilot] [--content DIR] [--liveops FILE]";
}

// Longest headless run a --seconds may ask for: a day.
constexpr double MAX_SECONDS = 24 * 60 * 60;

bool ParseSeconds(const std::string& s, double& out) {
    // strtod skips leading spaces, so they are refused here; text left over after the number is
    // caught by the end pointer.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    double d = std::strtod(s.c_str(), &end);
    // nan, inf and out-of-range texts (1e400) are refused, not clamped.
    if (errno == ERANGE || !end || *end != '\0' || !std::isfinite(d) || d < 0 || d > MAX_SECONDS) return false;
    out = d;
    return true;
}

bool ParseSeed(const std::string& s, uint32_t& out) {
    // Ten digits are enough for 4294967295 and at most 9999999999, which cannot overflow the
    // 64-bit sum. Leading zeros count towards the ten.
    if (s.empty() || s.size() > 10) return false;
    uint64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;  // no sign, no fraction, no exponent
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > UINT32_MAX) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i past the value, so the loop does not read it as a flag. The next argument is
        // taken as it stands, even with a leading dash, which lets --report take "-".
        auto value = [&](const char* flag) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--seconds") {
            auto v = value(a.c_str());
            if (!v) return std::nullopt;
            if (!ParseSeconds(*v, o.seconds)) {
                error = "--seconds needs a number of seconds from 0 to " + std::to_string(static_cast<int>(MAX_SECONDS)) +
                        ", got '" + *v + "'";
                return std::nullopt;
            }
            // Tells a given 0 from a flag left out, which the value alone cannot; seedSet does the
            // same for seed 0.
            o.secondsSet = true;
        } else if (a == "--seed") {
            auto v = value(a.c_str());
            if (!v) return std::nullopt;
            if (!ParseSeed(*v, o.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, got '" + *v + "'";
                return std::nullopt;
            }
            o.seedSet = true;
        } else if (a == "--data-dir" || a == "--report" || a == "--screenshot" || a == "--kit" || a == "--input" ||
                   a == "--mode" || a == "--content" || a == "--liveops") {
            auto v = value(a.c_str());
            if (!v) return std::nullopt;
            // The last branch takes whatever is left as the mode, so a flag added to the condition
            // above needs its own branch here.
            if (a == "--data-dir") o.dataDir = *v;
            else if (a == "--report") o.reportPath = *v;
            else if (a == "--screenshot") o.screenshotPath = *v;
            else if (a == "--kit") o.kitPath = *v;
            else if (a == "--input") o.inputPath = *v;
            else if (a == "--content") o.contentDir = *v;
            else if (a == "--liveops") o.liveopsPath = *v;
            else o.mode = *v;
        } else {
            error = "unknown flag '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace vorlapp
