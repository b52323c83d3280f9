#pragma once
// A small map for trying the match core: a ground, invisible walls, the fall-back floor,
// spawn points and a spread of swallowable objects of sizes 1 to 6. Along the +z axis
// from the first spawn point lies a path: one size-2 object, then twelve of size 1.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"

class FallingObject;

namespace content::match {

inline constexpr int TEST_MAP_SCENE = 91;
inline constexpr const char* TEST_MAP_SCENE_NAME = "MatchTestMap";
inline constexpr float TEST_MAP_HALF_SIZE = 50.f;
inline constexpr float FALLBACK_FLOOR_Y = -300.f;

// The path objects: "PathBig" (size 2) at z = PATH_BIG_Z, then "Path0".."Path11" (size 1).
inline constexpr int PATH_SMALL_COUNT = 12;
inline constexpr float PATH_BIG_Z = 4.f;
inline constexpr float PATH_SMALL_FIRST_Z = 7.f;
inline constexpr float PATH_SMALL_STEP = 1.25f;

// Width of a swallowable cube of a size: it fits the hole of a vorl of that level.
float PropWidth(int size);

// One swallowable cube on the ground at `at` (y is its bottom), with its fields.
FallingObject* BuildProp(const std::string& name, int size, int points, const engine::Vector3& at,
                         engine::Transform* parent);

// Builds the map under a root object named "TestMap" (with its Map component).
engine::GameObject* BuildTestMap();

}  // namespace content::match
