/*
 * Makes prefabs that build the moving objects of a map theme. Templates picks the kinds of a set,
 * a kind function fills in a Kind with rules and shapes, and Make wraps it in a prefab whose
 * builder runs BuildMover for each new object. BuildMover puts the physics and game components on
 * the root and the visible, animated parts on a child. The objects share one material, the motion
 * controllers and the meshes stored by look name, so a look's name has to be unique to its shapes.
 */
#include "content/templates/movers/MoverTemplates.h"

#include <array>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/motion/Animator.h"
#include "engine/motion/SplineController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/FallingObject.h"
#include "game/match/movers/MovableAnimation.h"
#include "game/match/movers/MovableHelpers.h"
#include "game/match/movers/MovableSplineAdapter.h"

namespace content::movers {
namespace {

using engine::Color;
using engine::Vector3;
using Controller = std::shared_ptr<const engine::AnimatorController>;

// Makes a controller with a single state. The callers leave the state's name empty, and it is
// filled in here so that the state and defaultState carry the same name. The state is a copy, so
// the caller's value is untouched.
Controller Motion(const char* name, engine::AnimatorState state) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->name = name;
    state.name = name;
    c->defaultState = name;
    c->states.push_back(state);
    return c;
}
// Each of these motions is built on its first call and then kept, so movers with the same motion
// point to one controller. The pointer is to a const controller, since a change for one mover
// would reach the others.
const Controller& Walk() { static Controller c = Motion("Walk", {"", 0.08f, 1.8f, 4.f, 0, 0}); return c; }
const Controller& Run() { static Controller c = Motion("Run", {"", 0.16f, 3.f, 6.f, 8.f, 0}); return c; }
const Controller& Idle() { static Controller c = Motion("Idle", {"", 0.f, 0.4f, 3.f, 0, 0}); return c; }
const Controller& Drive() { static Controller c = Motion("Drive", {"", 0.03f, 4.f, 0.f, 0, 0}); return c; }
const Controller& Hop() { static Controller c = Motion("Hop", {"", 0.3f, 2.2f, 0.f, 0, 0}); return c; }
const Controller& Flail() { static Controller c = Motion("Fall", {"", 0.f, 2.f, 30.f, 20.f, 240.f}); return c; }

engine::Matrix4x4 At(const Vector3& offset, const Vector3& scale) {
    return glm::scale(glm::translate(engine::Matrix4x4(1), offset), scale);
}

// One material serves the bodies and details of all movers. Colours therefore have to come from
// the mesh parts or the tint; setting a colour on the material would recolour every mover.
std::shared_ptr<engine::Material> SharedMaterial() {
    static std::shared_ptr<engine::Material> m = engine::Material::Create("Standard", Color::white());
    return m;
}

// Body and detail are kept apart because they become two meshes with two renderers, and only the
// body's gets a tint.
struct Look {
    std::string name;
    std::vector<engine::MergePart> body;    // tinted per mover
    std::vector<engine::MergePart> detail;  // its own colours
    std::array<Color, 4> tints;
    Vector3 size;  // collider
};

// The kind functions fill this by position in a braced list, so the order of the fields matters.
// The first entry of walks is also the motion a new mover starts with.
struct Kind {
    std::string id;
    FallingObject::FallingObjectType type;
    int size;
    float mass;
    std::vector<std::string> tags;
    std::vector<MovableRandomWalk::WalkAnimation> walks;
    float minOffset, maxOffset;
    Look look;
};

// White is the default because body parts get their colour later from the tint; detail parts pass
// their own.
engine::MergePart P(std::shared_ptr<engine::Mesh> m, Vector3 at, Vector3 scale, Color c = Color::white()) {
    return {std::move(m), At(at, scale), c};
}

// An unknown theme gives the city look. The collider, size, mass and walks are common to the
// themes; only the id, the shapes and the tints differ.
Kind PersonKind(const std::string& theme) {
    using namespace engine::Meshes;
    Kind k{"person", FallingObject::FallingObjectType::People, 1, 1.f, {"PEOPLE"},
           {{Walk(), 1.f, 1.8f}, {Run(), 2.5f, 3.5f}}, -0.6f, 0.6f, {}};
    const Color skin{0.96f, 0.8f, 0.65f};
    k.look.size = {0.5f, 1.8f, 0.5f};
    k.look.body = {P(Cylinder(0.5f, 1.f, 10), {0, 0.63f, 0}, {0.4f, 1.26f, 0.4f})};
    if (theme == "pirates") {
        k.id = "pirate";
        k.look.detail = {P(Sphere(0.5f, 10, 6), {0, 1.53f, 0}, Vector3(0.3f), skin),
                         P(Box(), {0, 1.7f, 0}, {0.34f, 0.1f, 0.34f}, {0.8f, 0.1f, 0.1f}),
                         P(Cylinder(0.5f, 1.f, 6), {0.12f, 0.15f, 0}, {0.1f, 0.3f, 0.1f}, {0.5f, 0.35f, 0.2f})};
        k.look.tints = {{{0.9f, 0.9f, 0.85f}, {0.2f, 0.25f, 0.5f}, {0.55f, 0.2f, 0.2f}, {0.3f, 0.3f, 0.3f}}};
        k.tags = {"PEOPLE"};
    } else if (theme == "scifi") {
        k.id = "astronaut";
        k.look.detail = {P(Sphere(0.5f, 12, 8), {0, 1.53f, 0}, Vector3(0.4f), {0.9f, 0.9f, 0.95f}),
                         P(Box(), {0, 1.55f, 0.15f}, {0.28f, 0.14f, 0.12f}, {0.1f, 0.9f, 0.85f})};
        k.look.tints = {{{0.95f, 0.95f, 0.98f}, {0.95f, 0.55f, 0.15f}, {0.5f, 0.9f, 0.4f}, {0.7f, 0.5f, 0.95f}}};
    } else {
        k.look.detail = {P(Sphere(0.5f, 10, 6), {0, 1.53f, 0}, Vector3(0.3f), skin)};
        k.look.tints = {{{0.85f, 0.25f, 0.25f}, {0.2f, 0.45f, 0.85f}, {0.95f, 0.75f, 0.2f}, {0.3f, 0.7f, 0.35f}}};
    }
    // Set last, since a theme may have replaced the id. It names the object and its meshes, and
    // "person" and "pirate" must not share a mesh name.
    k.look.name = k.id;
    return k;
}

// The themes share the collider, size and mass, while the cart and the hover car replace the walks
// with slower and faster ones. A new look should fit the same box of 1.8 by 1.5 by 3.8.
Kind VehicleKind(const std::string& theme) {
    using namespace engine::Meshes;
    // Both offsets are positive, so a vehicle keeps to one side of its path, within a narrow band;
    // people and animals have ranges that span both sides.
    Kind k{"car_moving", FallingObject::FallingObjectType::Vehicle, 4, 6.f, {},
           {{Drive(), 6.f, 10.f}}, 1.2f, 1.4f, {}};
    k.look.size = {1.8f, 1.5f, 3.8f};
    const Color glass{0.55f, 0.75f, 0.9f}, dark{0.15f, 0.15f, 0.17f};
    if (theme == "pirates") {
        k.id = "cart";
        k.walks = {{Drive(), 3.f, 5.f}};
        k.look.body = {P(Box(), {0, 0.8f, 0}, {1.7f, 0.7f, 3.2f})};
        k.look.detail = {P(Cylinder(0.5f, 1.f, 10), {0.9f, 0.45f, 1.f}, {0.15f, 0.9f, 0.9f}, {0.35f, 0.22f, 0.1f}),
                         P(Cylinder(0.5f, 1.f, 10), {-0.9f, 0.45f, -1.f}, {0.15f, 0.9f, 0.9f}, {0.35f, 0.22f, 0.1f}),
                         P(Box(), {0, 1.3f, -0.4f}, {1.2f, 0.5f, 1.2f}, {0.6f, 0.5f, 0.3f})};
        k.look.tints = {{{0.6f, 0.4f, 0.2f}, {0.5f, 0.33f, 0.18f}, {0.7f, 0.5f, 0.3f}, {0.45f, 0.3f, 0.15f}}};
    } else if (theme == "scifi") {
        k.id = "hovercar";
        k.walks = {{Drive(), 8.f, 12.f}};
        // The capsule is 2 long before scaling, so 1.9 gives the full 3.8 of the collider.
        k.look.body = {P(Capsule(0.5f, 2.f, 12, 4), {0, 0.9f, 0}, {1.7f, 0.6f, 1.9f})};
        k.look.detail = {P(Sphere(0.5f, 12, 6), {0, 1.25f, -0.2f}, {1.0f, 0.6f, 1.6f}, {0.2f, 0.9f, 0.95f}),
                         P(Disc(0.5f, 16), {0, 0.3f, 0}, {1.6f, 1.f, 3.f}, {0.3f, 1.f, 0.9f})};
        k.look.tints = {{{0.9f, 0.9f, 0.95f}, {0.85f, 0.3f, 0.7f}, {0.3f, 0.4f, 0.9f}, {0.95f, 0.65f, 0.1f}}};
    } else {
        k.look.body = {P(Box(), {0, 0.45f, 0}, {1.8f, 0.68f, 3.8f})};
        k.look.detail = {P(Box(), {0, 1.12f, -0.2f}, {1.6f, 0.6f, 1.9f}, glass),
                         P(Box(), {0, 0.2f, 1.2f}, {1.85f, 0.4f, 0.5f}, dark),
                         P(Box(), {0, 0.2f, -1.2f}, {1.85f, 0.4f, 0.5f}, dark)};
        k.look.tints = {{{0.9f, 0.2f, 0.2f}, {0.2f, 0.5f, 0.9f}, {0.95f, 0.8f, 0.1f}, {0.95f, 0.95f, 0.95f}}};
    }
    k.look.name = k.id;
    return k;
}

// Picks one of the theme's two animals and derives the rest from its scale. For the cat, 0.6 gives
// a mass of 1.8 and a collider of 0.48 by 0.54 by 0.84; the size needed to swallow it comes from
// the table instead. An unknown theme uses the city's pair.
Kind AnimalKind(const std::string& theme, int which) {
    using namespace engine::Meshes;
    struct A { const char* id; const char* name; Color c; float scale; int size; };
    static const A CITY[] = {{"Cat", "Cat", {0.95f, 0.6f, 0.2f}, 0.6f, 2}, {"Rabbit", "Rabbit", {0.9f, 0.9f, 0.88f}, 0.5f, 1}};
    static const A PIRATES[] = {{"Snake", "Snake", {0.3f, 0.7f, 0.2f}, 0.6f, 2}, {"Spider", "Spider", {0.2f, 0.15f, 0.15f}, 0.5f, 1}};
    static const A SCIFI[] = {{"Cow", "Cow", {0.95f, 0.95f, 0.95f}, 1.2f, 4}, {"Horse", "Horse", {0.55f, 0.35f, 0.2f}, 1.2f, 4}};
    const A* list = theme == "pirates" ? PIRATES : theme == "scifi" ? SCIFI : CITY;
    // The remainder keeps the index at 0 or 1; which must not be negative.
    const A& a = list[which % 2];
    Kind k{a.id, FallingObject::FallingObjectType::Animal, a.size, a.scale * 3.f, {a.id, a.name},
           {{Hop(), 1.5f, 3.f}, {Walk(), 0.8f, 1.5f}}, -3.f, 3.f, {}};
    const float s = a.scale;
    k.look.size = {0.8f * s, 0.9f * s, 1.4f * s};
    k.look.body = {P(Capsule(0.5f, 2.f, 10, 4), {0, 0.45f * s, 0}, {0.7f * s, 0.35f * s, 0.7f * s})};
    k.look.detail = {P(Sphere(0.5f, 10, 6), {0, 0.7f * s, 0.6f * s}, Vector3(0.4f * s), a.c),
                     P(Box(), {0, 0.12f * s, 0}, {0.6f * s, 0.24f * s, 0.9f * s}, a.c * 0.8f)};
    // The plain colour is listed twice, so it is drawn half of the time. The brightest channel in
    // the tables is 0.95, and 0.95 * 1.05 = 0.9975 still stays below 1.
    k.look.tints = {{a.c, a.c, a.c * 0.9f, a.c * 1.05f}};
    k.look.name = std::string("animal_") + a.id;
    return k;
}

// Builds one complete mover under parent. Its origin is at the feet, and the pose is left to
// whoever places it.
engine::GameObject* BuildMover(const Kind& k, engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create(k.look.name, parent);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->set_size(k.look.size);
    // Raising the box by half its height puts its underside at y = 0: a person 1.8 tall gets a
    // centre at 0.9.
    box->set_center({0, k.look.size.y * 0.5f, 0});
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->set_mass(k.mass);
    body->set_angularDrag(0.5f);
    auto* fo = go->AddComponent<FallingObject>();
    // One number sets the size needed by players, the size needed by bots and the points, so a car
    // of size 4 is worth 4 points.
    fo->SetSizeRequired(k.size);
    fo->SetBotSizeRequired(k.size);
    fo->SetPoints(k.size);
    fo->SetObjectType(k.type);
    fo->SetObjectTags(k.tags);
    fo->SetPooledObject(true);
    go->AddComponent<engine::SplineController>();
    go->AddComponent<MovableSplineAdapter>();

    // The animator sits on a child so that its motion stays apart from the collider and the
    // rigidbody on the root.
    engine::GameObject* model = engine::GameObject::Create("Model", go->transform());
    auto* animator = model->AddComponent<engine::Animator>();
    // The three kind functions all supply walks, so Idle is only the fallback for a kind without
    // them.
    animator->SetController(k.walks.empty() ? Idle() : k.walks.front().animation);
    const std::string meshBase = "mover/" + k.look.name;
    // The lambda merges the parts when the mesh is needed. It captures by reference, so it has to
    // run before this function returns.
    auto bodyMesh = engine::Meshes::Get(meshBase + "/body", [&] { return engine::Meshes::Merge(k.look.body, meshBase + "/body"); });
    engine::GameObject* bodyObj = engine::GameObject::Create("Body", model->transform());
    engine::MeshRenderer::Add(bodyObj, bodyMesh, SharedMaterial());
    // Each build draws its own tint. The array has four entries, so the draw must stay within
    // 0..3.
    bodyObj->AddComponent<PropertyBlockColorChanger>()->color = k.look.tints[engine::Random::Range(0, 4)];
    if (!k.look.detail.empty()) {
        auto detail = engine::Meshes::Get(meshBase + "/detail",
                                          [&] { return engine::Meshes::Merge(k.look.detail, meshBase + "/detail"); });
        // No colour changer is added here, so the detail keeps the colours of its parts.
        engine::MeshRenderer::Add(engine::GameObject::Create("Detail", model->transform()), detail, SharedMaterial());
    }
    auto* anim = go->AddComponent<MovableAnimation>();
    // The references are filled after the component is added, so code that runs during the add
    // does not see them yet.
    anim->references.fallingAnimations = {Flail()};
    auto* walk = go->AddComponent<MovableRandomWalk>();
    walk->references.walkAnimations = k.walks;
    walk->references.minXOffset = k.minOffset;
    walk->references.maxXOffset = k.maxOffset;
    return go;
}

// The lambda holds its own copy of the kind, because the prefab outlives this call and the
// parameter does not.
engine::Prefab Make(Kind k) {
    return {k.look.name, [k](engine::Transform* parent) { return BuildMover(k, parent); }};
}

}  // namespace

// Set names are matched exactly, so "people" gives an empty list. The theme is more lenient, as
// the kind functions treat an unknown one as the city.
std::vector<engine::Prefab> Templates(const std::string& theme, const std::string& set) {
    if (set == "People") return {Make(PersonKind(theme))};
    if (set == "Vehicles") return {Make(VehicleKind(theme))};
    if (set == "Animals") return {Make(AnimalKind(theme, 0)), Make(AnimalKind(theme, 1))};
    return {};
}

}  // namespace content::movers
