#pragma once
// One map record (shipped data, never changed at run time).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

class MapParameters {
public:
    std::string id;  // "City" is the default last map; "Pirates" can be forced
    std::shared_ptr<engine::Sprite> loadingSprite;  // behind the match loading screen
    std::string gameScene;  // loaded additively into the mode's scene

    using SpriteLoader = std::function<std::shared_ptr<engine::Sprite>(const std::string& name)>;
    static std::vector<std::shared_ptr<MapParameters>> LoadList(const std::string& path, const SpriteLoader& sprites = {});
};
