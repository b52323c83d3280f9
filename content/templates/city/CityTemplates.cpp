/*
 * Builds swallowable city objects from a kind, a required size, a colour variant and a theme.
 * BuildObject takes the extent from ExtentAt, has the parts for the theme merged into one named
 * mesh, and adds a box collider, a sleeping body and the FallingObject that carries the game
 * values. Mesh, collider and mass all come from that one extent, so they agree with each other and
 * with whoever placed the object. Template wraps the same builder as a prefab with the smallest
 * size and plain defaults.
 */
#include "content/templates/city/CityTemplates.h"

#include "content/templates/city/CityThemes.h"

#include <algorithm>
#include <array>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/FallingObject.h"

namespace content::city {
namespace {

using engine::Color;
using engine::Matrix4x4;
using engine::Vector3;

// Scales first and moves second, so the offset is in the object's own units and is not scaled:
// with offset 3 and scale 2, a point at 0.5 lands at 4, not at 7.
Matrix4x4 At(const Vector3& offset, const Vector3& scale = Vector3(1)) {
    return glm::scale(glm::translate(Matrix4x4(1), offset), scale);
}

// Colour schemes per variant.
constexpr std::array<Color, 4> CLOTHES{{{0.85f, 0.25f, 0.25f}, {0.2f, 0.45f, 0.85f}, {0.95f, 0.75f, 0.2f}, {0.3f, 0.7f, 0.35f}}};
constexpr std::array<Color, 4> PAINT{{{0.9f, 0.2f, 0.2f}, {0.2f, 0.5f, 0.9f}, {0.95f, 0.95f, 0.95f}, {0.15f, 0.15f, 0.18f}}};
// Used by kiosks, houses, shops and the towers of even variants; odd towers are glass.
constexpr std::array<Color, 4> WALLS{{{0.93f, 0.86f, 0.72f}, {0.75f, 0.55f, 0.45f}, {0.65f, 0.75f, 0.85f}, {0.85f, 0.85f, 0.8f}}};
constexpr Color SKIN{0.96f, 0.8f, 0.65f};
constexpr Color METAL{0.45f, 0.47f, 0.5f};
constexpr Color DARK{0.2f, 0.2f, 0.22f};
constexpr Color GLASS{0.55f, 0.75f, 0.9f};
constexpr Color WOOD{0.55f, 0.38f, 0.22f};
constexpr Color LEAVES{0.25f, 0.6f, 0.25f};
constexpr Color ROOF{0.6f, 0.25f, 0.2f};

// The primitives are 1 across and centred, so a part's scale is its full size and its offset is
// its middle. The ground is at y = 0. Most measures are shares of the extent, so a larger object
// keeps its proportions.
std::vector<engine::MergePart> Parts(const KindInfo& k, const Extent& e, int variant) {
    using engine::Meshes::Box;
    using engine::Meshes::Cylinder;
    using engine::Meshes::Sphere;
    const size_t v = static_cast<size_t>(variant) % 4;
    const float w = e.width, d = e.depth, h = e.height;
    std::vector<engine::MergePart> p;
    auto box = [&](const Vector3& c, const Vector3& s, const Color& col) { p.push_back({Box(), At(c, s), col}); };
    switch (k.kind) {
        case Kind::Person:
            p.push_back({Cylinder(0.5f, 1.f, 10), At({0, h * 0.35f, 0}, {w * 0.8f, h * 0.7f, d * 0.8f}), CLOTHES[v]});
            p.push_back({Sphere(0.5f, 10, 6), At({0, h * 0.85f, 0}, Vector3(w * 0.6f)), SKIN});
            break;
        case Kind::Hydrant:
            p.push_back({Cylinder(0.5f, 1.f, 10), At({0, h * 0.45f, 0}, {w, h * 0.9f, d}), {0.85f, 0.15f, 0.1f}});
            p.push_back({Sphere(0.5f, 10, 6), At({0, h * 0.9f, 0}, Vector3(w * 0.9f)), {0.85f, 0.15f, 0.1f}});
            break;
        case Kind::Bench:
            // The seat fills 0.4 to 0.5 of the height, and the legs below end exactly at its
            // underside: 0.2 plus half of 0.4.
            box({0, h * 0.45f, 0}, {w, h * 0.1f, d * 0.6f}, WOOD);
            box({0, h * 0.7f, d * 0.4f}, {w, h * 0.5f, d * 0.15f}, WOOD);
            box({-w * 0.4f, h * 0.2f, 0}, {w * 0.05f, h * 0.4f, d * 0.6f}, METAL);
            box({w * 0.4f, h * 0.2f, 0}, {w * 0.05f, h * 0.4f, d * 0.6f}, METAL);
            break;
        case Kind::Bin:
            p.push_back({Cylinder(0.5f, 1.f, 12), At({0, h * 0.5f, 0}, {w, h, d}), v % 2 ? Color{0.2f, 0.5f, 0.25f} : METAL});
            break;
        case Kind::Sign:
            // The pole is 0.1 thick at every size, while its height grows with the sign. It
            // reaches 0.8 of the height, behind a board that begins at 0.7, so no gap shows.
            p.push_back({Cylinder(0.5f, 1.f, 8), At({0, h * 0.4f, 0}, {0.1f, h * 0.8f, 0.1f}), METAL});
            box({0, h * 0.85f, 0}, {w, h * 0.3f, d * 0.3f}, v % 2 ? Color{0.15f, 0.35f, 0.8f} : Color{0.9f, 0.8f, 0.1f});
            break;
        case Kind::Tree:
            p.push_back({Cylinder(0.5f, 1.f, 8), At({0, h * 0.25f, 0}, {w * 0.15f, h * 0.5f, d * 0.15f}), WOOD});
            // The crown starts at about a third of the height and the trunk ends at half, so the
            // trunk's top is hidden inside.
            p.push_back({Sphere(0.5f, 12, 8), At({0, h * 0.65f, 0}, {w, h * 0.65f, d}), LEAVES});
            break;
        case Kind::Lamp:
            p.push_back({Cylinder(0.5f, 1.f, 8), At({0, h * 0.5f, 0}, {w * 0.35f, h, d * 0.35f}), DARK});
            box({0, h * 0.97f, 0}, {w, h * 0.06f, d}, {1.f, 0.95f, 0.7f});
            break;
        case Kind::Car:
            box({0, h * 0.3f, 0}, {w, h * 0.45f, d}, PAINT[v]);
            // The cabin starts where the body ends: 0.3 + 0.225 = 0.525 and 0.75 - 0.225 = 0.525
            // of the height. Change one box and the other has to follow.
            box({0, h * 0.75f, -d * 0.05f}, {w * 0.9f, h * 0.45f, d * 0.5f}, GLASS);
            break;
        case Kind::Bus:
            box({0, h * 0.5f, 0}, {w, h * 0.9f, d}, v % 2 ? Color{0.95f, 0.75f, 0.1f} : Color{0.85f, 0.2f, 0.2f});
            // One percent wider than the body, so the windows stand out at the sides; at equal
            // width the two faces would lie in one plane and flicker.
            box({0, h * 0.65f, 0}, {w * 1.01f, h * 0.25f, d * 0.9f}, GLASS);
            break;
        case Kind::Kiosk:
            box({0, h * 0.4f, 0}, {w, h * 0.8f, d}, WALLS[v]);
            box({0, h * 0.9f, 0}, {w * 1.1f, h * 0.2f, d * 1.1f}, PAINT[v]);
            break;
        case Kind::House:
            box({0, h * 0.35f, 0}, {w, h * 0.7f, d}, WALLS[v]);
            box({0, h * 0.85f, 0}, {w * 0.8f, h * 0.3f, d * 0.8f}, ROOF);
            break;
        case Kind::Shop:
            box({0, h * 0.5f, 0}, {w, h, d}, WALLS[v]);
            // Centred on the front wall, so half of its 0.1 thickness shows in front of it.
            box({0, h * 0.25f, d * 0.5f}, {w * 0.9f, h * 0.3f, 0.1f}, GLASS);
            break;
        case Kind::Tower:
            box({0, h * 0.5f, 0}, {w, h, d}, v % 2 ? GLASS : WALLS[v]);
            box({0, h * 1.01f, 0}, {w * 0.6f, h * 0.02f, d * 0.6f}, DARK);
            break;
    }
    return p;
}

// One white material for every object built here; the colours come with the merged parts.
// Recolouring it would tint the whole city.
std::shared_ptr<engine::Material> SharedMaterial() {
    static std::shared_ptr<engine::Material> m = engine::Material::Create("Standard", Color::white());
    return m;
}

}  // namespace

// Any name it does not know, the empty one included, gives the plain city.
Theme ThemeFromName(std::string_view name) {
    if (name == "pirates") return Theme::Pirates;
    if (name == "scifi") return Theme::SciFi;
    return Theme::City;
}

// BuildObject casts these numbers to FallingObjectType, so they must match its enumerators. An
// unknown name gives -1, which BuildObject clamps to 0.
int ObjectTypeFromName(std::string_view name) {
    if (name == "InanimateObject") return 0;
    if (name == "People") return 1;
    if (name == "Vehicle") return 2;
    if (name == "Building") return 3;
    if (name == "Animal") return 4;
    return -1;
}

// A quarter of the extent's volume, but at least 0.5 so that small things keep some weight. A
// house of size 9 is 7 * 7 * 6 = 294 and weighs 73.5; a person would come to 0.11 and gets 0.5.
float MassOf(const KindInfo& kind, int size) {
    const Extent e = ExtentAt(kind, size);
    return std::max(0.5f, e.width * e.depth * e.height * 0.25f);
}

engine::GameObject* BuildObject(const KindInfo& kind, const ObjectFields& fields, int variant,
                                engine::Transform* parent, Theme theme) {
    const int size = fields.sizeRequired;
    const Extent e = ExtentAt(kind, size);
    // The remainder of a negative number is negative in C++, so 4 is added before the second one:
    // -1 becomes 3, and 5 becomes 1.
    const int v = ((variant % 4) + 4) % 4;
    // Clamped just as ExtentAt does, so sizes outside the range share the name of the mesh they
    // really have: a car asked for at 9 uses size 6.
    const int s = std::clamp(size, kind.minSize, kind.maxSize);
    // Indexed by the theme's value, so the order must follow the Theme enum.
    static constexpr const char* THEME_PREFIX[] = {"", "pirates/", "scifi/"};
    const std::string meshName = THEME_PREFIX[static_cast<int>(theme)] + std::string(kind.templateName) + "/" +
                                 std::to_string(s) + "/" + std::to_string(v);
    // The name has to contain everything that shapes the mesh, here theme, kind, size and variant,
    // as in pirates/city/car/5/2. If something were left out, different objects would end up with
    // the same mesh.
    auto mesh = engine::Meshes::Get(meshName, [&] {
        switch (theme) {
            case Theme::Pirates: return engine::Meshes::Merge(PiratesParts(kind, e, v), meshName);
            case Theme::SciFi: return engine::Meshes::Merge(SciFiParts(kind, e, v), meshName);
            case Theme::City: break;
        }
        return engine::Meshes::Merge(Parts(kind, e, v), meshName);
    });

    // Drops the five characters of "city/", so "city/car" becomes "car". A template name shorter
    // than that would make substr throw.
    engine::GameObject* go = engine::GameObject::Create(std::string(kind.templateName.substr(5)), parent);
    engine::MeshRenderer::Add(go, mesh, SharedMaterial());
    auto* box = go->AddComponent<engine::BoxCollider>();
    // Height goes in the middle here because y is up, unlike the width, depth, height order of
    // Extent. The centre is raised by half the height so that the box stands on the ground.
    box->set_size({e.width, e.height, e.depth});
    box->set_center({0, e.height * 0.5f, 0});
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->set_mass(MassOf(kind, s));
    body->set_angularDrag(0.5f);
    body->Sleep();  // placed resting on the ground: nothing to simulate until something reaches it

    auto* fo = go->AddComponent<FallingObject>();
    // The required size is passed on as given, not clamped: outside the kind's range the rule for
    // swallowing follows the field while the body keeps the nearest valid extent.
    fo->SetSizeRequired(fields.sizeRequired);
    fo->SetBotSizeRequired(fields.botSizeRequired);
    fo->SetPoints(fields.points);
    fo->SetCanBeTransparent(fields.canBeTransparent);
    fo->SetObjectType(static_cast<FallingObject::FallingObjectType>(std::clamp(fields.objectType, 0, 4)));
    fo->SetObjectTags(fields.objectTags);
    fo->SetPooledObject(fields.pooledObject);
    return go;
}

// An unknown name gives an empty prefab. The kind is copied into the closure, and size, bot size
// and points all start at its smallest size, 4 for a car, with variant 0.
engine::Prefab Template(std::string_view templateName) {
    const KindInfo* k = FindKind(templateName);
    if (!k) return {};
    const KindInfo kind = *k;
    return {std::string(kind.templateName), [kind](engine::Transform* parent) {
                ObjectFields f;
                f.sizeRequired = f.botSizeRequired = f.points = kind.minSize;
                f.objectType = ObjectTypeFromName(kind.objectType);
                f.canBeTransparent = kind.canBeTransparent;
                return BuildObject(kind, f, 0, parent);
            }};
}

}  // namespace content::city
