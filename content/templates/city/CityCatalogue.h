#pragma once
// The kinds of swallowable city objects: their size range, footprint and height.
// Shared by the map generator (which places them) and the templates (which build
// them), so that a placed object and its built body always agree on their extent.
//
// A vorl of level L is 2L wide and swallows objects whose required size is at most L,
// so each kind's footprint is kept inside the opening of the level that may take it.
#include <array>
#include <string_view>

namespace content::city {

enum class Kind : int { Person, Hydrant, Bench, Bin, Sign, Tree, Lamp, Car, Bus, Kiosk, House, Shop, Tower };

struct KindInfo {
    Kind kind;
    std::string_view templateName;  // "city/<name>"
    std::string_view objectType;    // FallingObjectType name
    int minSize;                    // required sizes drawn from minSize..maxSize
    int maxSize;
    float width;                    // footprint (x) and depth (z) at minSize
    float depth;
    float height;
    float growPerSize;              // extent factor added per size step above minSize
    bool canBeTransparent;          // tall objects the see-through camera may fade
};

inline constexpr std::array<KindInfo, 13> KINDS{{
    {Kind::Person, "city/person", "People", 1, 1, 0.5f, 0.5f, 1.8f, 0.f, false},
    {Kind::Hydrant, "city/hydrant", "InanimateObject", 1, 1, 0.4f, 0.4f, 0.8f, 0.f, false},
    {Kind::Bench, "city/bench", "InanimateObject", 2, 2, 1.8f, 0.6f, 0.9f, 0.f, false},
    {Kind::Bin, "city/bin", "InanimateObject", 1, 2, 0.6f, 0.6f, 1.0f, 0.25f, false},
    {Kind::Sign, "city/sign", "InanimateObject", 2, 3, 0.8f, 0.2f, 2.4f, 0.2f, false},
    {Kind::Tree, "city/tree", "InanimateObject", 3, 5, 2.2f, 2.2f, 4.5f, 0.3f, true},
    {Kind::Lamp, "city/lamp", "InanimateObject", 3, 4, 0.4f, 0.4f, 4.5f, 0.15f, false},
    {Kind::Car, "city/car", "Vehicle", 4, 6, 1.8f, 3.8f, 1.5f, 0.12f, false},
    {Kind::Bus, "city/bus", "Vehicle", 7, 8, 2.6f, 10.0f, 3.2f, 0.08f, false},
    {Kind::Kiosk, "city/kiosk", "InanimateObject", 6, 8, 3.0f, 3.0f, 3.0f, 0.2f, true},
    {Kind::House, "city/house", "Building", 9, 12, 7.0f, 7.0f, 6.0f, 0.1f, true},
    {Kind::Shop, "city/shop", "Building", 13, 15, 11.0f, 9.0f, 8.0f, 0.08f, true},
    {Kind::Tower, "city/tower", "Building", 16, 20, 14.0f, 14.0f, 28.0f, 0.06f, true},
}};

inline constexpr const KindInfo* FindKind(std::string_view templateName) {
    for (const auto& k : KINDS)
        if (k.templateName == templateName) return &k;
    return nullptr;
}

// Extent of an object of this kind at a required size (clamped into the kind's range).
struct Extent {
    float width, depth, height;
};
inline constexpr Extent ExtentAt(const KindInfo& k, int size) {
    int s = size < k.minSize ? k.minSize : (size > k.maxSize ? k.maxSize : size);
    float f = 1.f + k.growPerSize * static_cast<float>(s - k.minSize);
    return {k.width * f, k.depth * f, k.height * f};
}

}  // namespace content::city
