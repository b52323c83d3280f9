#pragma once
// One skin record: the look of a vorl. Authored with the game (content/skins) and
// held by the catalogue in its fixed order.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {
class Sprite;
}

class SkinManager;

struct SkinParameters {
    // Seasonal marks; a seasonal skin stays off the home carousel until unlocked.
    enum class EventName : int { None = 0, Halloween = 1, Christmas = 2, LunarNewYear = 3, ValentinDay = 4, Easter = 5, Summer = 6 };

    int skinIndex = 0;
    std::shared_ptr<engine::Sprite> skinIcon;
    // Builds the skin object (its root carries a Skin component).
    engine::Prefab skinTemplate;
    engine::Color mainColor = engine::Color::white();
    engine::Color shadowColor = engine::Color::white();
    engine::Color rankingColor = engine::Color::white();
    engine::Color botRankingColor = engine::Color::white();
    engine::Color xpCircleColor = engine::Color::white();
    engine::Color triangleDirectionColor = engine::Color::white();
    engine::Color skinColor = engine::Color::white();
    float xpCircleScale = 1;
    int xpCircleLayer = 0;
    bool enableRotation = true;
    engine::Vector3 startRotation{0, 0, 0};
    float triangleDirectionOffset = 0.82f;
    bool isDefaultSkin = false;
    bool isAvailableForBots = true;
    EventName eventName = EventName::None;
};
