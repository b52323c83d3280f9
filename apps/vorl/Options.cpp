#include "apps/vorl/Options.h"

#include <cstdlib>
#include <cstring>

namespace vorlapp {

const char* Usage() {
    return "usage: vorl [--headless] [--seconds N] [--seed N] [--data-dir DIR] [--report FILE|-] "
           "[--screenshot FILE] [--kit FILE] [--input FILE] [--mode ID] [--autopilot] [--liveops FILE]";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string& error) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* flag) -> std::optional<std::string> {
            if (i + 1 >= argc) {
                error = std::string(flag) + " needs a value";
                return std::nullopt;
            }
            return std::string(argv[++i]);
        };
        auto number = [&](const std::string& s, double& out) {
            char* end = nullptr;
            out = std::strtod(s.c_str(), &end);
            return !s.empty() && end && *end == '\0';
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--seconds" || a == "--seed") {
            auto v = value(a.c_str());
            if (!v) return std::nullopt;
            double d;
            if (!number(*v, d) || d < 0) {
                error = a + " needs a non-negative number, got '" + *v + "'";
                return std::nullopt;
            }
            if (a == "--seconds") {
                o.seconds = d;
                o.secondsSet = true;
            } else {
                o.seed = static_cast<uint32_t>(d);
                o.seedSet = true;
            }
        } else if (a == "--data-dir" || a == "--report" || a == "--screenshot" || a == "--kit" || a == "--input" ||
                   a == "--mode" || a == "--liveops") {
            auto v = value(a.c_str());
            if (!v) return std::nullopt;
            if (a == "--data-dir") o.dataDir = *v;
            else if (a == "--report") o.reportPath = *v;
            else if (a == "--screenshot") o.screenshotPath = *v;
            else if (a == "--kit") o.kitPath = *v;
            else if (a == "--input") o.inputPath = *v;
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
