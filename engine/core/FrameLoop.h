#pragma once
// One frame of the engine, shared by the windowed and the headless runner:
// input; time; fixed steps (FixedUpdate, fixed routines); Update; frame routines;
// tweens; LateUpdate; after-frame routines; visibility; render; end of frame
// (destroys, scene loads, persistence flush).
#include <functional>

namespace engine {

enum class FramePhase { Input, Tweens, Visibility, Render, EndOfFrame };

class FrameLoop {
public:
    // Modules hook themselves in on first use (tweens, web requests, preferences...).
    static int AddHook(FramePhase phase, std::function<void()> fn);
    static void RemoveHook(int id);

    // Runs one frame that took `unscaledDt` seconds of real time.
    static void RunFrame(double unscaledDt);
    // Real seconds since the loop started (wall clock or, headless, the sum of frame times).
    static double realtime();
    static void set_realtime(double t);
    // Stops every routine, destroys every object and clears time (tests, shutdown).
    static void Reset();
};

}  // namespace engine
