#pragma once
// The map extras of a map file: factories, fever balls, cork cannons and chase balls,
// their manager (named "ExtraManager") and the hungry-mode timer (named "ExtraUI").
#include "content/maps/MapFile.h"

namespace content::maps {

void BuildExtras(engine::GameObject* root, const MapData& d);

}  // namespace content::maps
