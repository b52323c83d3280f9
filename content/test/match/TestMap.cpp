/*
 * Builds a square test map in code: collision boxes for ground, walls and a deep floor, then spawn
 * points, then cubes to swallow. Everything hangs under one root whose Map component is given the
 * ground and the spawn set, which is how a game manager finds where to place players. Cube width,
 * mass and colour all follow from the size number. The map can be loaded as a scene of its own or
 * built into another scene by calling BuildTestMap.
 */
#include "content/test/match/TestMap.h"

#include <string>

#include "content/BuildList.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/match/FallingObject.h"
#include "game/match/Map.h"
#include "game/match/MapFallback.h"
#include "game/match/VorlRules.h"

namespace content::match {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

const engine::Color PROP_COLORS[] = {
    {0.95f, 0.45f, 0.35f, 1.f}, {0.35f, 0.75f, 0.45f, 1.f}, {0.4f, 0.55f, 0.95f, 1.f},
    {0.95f, 0.8f, 0.3f, 1.f},   {0.7f, 0.45f, 0.85f, 1.f},  {0.5f, 0.85f, 0.85f, 1.f},
};

GameObject* StaticBox(const std::string& name, const Vector3& center, const Vector3& size, const char* layer,
                      Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->set_position(center);
    go->AddComponent<engine::BoxCollider>()->set_size(size);
    const int l = engine::LayerMask::NameToLayer(layer);
    // A negative index means the name matched no layer; the box then keeps the layer it was
    // created with.
    if (l >= 0) go->set_layer(l);
    return go;
}

}  // namespace

float PropWidth(int size) {
    // 35% of the hole of a vorl at that level: small enough to tumble in whole.
    return 0.35f * engine::Mathf::Lerp(VorlRules::VORL_MIN_SIZE_NORMAL_MODE, VorlRules::VORL_MAX_SIZE_NORMAL_MODE,
                                       VorlRules::LevelT(size));
}

FallingObject* BuildProp(const std::string& name, int size, int points, const Vector3& at, Transform* parent) {
    const float w = PropWidth(size);
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->set_position(at);
    auto* body = go->AddComponent<engine::Rigidbody>();
    // Mass equals the cube's volume, so doubling the width makes a prop eight times as heavy.
    body->set_mass(w * w * w);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->set_size(Vector3(w));
    // Raising the box by half its width puts the object's origin at the bottom face: with w = 1 it
    // spans y = 0 to 1. The mesh below gets the same offset so that picture and collider coincide.
    box->set_center(Vector3(0.f, w * 0.5f, 0.f));
    GameObject* mesh = GameObject::Create("Mesh", go->transform());
    mesh->transform()->set_localPosition(Vector3(0.f, w * 0.5f, 0.f));
    // Size must be at least 1, since size 0 would index -1. Sizes 1 to 6 take the six colours in
    // order and size 7 starts over.
    const engine::Color color = PROP_COLORS[(size - 1) % 6];
    engine::MeshRenderer::Add(mesh, engine::Meshes::Box(Vector3(w)), engine::Material::Create("Standard", color));
    auto* fo = go->AddComponent<FallingObject>();
    fo->SetSizeRequired(size);
    fo->SetBotSizeRequired(size);
    fo->SetPoints(points);
    fo->SetObjectType(FallingObject::FallingObjectType::InanimateObject);
    return fo;
}

GameObject* BuildTestMap() {
    engine::World::Batch batch;
    GameObject* root = GameObject::Create("TestMap");
    Transform* r = root->transform();
    auto* map = root->AddComponent<Map>();

    // The ground: one static shape with its top at y = 0.
    const float side = TEST_MAP_HALF_SIZE * 2.f;
    GameObject* ground = StaticBox("Ground", Vector3(0.f, -0.5f, 0.f), Vector3(side, 1.f, side), "Ground", r);
    GameObject* groundMesh = GameObject::Create("GroundMesh", ground->transform());
    // The ground box is centred at y = -0.5, so its visible plane goes up by 0.5 to lie on the top
    // face.
    groundMesh->transform()->set_localPosition(Vector3(0.f, 0.5f, 0.f));
    engine::MeshRenderer::Add(groundMesh, engine::Meshes::Plane(side, side),
                              engine::Material::Create("Vorl/Ground", engine::Color(0.55f, 0.6f, 0.58f, 1.f)));
    map->groundCombine = ground;

    // Invisible walls keep the vorls on the ground; the floor far below takes lost objects.
    const float h = TEST_MAP_HALF_SIZE;
    // Each wall is 2 thick and centred 1 beyond the edge, so its inner face stands exactly at 50.
    // The 4 extra units of length make it reach from -52 to 52, which closes the corners.
    StaticBox("WallNorth", Vector3(0.f, 0.f, h + 1.f), Vector3(side + 4.f, 20.f, 2.f), "InvisibleWall", r);
    StaticBox("WallSouth", Vector3(0.f, 0.f, -h - 1.f), Vector3(side + 4.f, 20.f, 2.f), "InvisibleWall", r);
    StaticBox("WallEast", Vector3(h + 1.f, 0.f, 0.f), Vector3(2.f, 20.f, side + 4.f), "InvisibleWall", r);
    StaticBox("WallWest", Vector3(-h - 1.f, 0.f, 0.f), Vector3(2.f, 20.f, side + 4.f), "InvisibleWall", r);
    GameObject* floor = StaticBox("FallbackFloor", Vector3(0.f, FALLBACK_FLOOR_Y, 0.f),
                                  Vector3(side * 4.f, 2.f, side * 4.f), "Default", r);
    floor->AddComponent<MapFallback>();

    // Spawn points: the first at the centre, facing the path.
    GameObject* spawns = GameObject::Create("SpawnPoints", r);
    auto* set = spawns->AddComponent<MapSpawnPoint>();
    // The order matters: the sandbox places its user at the front point of the first set.
    const Vector3 points[] = {{0, 0, 0}, {20, 0, 20}, {-20, 0, 20}, {20, 0, -20}, {-20, 0, -20}, {35, 0, 0}, {-35, 0, 0}};
    int i = 0;
    for (const Vector3& p : points) {
        GameObject* point = GameObject::Create("Spawn" + std::to_string(i++), spawns->transform());
        point->transform()->set_position(p);
        set->points.emplace_back(point->transform());
    }
    map->spawnPoints.emplace_back(set);

    GameObject* objects = GameObject::Create("Objects", r);
    BuildProp("PathBig", 2, 2, Vector3(0.f, 0.f, PATH_BIG_Z), objects->transform());
    // Runs from z = 7 to z = 7 + 1.25 * 11 = 20.75, beyond the size-2 cube at z = 4.
    for (int k = 0; k < PATH_SMALL_COUNT; ++k)
        BuildProp("Path" + std::to_string(k), 1, 1,
                  Vector3(0.f, 0.f, PATH_SMALL_FIRST_Z + PATH_SMALL_STEP * static_cast<float>(k)), objects->transform());

    // A spread of every size on both sides of the path, away from the spawn points.
    int n = 0;
    for (int gx = 0; gx < 6; ++gx)
        for (int gz = 0; gz < 8; ++gz) {
            // Each row of six gx values covers all six sizes once, so the 48 cubes hold eight of
            // each size. The points given equal the size.
            const int size = 1 + (gx + gz) % 6;
            // Columns 0 to 2 stand at x = -12, -18 and -24, columns 3 to 5 at 12, 18 and 24, which
            // leaves the middle free for the path. Rows run from z = -40 to 37.
            const float x = (gx < 3 ? -12.f - 6.f * static_cast<float>(gx) : 12.f + 6.f * static_cast<float>(gx - 3));
            const float z = -40.f + 11.f * static_cast<float>(gz);
            BuildProp("Spread" + std::to_string(n++), size, size, Vector3(x, 0.f, z), objects->transform());
        }
    return root;
}

namespace {
void BuildTestMapScene(engine::Scene&) { BuildTestMap(); }
const SceneEntry testMapEntry(TEST_MAP_SCENE, TEST_MAP_SCENE_NAME, BuildTestMapScene);
}  // namespace

}  // namespace content::match
