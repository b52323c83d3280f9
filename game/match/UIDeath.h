#pragma once
// The user's death panel while vorls respawn: who ate the user, or the revive offer.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine

class UIDeath : public engine::MonoBehaviour {
public:
    engine::Ref<engine::CanvasGroup> contentGroup;
    engine::Ref<engine::Text> killerText;
    engine::Ref<engine::Text> gameOver;
    engine::Ref<engine::Text> revengeText;
    engine::Ref<engine::GameObject> rvRevivebutton;

    void Show();
    void Hide();
    void SetKillerName(const std::string& pseudo, const engine::Color& color);
    void CALLBACK_WatchRVToRevive();

    // "<color=#RRGGBB>name</color>" for the killer's name.
    static std::string ColoredName(const std::string& pseudo, const engine::Color& color);
    static std::string HeadingText(bool reviveWithRV, bool japanese);
};
