#pragma once
// The A/B debug window: where the tuning records came from, the tester's cohort pick
// (one page of cohort buttons per test), the kit's ad availability, and three cheat
// rows (rank, currency, skins). It removes its own object before its first frame unless
// the developer tools keep it (--dev). Drawn with ImGui by DrawABTestSwitcherWindow.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/tools/ABTestController.h"
#include "game/tools/CheatPanel.h"

namespace Quobix::Tools {

// One page: a header and a button per cohort.
class ABTestScrollView {
public:
    struct Button {
        std::string label;
        std::function<void()> onClick;
        bool active = false;
    };
    std::string _header;
    std::vector<Button> _buttons;
    bool active = false;

    void FillPanel(const ABTest& test);
};

class ABTestSwitcherWindow : public engine::MonoBehaviour {
public:
    engine::Color ConfigLoaded = engine::Color(1, 0, 0, 1);
    std::string ConfigLoadedText;
    std::string DebugUUID;
    std::string RVFSText;
    std::string BannerText;
    std::string testName;
    std::vector<std::unique_ptr<ABTestScrollView>> Screens;
    std::vector<std::unique_ptr<CheatPanel>> Cheats;
    bool initialized = false;
    int index = 0;
    // Off: the window stays (the developer tools keep it).
    bool removeBeforeFirstFrame = true;

    void Start() override;
    void Update() override;

    void Show(const std::string& callerFilePath = "");
    void Hide() { _visible = false; }
    bool visible() const { return _visible; }
    void Initialize();
    void UpdatePanels();
    void SetupCheats();
    void GoLeft();
    void GoRight();
    void CloseClick() { Hide(); }

private:
    bool _visible = false;
};

// Draws the window while it is visible (the windowed runner's ImGui pass).
void DrawABTestSwitcherWindow(ABTestSwitcherWindow& window);

}  // namespace Quobix::Tools
