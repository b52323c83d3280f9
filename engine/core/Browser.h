#pragma once
// Opens a web address in the system browser: http and https only, started without a
// shell. Tests and headless runs record the addresses instead of opening them.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Browser {
public:
    // False (and a warning) for anything but a well-formed http or https address.
    static bool OpenURL(const std::string& url);
    static bool IsAllowed(const std::string& url);

    // While recording, accepted addresses are kept here and nothing is opened.
    static void StartRecording();
    static void StopRecording();
    static const std::vector<std::string>& recorded();
};

}  // namespace engine
