#pragma once
// The debug root kept for the whole run (--dev): it holds the developer objects and
// opens their windows on keys: F1 the configuration-model console, F2 the A/B window,
// F3 the cheats, F4 the frame-time overlay.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Singleton.h"

namespace Quobix::Config {
class ConfigModelConsole;
}

namespace Quobix::Tools {

class ABTestController;
class ABTestSwitcherWindow;
class CheatsManager;
class FPSDisplay;

class DebugManager : public engine::MonoBehaviour {
public:
    static inline engine::Singleton<DebugManager> Instance;
    // Nothing in it yet; made with the object.
    struct EditorReferences {};
    EditorReferences references;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void ToggleConsole();
    void ToggleABTest();
    void ToggleCheats();
    void ToggleFPS();
    // The windows open now ("ConfigModelConsole", "ABTestSwitcherWindow", "Cheats",
    // "FPSDisplay"), for the run report.
    std::vector<std::string> OpenWindows() const;
    // Game times at which a match was seen ended, for the run report.
    static std::vector<double>& MatchEnds();
    CheatsManager* cheats() const { return _cheats; }
    FPSDisplay* fps() const { return _fps; }
    Config::ConfigModelConsole* console() const { return _console; }
    ABTestSwitcherWindow* abTestWindow() const;
    ABTestController* abTestController() const;

private:
    void DrawCheats();
    void SyncWindows();
    bool _isShown = false;  // kept from the original layout; nothing reads it
    CheatsManager* _cheats = nullptr;
    FPSDisplay* _fps = nullptr;
    Config::ConfigModelConsole* _console = nullptr;
    engine::Ref<ABTestController> _abTest;
    engine::Ref<ABTestSwitcherWindow> _abWindow;
    int _cheatsWindow = 0;
    int _consoleWindow = 0;
    int _abWindowId = 0;
    const void* _endedMatch = nullptr;
    std::vector<std::string> _actions;
};

}  // namespace Quobix::Tools
