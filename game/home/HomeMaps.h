#pragma once
// The preview of the map drawn for the next match.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

class MapParameters;

class HomeMaps : public engine::MonoBehaviour {
public:
    struct MapReference {
        engine::Ref<engine::GameObject> mapObject;
        std::shared_ptr<const MapParameters> mapParameters;
    };
    std::vector<MapReference> maps;
    void Start() override;
};
