#pragma once
// Lays out the City map from a seed: ground, streets, blocks, every swallowable object,
// spawn sets, invisible walls and the fall-back floor. The same seed always gives the
// same file, byte for byte, so the committed map can be checked against the tool.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace mapgen {

struct CityOptions {
    std::string id = "City";
    std::string theme = "city";  // "city", "pirates" or "scifi": the look of the map and its movers
    uint64_t seed = 20260101;
    int blocksPerSide = 6;
    float blockSize = 44.f;
    float streetWidth = 14.f;
    int parks = -1;  // park blocks drawn among the outer ones; -1: one in nine blocks
    int spawnSets = 4;
    int pointsPerSet = 24;
};

nlohmann::ordered_json GenerateCity(const CityOptions& options);

// The other maps: the same street grid in their own theme, size and mix of blocks.
CityOptions PiratesOptions();
CityOptions FarmOptions();
// Every map the game ships, by id, with the options that make it.
std::vector<CityOptions> ShippedMaps();

// The map as text: one line per key, and one line per entry of the long arrays, so
// that a change of the generator shows as a readable diff.
std::string WriteMap(const nlohmann::ordered_json& map);

// Per required size: how many objects, and the experience they hold.
nlohmann::ordered_json SizeHistogram(const nlohmann::ordered_json& map);

}  // namespace mapgen
