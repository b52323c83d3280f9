#pragma once
// The battle royale's result screen: victory or eaten, who swallowed the user, the
// user's place in its colour and size, the stars, and the continue or event buttons.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class CanvasGroup;
class Text;
}  // namespace engine
class Vorl;

namespace vorl::battleroyalegame {

class UIGameOverBattleRoyale : public engine::MonoBehaviour {
public:
    // Colour and font size of the place text.
    struct PlaceStyle {
        engine::Color color;
        int fontSize;
    };
    static PlaceStyle StyleOfPlace(int rank);

    void SetKiller(const Vorl* killer);
    void SetVictory(bool b);
    void SetRank(int rank) { _rank = rank; }
    int Rank() const { return _rank; }
    void Show();

    engine::Ref<engine::CanvasGroup> background;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> rankText;
    engine::Ref<engine::Text> rewardText;
    engine::Ref<engine::GameObject> rewardImage;
    engine::Ref<engine::Text> killerText;
    engine::Ref<engine::CanvasGroup> continueGroup;
    engine::Ref<engine::GameObject> continueNormalObject;
    engine::Ref<engine::GameObject> continueRVObject;
    engine::Ref<engine::CanvasGroup> eventGroup;

private:
    int _rank = 0;
};

}  // namespace vorl::battleroyalegame
