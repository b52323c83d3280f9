// The game: windowed, or headless at a fixed 1/30 s per frame as fast as the machine allows.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "apps/vorl/InputScript.h"
#include "apps/vorl/Options.h"
#include "content/BuildList.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunReport.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/storage/Files.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/Config/SettingsResources.h"
#include "game/tools/DevTools.h"
#include "kit/Kit.h"
#include "game/home/AchievementManager.h"
#include "game/home/HomeReport.h"
#include "game/match/modes/ModeLauncher.h"
#if __has_include("engine/render/Windowed.h")
#include "engine/render/Windowed.h"
#define VORL_HAS_WINDOW 1
#endif

using namespace engine;

namespace {

// A variable that is set but empty counts as unset. With neither of them the folder is relative to
// the working directory.
std::string DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/vorl";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/vorl";
    return "vorl-data";
}

// The link names the running binary even when it was started through PATH, where argv[0] may hold
// a bare name. Without /proc, argv[0] is the fallback.
std::string ExecutablePath(const char* argv0) {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(argv0 ? argv0 : "") : self.string();
}

bool HasDisplay() {
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w);
}

// Returns the process exit code: 0 also when no report was asked for, 1 when the file cannot be
// written.
int WriteReport(const std::string& path, int frames, double seconds) {
    if (path.empty()) return 0;
    std::string text = RunReport::Build(frames, seconds).dump(2) + "\n";
    if (path == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fflush(stdout);
        return 0;
    }
    if (!Files::WriteText(path, text)) {
        Log::Error("cannot write the report to " + path);
        return 1;
    }
    return 0;
}

}  // namespace

// Exit codes: 2 for bad arguments or input files, 1 for a failure at run time, 0 otherwise.
int main(int argc, char** argv) {
    std::string error;
    auto parsed = vorlapp::ParseOptions(argc, argv, error);
    if (!parsed) {
        std::fprintf(stderr, "vorl: %s\n%s\n", error.c_str(), vorlapp::Usage());
        return 2;
    }
    vorlapp::Options o = *parsed;
    // Must come before the fallbacks to headless below, which would otherwise turn a screenshot
    // request into a run without one.
    if (!o.headless && !o.screenshotPath.empty() && !HasDisplay()) {
        std::fprintf(stderr, "vorl: --screenshot needs a display\n");
        return 2;
    }
#ifndef VORL_HAS_WINDOW
    if (!o.headless) {
        std::fprintf(stderr, "vorl: this build has no renderer; running headless\n");
        o.headless = true;
    }
#endif
    if (!o.headless && !HasDisplay()) {
        std::fprintf(stderr, "vorl: no display found; running headless\n");
        o.headless = true;
    }

    if (!o.contentDir.empty() && !content::IsContentDir(o.contentDir)) {
        std::fprintf(stderr, "vorl: --content %s is not a content folder (it has no %s)\n%s\n", o.contentDir.c_str(),
                     content::CONTENT_MARKER, vorlapp::Usage());
        return 2;
    }
    // Set before the paths below, which are built from ContentDir().
    content::SetContentDir(o.contentDir.empty() ? content::FindContentDir(ExecutablePath(argv[0])) : o.contentDir);

    Application::set_isHeadless(o.headless);
    Application::set_dataPath(content::ContentDir());
    Application::set_streamingAssetsPath(content::ContentDir() + "/StreamingAssets");
    Application::set_persistentDataPath(o.dataDir.empty() ? DefaultDataDir() : o.dataDir);
    // Read before the data folder is made or locked, so a bad file ends the run without touching
    // the player's data.
    if (!o.liveopsPath.empty()) {
        std::string why;
        if (!Quobix::Config::SettingsResources::LoadOverridesFile(o.liveopsPath, why)) {
            std::fprintf(stderr, "vorl: --liveops: %s\n", why.c_str());
            return 2;
        }
    }
    // The folder must exist before it can be locked.
    Files::MakeDirectories(Application::persistentDataPath());
    // One game per data folder: a second one would overwrite the first one's progress.
    FolderLock dataLock;
    if (std::string why; !dataLock.Acquire(Application::persistentDataPath(), why)) {
        std::fprintf(stderr, "vorl: %s; not starting\n", why.c_str());
        return 1;
    }
    // Only after the lock is held: before that, a temporary file could belong to a running game
    // that is still writing it.
    Files::RemoveStaleTemporaries(Application::persistentDataPath());
    PlayerPrefs::Open(Application::persistentDataPath());
    kit::Kit::Configure(o.kitPath.empty() ? content::ContentDir() + "/kit/KitSettings.json" : o.kitPath);
    // With --seed the random sequence starts the same in each run; otherwise the clock picks it,
    // in whole seconds.
    Random::InitState(o.seedSet ? o.seed : static_cast<uint32_t>(std::time(nullptr)));
    // The report must be the only thing on stdout when it goes there.
    if (o.reportPath == "-") Log::SetConsoleLevel(LogLevel::Warning);

    if (o.dev) Quobix::Tools::DevTools::Enable();
    content::RegisterBuildList();
    // --mode starts a match through the home's launch; --autopilot lets a bot brain steer the user.
    ModeLauncher::Configure(o.mode, o.autopilot);
    ModeLauncher::SetRequestedMap(o.map);
    HomeReport::AddReportSections();
    AchievementManager::AddReportSection();
    // The mode and the report sections are set up before this, so they are in place when the first
    // scene starts.
    SceneManager::LoadScene(0);
    vorlapp::InputScript script;
    if (!o.inputPath.empty()) {
        // A script that cannot be read or is invalid stops the run before its first frame, so no
        // run goes on without its input.
        if (!script.Load(o.inputPath)) return 2;
        script.Install();
    }

    int frames = 0;
    if (o.headless) {
        const double dt = 1.0 / 30.0;
        // First frame builds the boot scene.
        while (!Application::quitRequested()) {
            // Tested before the frame, so --seconds 1 runs 30 frames of 1/30 s, and --seconds 0
            // runs none. The 1e-9 keeps rounding in the summed steps from adding a frame.
            if (o.secondsSet && FrameLoop::realtime() + 1e-9 >= o.seconds) break;
            FrameLoop::RunFrame(dt);
            ++frames;
            // 30 * 60 * 60 is 108000 frames. The cap holds only without --seconds, which may ask
            // for longer.
            if (!o.secondsSet && frames >= 30 * 60 * 60) break;  // an hour of game time at most
        }
    } else {
#ifdef VORL_HAS_WINDOW
        WindowedRunOptions w;
        w.seconds = o.seconds;
        w.screenshotPath = o.screenshotPath;
        frames = RunWindowed(w);
        // A negative count means the window could not run, so there is nothing to report.
        if (frames < 0) return 1;
#endif
    }
    // The order matters: quit handlers run first so that what they store is still flushed, and the
    // preferences stay open while the report is built. A failed report does not skip the close; it
    // only sets the exit code.
    Application::NotifyQuit();
    PlayerPrefs::Flush();
    int rc = WriteReport(o.reportPath, frames, Time::time());
    PlayerPrefs::Close();
    return rc;
}
