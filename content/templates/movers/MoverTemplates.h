#pragma once
// Templates of the moving city objects (people, vehicles, animals) in each map theme
// ("city", "pirates", "scifi"): a swallowable body on a path follower, kinematic while on
// its path, with a model that walks, drives or hops and flails when it falls.
#include <string>
#include <vector>

#include "engine/core/Prefab.h"

namespace content::movers {

// The templates of a set ("People", "Vehicles", "Animals") in a theme; none for an unknown set.
std::vector<engine::Prefab> Templates(const std::string& theme, const std::string& set);

}  // namespace content::movers
