#pragma once
// The windowed runner: an SDL2 window with an OpenGL 3.3 core context, the renderer,
// developer windows, and the frame loop at the target frame rate with real frame times.
#include <string>

namespace engine {

struct WindowedRunOptions {
    int width = 540;
    int height = 960;
    double seconds = 0;  // 0 = until closed
    std::string screenshotPath;  // a PNG of the last frame, when set
    std::string title = "Vorl";
};

// Runs until the window closes, Application::quitRequested(), or `seconds` of real time.
// Returns the number of frames run, or -1 (after a log line) when no window could be opened.
int RunWindowed(const WindowedRunOptions& o);

}  // namespace engine
