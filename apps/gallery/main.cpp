// Runs the widget gallery: vorl-gallery [--headless] [--seconds N] [--seed N] [--input FILE]
// [--screenshot FILE] [--report FILE|-]. The report gains a "gallery" section with what
// the widgets show at the end (pager page, carousel card, burst arrivals).
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "apps/vorl/InputScript.h"
#include "apps/vorl/Options.h"
#include "content/BuildList.h"
#include "content/test/ui/WidgetGalleryScene.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunReport.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Files.h"
#if __has_include("engine/render/Windowed.h")
#include "engine/render/Windowed.h"
#define VORL_HAS_WINDOW 1
#endif

using namespace engine;

int main(int argc, char** argv) {
    std::string error;
    auto parsed = vorlapp::ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "vorl-gallery: %s\n", error.c_str());
        return 2;
    }
    vorlapp::Options o = *parsed;
    const char* display = std::getenv("DISPLAY");
#ifndef VORL_HAS_WINDOW
    // Without the window header there is no windowed branch to run, so headless is forced whatever
    // the options say.
    o.headless = true;
#endif
    // An empty DISPLAY counts the same as an unset one.
    if (!o.headless && !(display && *display)) {
        std::fprintf(stderr, "vorl-gallery: no display found; running headless\n");
        o.headless = true;
    }
    Application::set_isHeadless(o.headless);
    Application::set_dataPath(content::ContentDir());
    // A given seed makes the random draws repeatable; otherwise the clock picks a new start for
    // each run.
    Random::InitState(o.seedSet ? o.seed : static_cast<uint32_t>(std::time(nullptr)));
    // The report goes to standard output in this case, so lesser log messages are kept off the
    // console.
    if (o.reportPath == "-") Log::SetConsoleLevel(LogLevel::Warning);

    content::RegisterBuildList();
    SceneManager::LoadScene(content::WidgetGalleryScene::NAME);
    // Registered as a function rather than a value, so the widgets can be described as they stand
    // when the report is built.
    RunReport::AddSection("gallery", [] { return content::WidgetGalleryScene::Describe(); });
    vorlapp::InputScript script;
    if (!o.inputPath.empty()) {
        if (!script.Load(o.inputPath)) return 2;
        script.Install();
    }
    const double seconds = o.secondsSet ? o.seconds : 5.0;
    int frames = 0;
    if (o.headless) {
        // The small slack absorbs rounding in the summed steps: 5 seconds at 1/30 should end after
        // 150 frames, not run one more because the sum fell just short.
        while (!Application::quitRequested() && FrameLoop::realtime() + 1e-9 < seconds) {
            FrameLoop::RunFrame(1.0 / 30.0);
            ++frames;
        }
    } else {
#ifdef VORL_HAS_WINDOW
        FrameLoop::RunFrame(1.0 / 30);  // builds the scene before the first windowed frame
        WindowedRunOptions w;
        w.seconds = seconds;
        w.screenshotPath = o.screenshotPath;
        w.title = "Vorl widget gallery";
        // This replaces the count, so the frame run above is not added to it.
        frames = RunWindowed(w);
        // A negative count means the windowed run failed, and no report is written.
        if (frames < 0) return 1;
#endif
    }
    if (o.reportPath.empty()) return 0;
    // Built only after the loop has ended, so that it shows the final state.
    const std::string text = RunReport::Build(frames, Time::time()).dump(2) + "\n";
    if (o.reportPath == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    return Files::WriteText(o.reportPath, text) ? 0 : 1;
}
