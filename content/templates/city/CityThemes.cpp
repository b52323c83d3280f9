/*
 * Builds the city objects in two other looks out of coloured primitive shapes, as a list of parts
 * ready to be merged. Both builders follow one scheme: they read the extent, reduce the variant to
 * a palette index, switch on the kind and gather boxes, cylinders, cones and spheres in a local
 * Parts, whose list they return. Positions and sizes are mostly fractions of the extent, with y =
 * 0 at the ground and the front towards +z, so that one recipe serves a kind at different sizes.
 * Nothing is kept between calls; the palettes are constants.
 */
#include "content/templates/city/CityThemes.h"

#include <array>

#include <glm/gtc/matrix_transform.hpp>

namespace content::city {
namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;
using engine::Meshes::Box;
using engine::Meshes::Cone;
using engine::Meshes::Cylinder;
using engine::Meshes::Sphere;

// The scale acts on the mesh first and the offset after it, so the offset is in the object's own
// units and is not stretched. Most shapes here are 1 across (radius 0.5, height 1) and centred, so
// the scale reads as the full size: a centre at 0.45h with a height of 0.9h spans 0 to 0.9h.
Matrix4x4 At(const Vector3& offset, const Vector3& scale) { return glm::scale(glm::translate(Matrix4x4(1), offset), scale); }

// Gathers the parts of one object during a single builder call; p is what the builder returns.
struct Parts {
    std::vector<engine::MergePart> p;
    void Add(std::shared_ptr<engine::Mesh> m, const Vector3& c, const Vector3& s, const Color& col) {
        p.push_back({std::move(m), At(c, s), col});
    }
    // This member hides the imported mesh function of the same name inside the struct, which is
    // why the mesh is fetched by its full name here.
    void Box(const Vector3& c, const Vector3& s, const Color& col) { Add(engine::Meshes::Box(), c, s, col); }
    // A four-sided roof over a footprint of half-sides (hx, hz): a cone of four segments
    // turned by 45 degrees so that its edges run along the walls.
    void Roof(float y, float hx, float hz, float height, const Color& col) {
        // The cone's radius is 0.5, so a scale of 2 * hx * 1.414 puts its corners hx * 1.414 from
        // the centre. With hx = hz = 2 that is 2.83, and the turn of 45 degrees brings a corner to
        // (2, 2), right over the corner of the walls. y is the middle of the roof, not its foot.
        const Matrix4x4 m = glm::scale(glm::rotate(glm::translate(Matrix4x4(1), {0, y, 0}), glm::radians(45.f), {0, 1, 0}),
                                       {2.f * hx * 1.41421356f, height, 2.f * hz * 1.41421356f});
        p.push_back({Cone(0.5f, 1.f, 4), m, col});
    }
};

// Pirate harbour: weathered planks, sandstone, thatch, sailcloth and gold.
constexpr std::array<Color, 4> PLANKS{{{0.55f, 0.36f, 0.2f}, {0.45f, 0.3f, 0.17f}, {0.66f, 0.47f, 0.28f}, {0.38f, 0.26f, 0.16f}}};
constexpr std::array<Color, 4> SHIRTS{{{0.9f, 0.9f, 0.85f}, {0.2f, 0.25f, 0.5f}, {0.6f, 0.18f, 0.16f}, {0.3f, 0.3f, 0.3f}}};
constexpr std::array<Color, 4> CLOTH{{{0.8f, 0.15f, 0.12f}, {0.95f, 0.92f, 0.82f}, {0.15f, 0.3f, 0.6f}, {0.9f, 0.7f, 0.15f}}};
constexpr Color DARK_WOOD{0.3f, 0.2f, 0.12f};
constexpr Color SANDSTONE{0.85f, 0.74f, 0.52f};
constexpr Color STONE{0.6f, 0.56f, 0.5f};
constexpr Color THATCH{0.86f, 0.72f, 0.38f};
constexpr Color SAIL{0.96f, 0.94f, 0.86f};
constexpr Color GOLD{1.f, 0.8f, 0.2f};
constexpr Color IRON{0.18f, 0.18f, 0.2f};
constexpr Color PALM{0.2f, 0.62f, 0.22f};
constexpr Color FLAME{1.f, 0.55f, 0.1f};
constexpr Color SKIN{0.93f, 0.75f, 0.58f};
constexpr Color BANDANA{0.85f, 0.1f, 0.1f};

// Sci-fi colony: silver hulls, navy panels and cyan and violet lights (the pile-up
// screen's sci-fi colours).
constexpr Color CYAN{0.35f, 0.9f, 0.95f};
constexpr Color VIOLET{0.6f, 0.35f, 0.9f};
constexpr Color SILVER{0.8f, 0.85f, 0.9f};
constexpr Color NAVY{0.2f, 0.25f, 0.4f};
constexpr Color HULL_DARK{0.12f, 0.14f, 0.22f};
// The last hull is NAVY, the colour that some kinds also use for a base or a roof; those kinds
// take v % 3 to stay clear of it.
constexpr std::array<Color, 4> HULLS{{SILVER, {0.9f, 0.92f, 0.96f}, {0.62f, 0.68f, 0.78f}, NAVY}};
// These are plain part colours; a lit strip or visor is just a bright part and adds no light
// source.
constexpr std::array<Color, 4> LIGHTS{{CYAN, VIOLET, {0.3f, 1.f, 0.6f}, {1.f, 0.45f, 0.75f}}};

}  // namespace

// Hydrant, Tree, Lamp and Tower do not read the variant here, so their four variants look alike. A
// kind without a case would give an empty list.
std::vector<engine::MergePart> PiratesParts(const KindInfo& k, const Extent& e, int variant) {
    // The cast to an unsigned type keeps the index within 0..3 for any int: 5 gives 1, and -1
    // wraps to a huge value whose remainder is 3. The palettes have four entries each, so the
    // lookups stay in range.
    const size_t v = static_cast<size_t>(variant) % 4;
    const float w = e.width, d = e.depth, h = e.height;
    Parts p;
    switch (k.kind) {
        case Kind::Person:  // striped shirt, bandana
            p.Add(Cylinder(0.5f, 1.f, 10), {0, h * 0.35f, 0}, {w * 0.8f, h * 0.7f, d * 0.8f}, SHIRTS[v]);
            // The head takes all three sizes from the width so that it stays a ball; scaling it by
            // h as well would stretch it on a tall extent.
            p.Add(Sphere(0.5f, 10, 6), {0, h * 0.85f, 0}, Vector3(w * 0.6f), SKIN);
            p.Box({0, h * 0.95f, 0}, {w * 0.62f, h * 0.06f, d * 0.62f}, BANDANA);
            break;
        case Kind::Hydrant:  // a mooring post with its rope
            p.Add(Cylinder(0.5f, 1.f, 10), {0, h * 0.45f, 0}, {w * 0.8f, h * 0.9f, d * 0.8f}, DARK_WOOD);
            p.Add(Cylinder(0.5f, 1.f, 10), {0, h * 0.6f, 0}, {w, h * 0.12f, d}, THATCH);
            break;
        case Kind::Bench:  // a sea chest
            p.Box({0, h * 0.3f, 0}, {w, h * 0.6f, d}, PLANKS[v]);
            // The chest ends at 0.6h and the lid spans 0.6h to 0.76h, so they meet without a gap.
            // The extra 2 percent makes the lid overhang the sides.
            p.Box({0, h * 0.68f, 0}, {w * 1.02f, h * 0.16f, d * 1.02f}, DARK_WOOD);
            // The lock's centre lies just beyond the front face at 0.5d, and its depth is a fixed
            // 0.04, so it shows in front of the planks at any size.
            p.Box({0, h * 0.45f, d * 0.51f}, {w * 0.12f, h * 0.2f, 0.04f}, GOLD);
            break;
        case Kind::Bin:  // a barrel with its hoops
            p.Add(Cylinder(0.5f, 1.f, 12), {0, h * 0.5f, 0}, {w * 0.9f, h, d * 0.9f}, PLANKS[v]);
            // The hoops have the full width while the barrel has 0.9 of it; at equal widths their
            // surfaces would coincide and flicker.
            p.Add(Cylinder(0.5f, 1.f, 12), {0, h * 0.2f, 0}, {w, h * 0.06f, d}, IRON);
            p.Add(Cylinder(0.5f, 1.f, 12), {0, h * 0.8f, 0}, {w, h * 0.06f, d}, IRON);
            break;
        case Kind::Sign:  // a signpost, some with the black flag
            p.Add(Cylinder(0.5f, 1.f, 8), {0, h * 0.45f, 0}, {0.12f, h * 0.9f, 0.12f}, DARK_WOOD);
            // Odd variants get the dark board and the pale patch on it. Even ones share PLANKS[2],
            // so variants 0 and 2 look the same, as do 1 and 3.
            p.Box({0, h * 0.8f, 0}, {w, h * 0.22f, d * 0.3f}, v % 2 ? IRON : PLANKS[2]);
            // The board is 0.3d deep, so its front is at 0.15d; the patch is centred at 0.16d to
            // lie on top of it.
            if (v % 2) p.Box({0, h * 0.8f, d * 0.16f}, {w * 0.25f, h * 0.08f, 0.02f}, SAIL);
            break;
        case Kind::Tree:  // a palm with coconuts
            p.Add(Cylinder(0.5f, 1.f, 8), {0, h * 0.42f, 0}, {w * 0.12f, h * 0.84f, d * 0.12f}, {0.6f, 0.45f, 0.28f});
            // Two flat bars crossed at the same height make the fronds, one along x and one along
            // z; together they fill the footprint while the trunk stays thin.
            p.Box({0, h * 0.88f, 0}, {w, h * 0.05f, d * 0.22f}, PALM);
            p.Box({0, h * 0.88f, 0}, {w * 0.22f, h * 0.05f, d}, PALM);
            p.Add(Cone(0.5f, 1.f, 8), {0, h * 0.93f, 0}, {w * 0.5f, h * 0.14f, d * 0.5f}, PALM * 0.85f);
            p.Add(Sphere(0.5f, 8, 6), {w * 0.08f, h * 0.83f, 0}, Vector3(w * 0.1f), DARK_WOOD);
            p.Add(Sphere(0.5f, 8, 6), {-w * 0.06f, h * 0.83f, d * 0.06f}, Vector3(w * 0.1f), DARK_WOOD);
            break;
        case Kind::Lamp:  // a torch
            p.Add(Cylinder(0.5f, 1.f, 8), {0, h * 0.45f, 0}, {w * 0.3f, h * 0.9f, d * 0.3f}, DARK_WOOD);
            p.Add(Cylinder(0.5f, 1.f, 8), {0, h * 0.9f, 0}, {w * 0.6f, h * 0.06f, d * 0.6f}, IRON);
            p.Add(Cone(0.5f, 1.f, 8), {0, h * 0.96f, 0}, {w * 0.6f, h * 0.1f, d * 0.6f}, FLAME);
            break;
        case Kind::Car:  // a hand cart
            p.Box({0, h * 0.45f, 0}, {w * 0.9f, h * 0.35f, d}, PLANKS[v]);
            p.Add(Cylinder(0.5f, 1.f, 10), {w * 0.45f, h * 0.28f, d * 0.22f}, {0.15f, h * 0.55f, h * 0.55f}, DARK_WOOD);
            p.Add(Cylinder(0.5f, 1.f, 10), {-w * 0.45f, h * 0.28f, d * 0.22f}, {0.15f, h * 0.55f, h * 0.55f}, DARK_WOOD);
            // The cart's body ends at 0.45h + 0.175h = 0.625h, which is also where the load
            // begins.
            p.Box({0, h * 0.8f, -d * 0.15f}, {w * 0.7f, h * 0.35f, d * 0.4f}, CLOTH[v]);
            break;
        case Kind::Bus:  // a sloop on its cradle: hull, mast and sail
            p.Box({0, h * 0.18f, 0}, {w, h * 0.36f, d * 0.95f}, PLANKS[v]);
            p.Box({0, h * 0.4f, -d * 0.44f}, {w * 0.9f, h * 0.1f, d * 0.08f}, DARK_WOOD);
            // The mast runs from 0.24h to h, so its foot is sunk into the hull, which ends at
            // 0.36h. Its thickness is fixed and does not grow with the extent.
            p.Add(Cylinder(0.5f, 1.f, 6), {0, h * 0.62f, 0}, {0.2f, h * 0.76f, 0.2f}, DARK_WOOD);
            p.Box({0, h * 0.66f, -d * 0.12f}, {0.06f, h * 0.56f, d * 0.4f}, SAIL);
            p.Box({0, h * 0.98f, 0}, {0.05f, h * 0.06f, d * 0.08f}, IRON);
            break;
        case Kind::Kiosk:  // a market stall under striped cloth
            p.Box({0, h * 0.25f, 0}, {w, h * 0.5f, d}, PLANKS[v]);
            // The strips are centred at -0.39w, -0.13w, 0.13w and 0.39w. The step is 0.26w and the
            // width 0.27w, so neighbours overlap by 0.01w and leave no slit. The awning reaches
            // 0.525w to each side, slightly past the counter.
            for (int i = 0; i < 4; ++i)
                p.Box({-w * 0.39f + w * 0.26f * static_cast<float>(i), h * 0.85f, 0}, {w * 0.27f, h * 0.12f, d * 1.1f},
                      i % 2 ? SAIL : CLOTH[v]);
            // The posts span 0.42h to 0.82h, ending inside the counter below (top at 0.5h) and the
            // awning above (underside at 0.79h).
            p.Box({w * 0.45f, h * 0.62f, 0}, {w * 0.06f, h * 0.4f, d * 0.06f}, DARK_WOOD);
            p.Box({-w * 0.45f, h * 0.62f, 0}, {w * 0.06f, h * 0.4f, d * 0.06f}, DARK_WOOD);
            break;
        case Kind::House:  // a plank shack with a thatched roof
            p.Box({0, h * 0.32f, 0}, {w * 0.9f, h * 0.64f, d * 0.9f}, PLANKS[v]);
            // The walls end at 0.64h; a roof centred at 0.82h and 0.36h high spans 0.64h to h. If
            // the wall height changes, both roof numbers have to follow.
            p.Roof(h * 0.82f, w * 0.5f, d * 0.5f, h * 0.36f, THATCH);
            // The wall is 0.9d deep, so its front is at 0.45d, and half of the door's thickness
            // stands out of it.
            p.Box({0, h * 0.2f, d * 0.45f}, {w * 0.2f, h * 0.4f, 0.1f}, DARK_WOOD);
            break;
        case Kind::Shop:  // a tavern: stone below, timber above, a gold sign
            p.Box({0, h * 0.25f, 0}, {w, h * 0.5f, d}, STONE);
            // The storeys stack without gaps: stone to 0.5h, timber to 0.86h, and the top beam to
            // 0.98h.
            p.Box({0, h * 0.68f, 0}, {w * 0.95f, h * 0.36f, d * 0.95f}, PLANKS[v]);
            p.Box({0, h * 0.92f, 0}, {w, h * 0.12f, d}, DARK_WOOD);
            p.Box({0, h * 0.55f, d * 0.5f}, {w * 0.4f, h * 0.1f, 0.12f}, GOLD);
            break;
        case Kind::Tower:  // a harbour lighthouse, banded, with its lantern and flag
            p.Add(Cylinder(0.5f, 1.f, 16), {0, h * 0.45f, 0}, {w * 0.85f, h * 0.9f, d * 0.85f}, SANDSTONE);
            // The bands sit at 0.2h, 0.45h and 0.7h, a little wider than the shaft so that they
            // show. They use a fixed cloth colour, not the variant's.
            for (int i = 0; i < 3; ++i)
                p.Add(Cylinder(0.5f, 1.f, 16), {0, h * (0.2f + 0.25f * static_cast<float>(i)), 0},
                      {w * 0.87f, h * 0.07f, d * 0.87f}, CLOTH[0]);
            p.Add(Cylinder(0.5f, 1.f, 12), {0, h * 0.93f, 0}, {w * 0.5f, h * 0.06f, d * 0.5f}, GOLD);
            p.Add(Cone(0.5f, 1.f, 12), {0, h * 0.98f, 0}, {w * 0.55f, h * 0.04f, d * 0.55f}, IRON);
            p.Box({w * 0.1f, h * 0.99f, 0}, {w * 0.16f, h * 0.02f, 0.1f}, IRON);
            break;
    }
    return p.p;
}

// Same scheme as PiratesParts, but each kind here reads the variant, through a hull, a light or an
// odd-even choice.
std::vector<engine::MergePart> SciFiParts(const KindInfo& k, const Extent& e, int variant) {
    const size_t v = static_cast<size_t>(variant) % 4;
    const float w = e.width, d = e.depth, h = e.height;
    Parts p;
    switch (k.kind) {
        case Kind::Person:  // a colonist in a suit, visor lit
            p.Add(Cylinder(0.5f, 1.f, 10), {0, h * 0.35f, 0}, {w * 0.8f, h * 0.7f, d * 0.8f}, HULLS[v]);
            p.Add(Sphere(0.5f, 10, 6), {0, h * 0.85f, 0}, Vector3(w * 0.7f), SILVER);
            p.Box({0, h * 0.86f, d * 0.25f}, {w * 0.45f, h * 0.08f, d * 0.2f}, LIGHTS[v]);
            break;
        case Kind::Hydrant:  // a beacon
            p.Add(Cylinder(0.5f, 1.f, 10), {0, h * 0.4f, 0}, {w * 0.7f, h * 0.8f, d * 0.7f}, NAVY);
            p.Add(Sphere(0.5f, 10, 6), {0, h * 0.85f, 0}, Vector3(w * 0.8f), LIGHTS[v]);
            break;
        case Kind::Bench:  // a hover bench with a light strip
            p.Box({0, h * 0.5f, 0}, {w, h * 0.14f, d * 0.7f}, SILVER);
            p.Box({0, h * 0.42f, 0}, {w * 0.9f, h * 0.04f, d * 0.6f}, LIGHTS[v]);
            // The foot ends at 0.44h, inside the seat that starts at 0.43h; it is narrow enough to
            // leave most of the light strip in view from below.
            p.Box({0, h * 0.22f, 0}, {w * 0.2f, h * 0.44f, d * 0.3f}, NAVY);
            break;
        case Kind::Bin:  // a canister
            p.Add(Cylinder(0.5f, 1.f, 12), {0, h * 0.5f, 0}, {w * 0.9f, h, d * 0.9f}, HULLS[v]);
            p.Add(Cylinder(0.5f, 1.f, 12), {0, h * 0.6f, 0}, {w, h * 0.1f, d}, LIGHTS[v]);
            break;
        case Kind::Sign:  // a holo-sign
            p.Add(Cylinder(0.5f, 1.f, 8), {0, h * 0.4f, 0}, {0.1f, h * 0.8f, 0.1f}, NAVY);
            p.Box({0, h * 0.82f, 0}, {w, h * 0.3f, d * 0.15f}, LIGHTS[v]);
            break;
        case Kind::Tree:  // crystals on a dark root
            p.Add(Cylinder(0.5f, 1.f, 6), {0, h * 0.08f, 0}, {w * 0.5f, h * 0.16f, d * 0.5f}, HULL_DARK);
            // The two larger crystals swap cyan and violet between even and odd variants, so they
            // never share a colour.
            p.Add(Cone(0.5f, 1.f, 5), {0, h * 0.55f, 0}, {w * 0.35f, h * 0.9f, d * 0.35f}, v % 2 ? VIOLET : CYAN);
            p.Add(Cone(0.5f, 1.f, 5), {w * 0.22f, h * 0.35f, d * 0.1f}, {w * 0.25f, h * 0.55f, d * 0.25f}, v % 2 ? CYAN : VIOLET);
            p.Add(Cone(0.5f, 1.f, 5), {-w * 0.2f, h * 0.3f, -d * 0.15f}, {w * 0.22f, h * 0.45f, d * 0.22f}, SILVER);
            break;
        case Kind::Lamp:  // a light mast
            p.Add(Cylinder(0.5f, 1.f, 8), {0, h * 0.47f, 0}, {w * 0.3f, h * 0.94f, d * 0.3f}, NAVY);
            p.Add(Sphere(0.5f, 10, 6), {0, h * 0.95f, 0}, Vector3(w * 0.9f), LIGHTS[v]);
            break;
        case Kind::Car:  // a hover car on its glow
            // This capsule is 2 long where the other shapes are 1, so its depth is scaled by half
            // of d to fill the whole depth.
            p.Add(engine::Meshes::Capsule(0.5f, 2.f, 12, 4), {0, h * 0.45f, 0}, {w * 0.95f, h * 0.4f, d * 0.5f}, HULLS[v]);
            p.Add(Sphere(0.5f, 12, 6), {0, h * 0.75f, -d * 0.05f}, {w * 0.6f, h * 0.45f, d * 0.45f}, CYAN);
            // The disc is flat, so the y scale of 1 gives it no height.
            p.Add(engine::Meshes::Disc(0.5f, 16), {0, h * 0.08f, 0}, {w * 0.9f, 1.f, d * 0.9f}, LIGHTS[v]);
            break;
        case Kind::Bus:  // a shuttle
            p.Add(engine::Meshes::Capsule(0.5f, 2.f, 12, 4), {0, h * 0.5f, 0}, {w, h * 0.75f, d * 0.5f}, HULLS[v]);
            // Both strips are 1 percent wider than the hull; otherwise they would be buried in its
            // sides.
            p.Box({0, h * 0.62f, 0}, {w * 1.01f, h * 0.14f, d * 0.8f}, CYAN);
            p.Box({0, h * 0.35f, 0}, {w * 1.01f, h * 0.06f, d * 0.85f}, VIOLET);
            break;
        case Kind::Kiosk:  // a supply pod
            p.Box({0, h * 0.3f, 0}, {w, h * 0.6f, d}, HULLS[v]);
            // The ball spans 0.225h to 0.975h; its lower part is inside the box, and what rises
            // above 0.6h makes the domed lid.
            p.Add(Sphere(0.5f, 12, 8), {0, h * 0.6f, 0}, {w * 0.95f, h * 0.75f, d * 0.95f}, SILVER);
            p.Add(Cylinder(0.5f, 1.f, 16), {0, h * 0.62f, 0}, {w * 1.02f, h * 0.06f, d * 1.02f}, LIGHTS[v]);
            break;
        case Kind::House:  // a habitat dome on its base, a lit ring and door
            p.Box({0, h * 0.12f, 0}, {w, h * 0.24f, d}, NAVY);
            // The ball is centred on the top of the base, so its upper half forms the dome: 0.24h
            // + 1.45h / 2 = 0.965h, just under the extent. v % 3 leaves out NAVY, which would
            // merge with the base; variant 3 falls back to SILVER.
            p.Add(Sphere(0.5f, 16, 10), {0, h * 0.24f, 0}, {w * 0.95f, h * 1.45f, d * 0.95f}, HULLS[v % 3]);
            p.Add(Cylinder(0.5f, 1.f, 20), {0, h * 0.4f, 0}, {w * 0.92f, h * 0.05f, d * 0.92f}, LIGHTS[v]);
            p.Box({0, h * 0.25f, d * 0.45f}, {w * 0.22f, h * 0.3f, d * 0.12f}, CYAN);
            break;
        case Kind::Shop:  // a hangar with its lit front and stripes
            // NAVY is left out because the roof has that colour. The hull is all that varies, so
            // variant 3 looks like variant 0.
            p.Box({0, h * 0.45f, 0}, {w, h * 0.9f, d}, HULLS[v % 3]);
            p.Box({0, h * 0.93f, 0}, {w * 0.9f, h * 0.08f, d * 0.9f}, NAVY);
            p.Box({0, h * 0.35f, d * 0.5f}, {w * 0.7f, h * 0.5f, 0.1f}, CYAN);
            p.Box({w * 0.5f, h * 0.7f, 0}, {0.1f, h * 0.08f, d * 0.9f}, VIOLET);
            p.Box({-w * 0.5f, h * 0.7f, 0}, {0.1f, h * 0.08f, d * 0.9f}, VIOLET);
            break;
        case Kind::Tower:  // a spire: dark glass, light bands, an antenna
            p.Box({0, h * 0.42f, 0}, {w, h * 0.84f, d}, v % 2 ? HULL_DARK : NAVY);
            // Bands at 0.15h, 0.35h, 0.55h and 0.75h alternate cyan and violet; the last one stays
            // below the top of the block at 0.84h.
            for (int i = 0; i < 4; ++i)
                p.Box({0, h * (0.15f + 0.2f * static_cast<float>(i)), 0}, {w * 1.01f, h * 0.02f, d * 1.01f},
                      i % 2 ? VIOLET : CYAN);
            // The roof spans 0.84h to 0.96h, from the top of the block to the foot of the antenna,
            // which fills the rest up to h.
            p.Roof(h * 0.9f, w * 0.45f, d * 0.45f, h * 0.12f, SILVER);
            p.Add(Cylinder(0.5f, 1.f, 6), {0, h * 0.98f, 0}, {0.3f, h * 0.04f, 0.3f}, CYAN);
            break;
    }
    return p.p;
}

}  // namespace content::city
