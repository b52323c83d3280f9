/*
 * Checks a web address and hands it to xdg-open, or stores it in a list while recording. OpenURL
 * runs IsAllowed first in every mode, so a refused address is neither recorded nor started.
 * Recording takes precedence over headless mode, which logs the address and reports success.
 */
#include "engine/core/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {
struct State {
    bool recording = false;
    std::vector<std::string> urls;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

bool Browser::IsAllowed(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    size_t rest;
    if (lower.rfind("https://", 0) == 0) rest = 8;
    else if (lower.rfind("http://", 0) == 0) rest = 7;
    else return false;
    if (url.size() <= rest || url[rest] == '/' || url.size() > 4096) return false;  // a host is needed
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;  // no spaces or control characters
    return true;
}

bool Browser::OpenURL(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("Browser: refused to open '" + url + "' (only http and https addresses)");
        return false;
    }
    State& s = S();
    if (s.recording) {
        s.urls.push_back(url);
        Log::Info("Browser: open " + url);
        return true;
    }
    if (Application::isHeadless()) {
        Log::Info("Browser: headless, not opening " + url);
        return true;
    }
    // The address is one argument of xdg-open: no shell sees it.
    pid_t pid;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("Browser: cannot start xdg-open for " + url);
        return false;
    }
    // Waiting for the child keeps it from staying a zombie, and the detached thread spares the
    // caller the wait. The exit status is dropped, so true means started, not shown.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    Log::Info("Browser: open " + url);
    return true;
}

void Browser::StartRecording() {
    S().recording = true;
    S().urls.clear();
}
// The list stays readable until the next StartRecording clears it.
void Browser::StopRecording() { S().recording = false; }
const std::vector<std::string>& Browser::recorded() { return S().urls; }

}  // namespace engine
