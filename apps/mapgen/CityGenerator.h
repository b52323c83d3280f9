#pragma once
// Lays out the City map from a seed: ground, streets, blocks, every swallowable object,
// spawn sets, invisible walls and the fall-back floor. The same seed always gives the
// same file, byte for byte, so the committed map can be checked against the tool.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace mapgen {

struct CityOptions {
    uint64_t seed = 20260101;
    int blocksPerSide = 6;
    float blockSize = 44.f;
    float streetWidth = 14.f;
    int spawnSets = 4;
    int pointsPerSet = 24;
};

nlohmann::ordered_json GenerateCity(const CityOptions& options);

// The map as text: one line per key, and one line per entry of the long arrays, so
// that a change of the generator shows as a readable diff.
std::string WriteMap(const nlohmann::ordered_json& map);

// Per required size: how many objects, and the experience they hold.
nlohmann::ordered_json SizeHistogram(const nlohmann::ordered_json& map);

}  // namespace mapgen
