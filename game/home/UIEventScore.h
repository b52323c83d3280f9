#pragma once
// The event match's widgets: the chest counter, the celebration that flies an eaten chest
// to it, a chest icon that scales in, and the button that ends a run of event matches.
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {
class Text;
class RectTransform;
}  // namespace engine

namespace vorl::battleroyalegame {

class UIEventScore : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> onScreenMoveUI;
    engine::Ref<engine::Text> txtChestCount;
    int Points() const { return _points; }

    void Awake() override;
    // Moves the widgets that share the top of the screen aside and shows the count.
    void Init();
    // One more chest for the user, with its celebration when one is on screen.
    void IncrementScore();

private:
    void ShowCount();
    int _points = 0;
};

}  // namespace vorl::battleroyalegame

class UIEventEatChest : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> RotatingImage;
    engine::Ref<engine::GameObject> Chest;
    engine::Ref<engine::RectTransform> Target;

    void Awake() override;
    void Show();
    void Part2();
    void Part3();
    void Done();
    int Shown() const { return _shown; }

private:
    int _shown = 0;
};

class UIEventChest : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> Color;
    void Init();
    void Eat();
    void AnimateFillComplete() {}
};

namespace UI {
class UIEventOptOutButton : public engine::MonoBehaviour {
public:
    void OnClick();
};
}  // namespace UI
