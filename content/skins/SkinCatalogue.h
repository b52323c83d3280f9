#pragma once
// The game's skin records, in catalogue order: ids 0..12 are the starting skins, the
// rest unlock in list order. Also the three power-mode skins of the timed match.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "game/home/SkinParameters.h"

class SkinManager;

namespace content::skins {

// The records, made once and shared by every catalogue.
const std::vector<std::shared_ptr<SkinParameters>>& Catalogue();

// A catalogue object holding the records, for a scene that needs SkinManager.
SkinManager* AddSkinManager(engine::Transform* parent = nullptr);

// Skin templates of the power modes.
engine::Prefab PlayerFrenzyModeSkin();
engine::Prefab PlayerChaseModeSkin();
engine::Prefab OpponentChaseModeSkin();

}  // namespace content::skins
