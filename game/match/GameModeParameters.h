#pragma once
// One game-mode record (shipped data, never changed at run time).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

class GameModeParameters {
public:
    std::string id;  // "Timer", "BattleRoyale", "SpeedRun", "Event"
    std::shared_ptr<engine::Sprite> icon;  // the mode's slot in the mode picker
    engine::Color color = engine::Color::white();
    bool hasBestScore = false;
    // Home best-score text: {0} the translation of "TXT_GAME_BEST", {1} the best score.
    std::string scoreFormat;
    bool showInPopup = false;
    std::string title;
    std::string description;
    std::string loadingTitle;
    std::string loadingDescription;
    std::string gameScene;

    using SpriteLoader = std::function<std::shared_ptr<engine::Sprite>(const std::string& name)>;
    // Reads the records of a JSON array file; entries that are not records are skipped
    // (logged). Sprites are named in the file and made by `sprites` when given.
    static std::vector<std::shared_ptr<GameModeParameters>> LoadList(const std::string& path,
                                                                     const SpriteLoader& sprites = {});
};
