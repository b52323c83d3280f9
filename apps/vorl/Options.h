#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace vorlapp {

struct Options {
    bool headless = false;
    double seconds = 0;  // 0: until the game quits (windowed: until the window closes)
    bool secondsSet = false;
    uint32_t seed = 0;
    bool seedSet = false;
    std::string dataDir;
    std::string reportPath;  // "-" for stdout
    std::string screenshotPath;
    std::string kitPath;
    std::string inputPath;
    std::string mode;
    std::string liveopsPath;  // live-operations settings replacing fields of the shipped ones
    bool autopilot = false;
    std::string contentDir;  // empty: found next to the binary
};

// Parses the command line; on a bad flag fills `error` and returns nothing.
std::optional<Options> ParseOptions(int argc, char** argv, std::string& error);
const char* Usage();

// Flag values, checked where they are read: false for anything but the whole value.
bool ParseSeconds(const std::string& text, double& out);  // finite, 0 .. a day
bool ParseSeed(const std::string& text, uint32_t& out);    // decimal digits, 0 .. 2^32-1

}  // namespace vorlapp
