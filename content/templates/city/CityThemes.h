#pragma once
// The looks of the city objects on the maps that are not the City: the same kinds, sizes
// and footprints, built in the map's own theme (a pirate harbour, a sci-fi colony).
#include <vector>

#include "content/templates/city/CityCatalogue.h"
#include "engine/render/Mesh.h"

namespace content::city {

// The merged parts of one object, inside the extent of its kind at its size.
std::vector<engine::MergePart> PiratesParts(const KindInfo& kind, const Extent& e, int variant);
std::vector<engine::MergePart> SciFiParts(const KindInfo& kind, const Extent& e, int variant);

}  // namespace content::city
