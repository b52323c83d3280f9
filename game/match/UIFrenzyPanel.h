#pragma once
// The power-mode panel of the timed match: the three kills toward a frenzy, the scrolling
// bar of a running power mode, and which modes the tuning enables. Its states keep the
// names of the panel's animation parameters.
#include <array>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
}
class UIRawImageTextureOffsetAnim;

class UIFrenzyPanel : public engine::MonoBehaviour {
public:
    static constexpr int KILL_ITEMS = 3;
    // One mark per kill of the frenzy streak: shown while "IsVisible", filled on "Kill".
    struct KillItem {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::Image> mark;
        bool IsVisible = false;
        bool killed = false;
    };
    std::vector<KillItem> frenzyKillListItems;
    engine::Ref<UIRawImageTextureOffsetAnim> frenzyBarFill;
    // Shown while a power mode runs.
    engine::Ref<engine::GameObject> frenzyModeObject;
    engine::Ref<engine::GameObject> chaseModeObject;
    engine::Color emptyColor{1, 1, 1, 0.35f};
    engine::Color killedColor{1, 0.3f, 0.2f, 1};

    bool IsFrenzyMode = false;
    bool IsChaseMode = false;
    // The last trigger fired ("StartFrenzy", "EndFrenzy", "StartChase", "EndChase").
    std::string lastTrigger;

    void Show();
    void CheatFrenzyMode();
    void OnKilledOpponent(int frenzyKillStreak);
    void SetFillAmount(float fillAmount);
    void OnStartFrenzyMode();
    void OnEndFrenzyMode();
    void OnStartChaseMode();
    void OnEndChaseMode();

private:
    void SetItemsVisible(bool visible);
    void Refresh();
};
