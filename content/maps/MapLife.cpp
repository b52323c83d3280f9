/*
 * Turns the life sections of a map's JSON into fields of MapData, and later turns those fields
 * into scene objects under the map's root. ParseLife does the first half and touches only data: it
 * recolours the blocks, streets and ground, then takes in paths, places, chests and extras and
 * drops malformed entries. BuildLife does the second half and looks for the root's "Objects" child
 * first, so the objects must already stand there when it runs. BuildUpdateManagers is a step of
 * its own that makes two manager objects and reads no map data.
 */
#include "content/maps/MapLife.h"

#include <cmath>

#include "content/maps/MapExtras.h"
#include "content/templates/movers/MoverTemplates.h"
#include "engine/core/Log.h"
#include "engine/motion/LODGroup.h"
#include "engine/motion/Spline.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "game/match/ChestIndicator.h"
#include "game/match/FallingObject.h"
#include "game/match/FallingObjectBehaviour.h"
#include "game/match/LODManager.h"
#include "game/match/SplineControllerManager.h"
#include "game/match/movers/MovableHelpers.h"
#include "game/match/movers/MovableManager.h"

namespace content::maps {
namespace {

using json = nlohmann::json;
using engine::Color;
using engine::Vector3;

// Needs exactly three numbers: [1, 2] and [1, 2, "3"] both fail. It writes to out before the last
// check, so after a false result out may hold unusable values and must be dropped, as ReadPoints
// does.
bool ReadPoint(const json& p, Vector3& out) {
    if (!p.is_array() || p.size() != 3) return false;
    for (const auto& v : p)
        if (!v.is_number()) return false;
    out = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    // JSON has no infinity, but a number such as 1e39 is beyond a float's range and turns infinite
    // in the conversion above. One such coordinate would spoil whatever position is computed from
    // it.
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

// Keeps the good points in file order and counts the bad ones, so that a long broken list gives
// one warning and not one per point. A value that is not an array gives an empty list without a
// warning.
std::vector<Vector3> ReadPoints(const json& j, const char* what, const std::string& source) {
    std::vector<Vector3> out;
    if (!j.is_array()) return out;
    int bad = 0;
    for (const auto& p : j) {
        Vector3 v;
        if (ReadPoint(p, v)) out.push_back(v);
        else ++bad;
    }
    if (bad) engine::Log::Warning("[MapFile.ParseMap] " + source + ": skipped " + std::to_string(bad) + " bad points of " + what);
    return out;
}

// Made at the first call and kept until the program ends. Chests and place markers share it: it is
// white because the colours sit in the parts of the merged meshes.
std::shared_ptr<engine::Material> Shared() {
    static std::shared_ptr<engine::Material> m = engine::Material::Create("Standard", Color::white());
    return m;
}

// Within the two special themes "park" and "downtown" have their own tones, and any other kind, an
// empty one included, falls through to the theme's last colour. For the city the colour passed in
// comes back, so a block there keeps the one it already had.
Color ThemeBlock(const std::string& theme, const std::string& kind, const Color& city) {
    if (theme == "pirates") {
        if (kind == "park") return {0.93f, 0.84f, 0.6f};  // beaches
        if (kind == "downtown") return {0.55f, 0.42f, 0.3f};
        return {0.42f, 0.62f, 0.32f};
    }
    if (theme == "scifi") {
        if (kind == "park") return {0.35f, 0.85f, 0.55f};  // the colony's fields
        if (kind == "downtown") return {0.3f, 0.32f, 0.42f};
        return {0.45f, 0.48f, 0.6f};
    }
    return city;
}

// A treasure chest of the event match: swallowable by any vorl, with its sparkle and its
// off-screen icon.
engine::GameObject* BuildChest(engine::Transform* parent, int index) {
    using namespace engine::Meshes;
    engine::GameObject* go = engine::GameObject::Create("Chest " + std::to_string(index), parent);
    auto mesh = Get("event/chest", [] {
        return Merge({{Box(), glm::scale(glm::translate(engine::Matrix4x4(1), {0, 0.35f, 0}), {1.f, 0.7f, 0.7f}), {0.55f, 0.32f, 0.12f}},
                      {Box(), glm::scale(glm::translate(engine::Matrix4x4(1), {0, 0.78f, 0}), {1.05f, 0.2f, 0.75f}), {1.f, 0.8f, 0.1f}}},
                     "event/chest");
    });
    engine::MeshRenderer::Add(go, mesh, Shared());
    auto* box = go->AddComponent<engine::BoxCollider>();
    // The mesh reaches from the ground up to 0.88, as the lid is 0.2 high around 0.78. A box 0.9
    // high centred at 0.45 stands on the ground and just covers it, so change the box together
    // with the mesh.
    box->set_size({1.f, 0.9f, 0.7f});
    box->set_center({0, 0.45f, 0});
    go->AddComponent<engine::Rigidbody>()->set_mass(1.f);
    auto* fo = go->AddComponent<FallingObject>();
    fo->SetSizeRequired(1);
    fo->SetBotSizeRequired(1);
    fo->SetPoints(5);
    fo->SetObjectTags({"event_item"});
    engine::GameObject* fx = engine::GameObject::Create("Sparkle", go->transform());
    fx->transform()->set_localPosition({0, 1.f, 0});
    auto* ps = fx->AddComponent<engine::ParticleSystem>();
    ps->startColor = {1.f, 0.85f, 0.2f, 1.f};
    ps->startSize = engine::MinMax{0.3f};
    ps->startSpeed = engine::MinMax{1.5f};
    ps->rateOverTime = 6;
    auto* effect = go->AddComponent<EventFallingObject>();
    effect->DefaultParticleSystem = fx;
    auto* indicator = go->AddComponent<ChestIndicator>();
    indicator->m_targetIconOnScreen = engine::Sprite::Circle();
    indicator->m_targetIconScale = {0.6f, 0.6f, 1.f};
    return go;
}

void BuildEvent(engine::Transform* root, const MapData& d) {
    // Both are needed, or the map gets neither markers nor chests. With no places the remainder
    // taken below would also divide by zero.
    if (d.eventPlaces.empty() || d.chests <= 0) return;
    engine::GameObject* places = engine::GameObject::Create("EventPositions", root);
    places->set_tag("EventPositions");
    auto marker = engine::Meshes::Get("event/place", [] {
        return engine::Meshes::Merge({{engine::Meshes::Disc(0.5f, 24), glm::scale(engine::Matrix4x4(1), {2.4f, 1, 2.4f}),
                                       {1.f, 0.78f, 0.15f}}},
                                     "event/place");
    });
    for (size_t i = 0; i < d.eventPlaces.size(); ++i) {
        engine::GameObject* p = engine::GameObject::Create("Place " + std::to_string(i), places->transform());
        // The lift keeps the flat disc from flickering against ground at the same height. Chests
        // get the bare place without it.
        p->transform()->set_localPosition(d.eventPlaces[i] + Vector3(0, 0.05f, 0));
        engine::MeshRenderer::Add(p, marker, Shared());
    }
    engine::GameObject* items = engine::GameObject::Create("EventItems", root);
    items->set_tag("EventItems");
    for (int i = 0; i < d.chests; ++i) {
        engine::GameObject* chest = BuildChest(items->transform(), i);
        // Chests go round the places in order: with 3 places, 5 chests take places 0, 1, 2, 0 and
        // 1.
        chest->transform()->set_localPosition(d.eventPlaces[static_cast<size_t>(i) % d.eventPlaces.size()]);
    }
}

// Adds a set for each of the three names, in this order, even when no path belongs to it. A path
// whose set is some other word passes ParseLife but gets no spline here.
void BuildMovers(engine::Transform* root, const MapData& d) {
    if (d.paths.empty()) return;
    engine::GameObject* pathsObj = engine::GameObject::Create("Paths", root);
    auto* manager = engine::GameObject::Create("MovableManager", root)->AddComponent<MovableManager>();
    std::vector<engine::Ref<engine::Spline>> animals;
    for (const char* name : {"People", "Vehicles", "Animals"}) {
        MovableManager::MovableSet set;
        set.setName = name;
        set.movableTemplates = movers::Templates(d.theme, name);
        for (const PathData& p : d.paths) {
            if (p.set != name) continue;
            engine::GameObject* go = engine::GameObject::Create(std::string(name) + " path", pathsObj->transform());
            auto* spline = go->AddComponent<engine::Spline>();
            spline->SetPoints(p.points, p.closed);
            set.splines.emplace_back(spline);
        }
        // This copy must come before the move on the next line, after which set.splines can no
        // longer be relied on. The animal placed below needs these splines.
        if (std::string(name) == "Animals") animals = set.splines;
        manager->references.movableSets.push_back(std::move(set));
    }
    // One animal is placed by hand, on a path of its own choice.
    auto templates = movers::Templates(d.theme, "Animals");
    if (!animals.empty() && !templates.empty()) {
        if (engine::GameObject* a = engine::Instantiate(templates.back(), root)) {
            a->set_name(a->name() + " (placed)");
            if (auto* fo = a->GetComponent<FallingObject>()) fo->SetPooledObject(false);
            a->AddComponent<MovablePrespawn>()->references.splines = animals;
        }
    }
}

}  // namespace

// Must run after the ground, streets and blocks have been read, because a theme other than the
// city's overwrites their colours in place. Without a "theme" text the default of MapData stays.
void ParseLife(const json& j, MapData& d, const std::string& source) {
    if (auto t = j.find("theme"); t != j.end() && t->is_string()) d.theme = t->get<std::string>();
    if (d.theme != "city" && d.theme != "pirates" && d.theme != "scifi") {
        engine::Log::Warning("[MapFile.ParseMap] " + source + ": unknown theme \"" + d.theme + "\"; using the city's");
        d.theme = "city";
    }
    for (auto& b : d.blocks) b.color = ThemeBlock(d.theme, b.kind, b.color);
    if (d.theme == "pirates") {
        d.ground.color = {0.2f, 0.5f, 0.75f};  // the harbour's water
        for (auto& s : d.streets) s.color = {0.74f, 0.64f, 0.46f};  // sandy lanes
    }
    if (d.theme == "scifi") {
        d.ground.color = {0.16f, 0.17f, 0.24f};
        for (auto& s : d.streets) s.color = {0.22f, 0.25f, 0.36f};  // the colony's tracks
    }
    if (auto p = j.find("paths"); p != j.end() && p->is_array()) {
        int bad = 0;
        for (const auto& e : *p) {
            PathData path;
            // The order of the tests matters: reading an absent key of a const json with [] is
            // undefined, so the key's presence is checked before its type.
            if (!e.is_object() || !e.contains("set") || !e["set"].is_string()) {
                ++bad;
                continue;
            }
            path.set = e["set"].get<std::string>();
            path.closed = e.contains("closed") && e["closed"].is_boolean() && e["closed"].get<bool>();
            if (e.contains("points")) path.points = ReadPoints(e["points"], "a path", source);
            // Counts what is left once bad points are dropped: three points with one malformed
            // still make a path, two with one malformed do not. An absent "points" leaves the list
            // empty and ends here as well.
            if (path.points.size() < 2) {
                ++bad;
                continue;
            }
            d.paths.push_back(std::move(path));
        }
        if (bad) engine::Log::Warning("[MapFile.ParseMap] " + source + ": skipped " + std::to_string(bad) + " bad paths");
    }
    if (auto e = j.find("eventPlaces"); e != j.end()) d.eventPlaces = ReadPoints(*e, "eventPlaces", source);
    // 80 becomes 50 and -3 becomes 0, while 2.5 or "4" is no integer and leaves the count
    // untouched.
    if (auto c = j.find("chests"); c != j.end() && c->is_number_integer()) d.chests = std::clamp(c->get<int>(), 0, 50);
    if (auto x = j.find("extras"); x != j.end() && x->is_object()) {
        auto read = [&](const char* key, std::vector<Vector3>& out) {
            if (auto it = x->find(key); it != x->end()) out = ReadPoints(*it, key, source);
        };
        read("factories", d.extras.factories);
        read("feverBalls", d.extras.feverBalls);
        read("corkCannons", d.extras.corkCannons);
        read("chaseBalls", d.extras.chaseBalls);
    }
}

namespace {
// Buildings far in the view are drawn as their plain box, in the map's tone.
void AddLevelsOfDetail(engine::Transform* objects, const std::string& theme) {
    const Color tone = theme == "pirates" ? Color{0.8f, 0.68f, 0.5f}
                       : theme == "scifi" ? Color{0.5f, 0.55f, 0.68f}
                                          : Color{0.8f, 0.8f, 0.82f};
    if (!objects) return;
    for (engine::Transform* t : objects->children()) {
        auto* fo = t->gameObject()->GetComponent<FallingObject>();
        auto* filter = t->gameObject()->GetComponent<engine::MeshFilter>();
        if (!fo || !filter || !filter->sharedMesh || fo->ObjectType() != FallingObject::FallingObjectType::Building) continue;
        const engine::Bounds b = filter->sharedMesh->bounds;
        const std::string name = filter->sharedMesh->name + "/coarse";
        auto coarse = engine::Meshes::Get(name, [&] {
            // The unit box is scaled first and then moved. Bounds centred at (0, 5, 0) with size
            // (4, 10, 4) give a box from -2 to 2 across and 0 to 10 upwards, so the building keeps
            // its extent when the mesh is swapped.
            return engine::Meshes::Merge({{engine::Meshes::Box(), glm::scale(glm::translate(engine::Matrix4x4(1), b.center), b.size()),
                                           tone}},
                                         name);
        });
        auto* lod = t->gameObject()->AddComponent<engine::LODGroup>();
        // The first two levels both hold the full mesh; the box comes in only with the last one,
        // whose threshold is 0.
        lod->levels = {{0.12f, filter->sharedMesh}, {0.04f, filter->sharedMesh}, {0.f, coarse}};
    }
}
}  // namespace

void BuildUpdateManagers(engine::GameObject* root) {
    engine::GameObject::Create("SplineControllerManager", root->transform())->AddComponent<SplineControllerManager>();
    engine::GameObject::Create("LODManager", root->transform())->AddComponent<LODManager>();
}

// Levels of detail reach only the direct children of "Objects". Movers and chests hang elsewhere
// under the root and are left as they are.
void BuildLife(engine::GameObject* root, const MapData& d) {
    AddLevelsOfDetail(root->transform()->Find("Objects"), d.theme);
    BuildMovers(root->transform(), d);
    BuildEvent(root->transform(), d);
    BuildExtras(root, d);
}

}  // namespace content::maps
