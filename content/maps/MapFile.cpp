/*
 * Reads a map's JSON into a MapData and builds the scene from it. LoadMapFile passes the file's
 * text to ParseMap, which gives up only when the document, the ground or the spawn sets are
 * unusable and otherwise skips or replaces what it cannot read. BuildMap then turns the data into
 * objects under one root, without going back to the JSON. BuildMapFromFile joins these steps and
 * builds FallbackMap when loading fails, so the caller gets a map in both cases. The small readers
 * report bad values through a false result or a default, so one bad entry does not cost the whole
 * map.
 */
#include "content/maps/MapFile.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ProjectSettings.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "content/maps/MapLife.h"
#include "engine/storage/Files.h"
#include "game/match/Map.h"

#if __has_include("game/match/MapFallback.h")
#include "game/match/MapFallback.h"
// Defined only when the header exists, so BuildMap also compiles without the MapFallback
// component.
#define VORL_HAS_MAP_FALLBACK 1
#endif

namespace content::maps {
namespace {

using json = nlohmann::json;
using engine::Vector3;

// Accepts exactly three numbers. The finite check comes after the assignment, so on false the
// output may already be overwritten and must not be used.
bool ReadVec3(const json& j, Vector3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (size_t i = 0; i < 3; ++i)
        if (!j[i].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    return std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z);
}

bool ReadBox(const json& j, BoxData& out) {
    // The keys are checked first because indexing a const JSON object with a missing key is
    // undefined.
    if (!j.is_object() || !j.contains("center") || !j.contains("size")) return false;
    if (!ReadVec3(j["center"], out.center) || !ReadVec3(j["size"], out.size)) return false;
    // A flat or inverted box is refused, since these sizes go on to colliders and to the scale of
    // the ground mesh.
    if (out.size.x <= 0 || out.size.y <= 0 || out.size.z <= 0) return false;
    // The colour is optional, and a bad one leaves the default without refusing the box. The first
    // three entries are copied into a new array because ReadVec3 takes no more than three; a
    // fourth is ignored and alpha is set to 1.
    if (auto c = j.find("color"); c != j.end() && c->is_array() && c->size() >= 3) {
        Vector3 rgb;
        if (ReadVec3(json::array({(*c)[0], (*c)[1], (*c)[2]}), rgb)) out.color = {rgb.x, rgb.y, rgb.z, 1};
    }
    if (auto k = j.find("kind"); k != j.end() && k->is_string()) out.kind = k->get<std::string>();
    return true;
}

// Reads an optional value. A missing key or a value of the wrong type gives the fallback, so
// callers need no checks of their own; only the whole-number branch logs what it refused.
template <class T>
T Field(const json& o, const char* key, T fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    // Has to come before the integral branch, because bool is an integral type too.
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->get<bool>() : fallback;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->get<std::string>() : fallback;
    } else if constexpr (std::is_integral_v<T>) {
        // A float where an int is read (3.5, 1e30) would convert with undefined results.
        if (it->is_number_integer()) {
            // The range is tested in the number's own signedness. Read as signed,
            // 18446744073709551615 would become -1 and pass; compared as unsigned it is refused,
            // and so is 3000000000 for a 32-bit int.
            if (it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<T>::max())
                                         : it->get<int64_t>() >= std::numeric_limits<T>::min() &&
                                               it->get<int64_t>() <= std::numeric_limits<T>::max())
                return static_cast<T>(it->template get<int64_t>());
        } else if (it->is_number_float()) {
            double d = it->get<double>();
            // A float is accepted when it is whole and in range: 3.0 gives 3, while 3.5 fails the
            // first test and 1e30 the range.
            if (d == std::floor(d) && d >= std::numeric_limits<T>::min() && d <= std::numeric_limits<T>::max())
                return static_cast<T>(d);
        }
        // An explicit null counts as a missing value and gets the fallback without a warning.
        if (!it->is_null())
            engine::Log::Warning(std::string("[MapFile] \"") + key + "\" should be a whole number, got " + it->dump() +
                                 "; using " + std::to_string(fallback));
        return fallback;
    } else {
        if (it->is_number()) {
            double d = it->get<double>();
            // Checked as a double before narrowing, since a value such as 1e39 does not fit a
            // float.
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) return static_cast<T>(d);
        }
        return fallback;
    }
}

// One placed object; false (with the reason) when it cannot be used.
bool ReadObject(const json& o, ObjectData& out, std::string& why) {
    // The comma expression stores the reason and then yields false, so each refusal is a single
    // statement. The output may be partly filled by then, and the caller drops it.
    if (!o.is_object()) return why = "not an object", false;
    out.templateName = Field<std::string>(o, "template", "");
    const city::KindInfo* kind = city::FindKind(out.templateName);
    if (!kind) return why = "unknown template \"" + out.templateName + "\"", false;
    if (!o.contains("position") || !ReadVec3(o["position"], out.position)) return why = "bad position", false;
    out.rotationY = Field<float>(o, "rotationY", 0.f);
    out.variant = Field<int>(o, "variant", 0);
    auto& f = out.fields;
    // The defaults form a chain, so this line must come first: the size falls back to the kind's
    // minimum, and the bot size and the points fall back to the size. An entry with only a size of
    // 4 gets 4 for all three.
    f.sizeRequired = Field<int>(o, "sizeRequired", kind->minSize);
    f.botSizeRequired = Field<int>(o, "botSizeRequired", f.sizeRequired);
    f.points = Field<int>(o, "points", f.sizeRequired);
    if (f.sizeRequired < 1 || f.sizeRequired > 20) return why = "size out of 1..20", false;
    // Without a type of its own the object takes the kind's type name; both go through the same
    // lookup, which marks an unknown name with a negative number.
    const std::string type = Field<std::string>(o, "objectType", std::string(kind->objectType));
    f.objectType = city::ObjectTypeFromName(type);
    if (f.objectType < 0) return why = "unknown object type \"" + type + "\"", false;
    f.canBeTransparent = Field<bool>(o, "canBeTransparent", kind->canBeTransparent);
    f.pooledObject = Field<bool>(o, "pooledObject", false);
    f.objectTags.clear();
    if (auto t = o.find("objectTags"); t != o.end() && t->is_array())
        for (const auto& tag : *t)
            if (tag.is_string()) f.objectTags.push_back(tag.get<std::string>());
    return true;
}

// Merges the ground, the blocks and the streets into one mesh of flat rectangles. Only the top
// faces are drawn; the thickness of a box just sets how high its top lies.
std::shared_ptr<engine::Mesh> GroundMesh(const MapData& d) {
    std::vector<engine::MergePart> parts;
    auto slab = [&](const BoxData& b, float lift) {
        // The top face at the box's top, lifted a little so layers of paint do not fight.
        Vector3 top = b.center + Vector3(0, b.size.y * 0.5f + lift, 0);
        parts.push_back({engine::Meshes::Plane(1, 1), glm::scale(glm::translate(engine::Matrix4x4(1), top),
                                                                  Vector3(b.size.x, 1, b.size.z)),
                         b.color});
    };
    slab(d.ground, 0);
    // For boxes whose tops are at the same height, blocks end 0.01 above the ground and streets
    // 0.02, so a street shows where it crosses a block.
    for (const auto& b : d.blocks) slab(b, 0.01f);
    for (const auto& s : d.streets) slab(s, 0.02f);
    return engine::Meshes::Merge(parts, "map/" + d.id + "/ground");
}

// A kind that is not listed, including an empty one, gets the last colour.
engine::Color BlockColor(const std::string& kind) {
    if (kind == "park") return {0.35f, 0.62f, 0.3f};
    if (kind == "downtown") return {0.62f, 0.62f, 0.66f};
    if (kind == "commercial") return {0.72f, 0.7f, 0.66f};
    return {0.7f, 0.72f, 0.6f};
}

// A missing layer is logged and replaced by layer 0, so the map still loads, though its objects
// then collide as the default layer does.
int LayerOrDefault(const char* name) {
    const int l = engine::ProjectSettings::NameToLayer(name);
    if (l < 0) engine::Log::Warning(std::string("[MapFile] no layer named \"") + name + "\"; using Default");
    return l < 0 ? 0 : l;
}

}  // namespace

// The source is used in log messages, not to open anything. An empty result means that the text is
// not a JSON object, or that it has no usable ground or no large enough spawn set.
std::optional<MapData> ParseMap(const std::string& text, const std::string& source) {
    // The last argument turns exceptions off; malformed text gives a discarded value, which the
    // next check catches.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error("[MapFile.ParseMap] " + source + " is not a JSON object");
        return std::nullopt;
    }
    MapData d;
    d.id = Field<std::string>(j, "id", "");
    d.extent = Field<float>(j, "extent", 0.f);
    if (!j.contains("ground") || !ReadBox(j["ground"], d.ground)) {
        engine::Log::Error("[MapFile.ParseMap] " + source + " has no usable ground");
        return std::nullopt;
    }
    // A missing or non-positive extent becomes the shorter side of the ground: 208 by 180 gives
    // 180.
    if (d.extent <= 0) d.extent = std::min(d.ground.size.x, d.ground.size.z);
    // A missing list is allowed and leaves the output empty without a warning; a bad entry is
    // skipped and the rest are kept.
    auto boxes = [&](const char* key, std::vector<BoxData>& out) {
        auto it = j.find(key);
        if (it == j.end() || !it->is_array()) return;
        for (const auto& b : *it) {
            BoxData box;
            if (ReadBox(b, box)) out.push_back(box);
            else engine::Log::Warning(std::string("[MapFile.ParseMap] ") + source + ": skipped a bad entry of " + key);
        }
    };
    boxes("streets", d.streets);
    boxes("blocks", d.blocks);
    boxes("walls", d.walls);
    // Colours of blocks and streets are set here, after reading, so a colour given for them in the
    // file has no effect. The ground keeps its own.
    for (auto& b : d.blocks) b.color = BlockColor(b.kind);
    for (auto& s : d.streets) s.color = {0.25f, 0.25f, 0.28f};
    if (!j.contains("fallback") || !ReadBox(j["fallback"], d.fallback)) {
        engine::Log::Warning("[MapFile.ParseMap] " + source + " has no fall-back floor; putting one far below");
        // With an extent of 200 this floor is 800 by 800 and its top lies at -145, wide enough to
        // reach well past the edges of the play area.
        d.fallback = {{0, -150, 0}, {d.extent * 4, 10, d.extent * 4}};
    }
    if (auto s = j.find("spawnSets"); s != j.end() && s->is_array()) {
        for (const auto& set : *s) {
            std::vector<Vector3> points;
            if (set.is_array())
                for (const auto& p : set) {
                    Vector3 v;
                    if (ReadVec3(p, v)) points.push_back(v);
                }
            // Bad points have been dropped before this count, so a set that is long enough in the
            // file can still be refused.
            if (points.size() >= MIN_SPAWN_POINTS) d.spawnSets.push_back(std::move(points));
            else engine::Log::Warning("[MapFile.ParseMap] " + source + ": skipped a spawn set of " +
                                      std::to_string(points.size()) + " points");
        }
    }
    if (d.spawnSets.empty()) {
        engine::Log::Error("[MapFile.ParseMap] " + source + " has no spawn set of " + std::to_string(MIN_SPAWN_POINTS) +
                           " points");
        return std::nullopt;
    }
    if (auto o = j.find("objects"); o != j.end() && o->is_array()) {
        d.objects.reserve(o->size());
        int skipped = 0;
        // One warning covers every skipped object and carries the first reason, so a mistake
        // repeated through a large file does not flood the log.
        std::string firstWhy;
        for (const auto& entry : *o) {
            ObjectData obj;
            std::string why;
            if (ReadObject(entry, obj, why)) {
                d.objects.push_back(std::move(obj));
            } else {
                if (!skipped) firstWhy = why;
                ++skipped;
            }
        }
        if (skipped)
            engine::Log::Warning("[MapFile.ParseMap] " + source + ": skipped " + std::to_string(skipped) +
                                 " objects (first: " + firstWhy + ")");
    }
    // Runs after the other sections, when the rest of the map data is already in place.
    ParseLife(j, d, source);
    return d;
}

std::optional<MapData> LoadMapFile(const std::string& path) {
    auto text = engine::Files::ReadText(path, engine::Files::MAX_DOCUMENT_BYTES);
    if (!text) {
        engine::Log::Error("[MapFile.LoadMapFile] cannot open " + path);
        return std::nullopt;
    }
    return ParseMap(*text, path);
}

// A map made without any file: ground, four walls, the floor below and one ring of spawn points,
// with no streets, blocks or objects.
MapData FallbackMap(const std::string& id) {
    MapData d;
    d.id = id;
    d.extent = 200;
    // 208 is the extent of 200 plus a wall's thickness of 4 on each side, so the ground reaches
    // the outer faces of the walls. Its top is at height 0.
    d.ground = {{0, -0.5f, 0}, {208, 1, 208}, {0.36f, 0.38f, 0.4f}};
    const float half = d.extent * 0.5f, h = 30, t = 4;
    // Each wall's centre lies half its thickness outside the play area: at -102 it covers -104 to
    // -100, so the inner face is exactly on the edge. The extra 2 * t of length closes the
    // corners.
    d.walls = {{{0, h / 2, -half - t / 2}, {d.extent + 2 * t, h, t}},
               {{0, h / 2, half + t / 2}, {d.extent + 2 * t, h, t}},
               {{-half - t / 2, h / 2, 0}, {t, h, d.extent + 2 * t}},
               {{half + t / 2, h / 2, 0}, {t, h, d.extent + 2 * t}}};
    d.fallback = {{0, -150, 0}, {d.extent * 4, 10, d.extent * 4}};
    std::vector<Vector3> ring;
    for (int i = 0; i < 24; ++i) {
        const float a = engine::Mathf::PI * 2 * static_cast<float>(i) / 24.f;
        ring.push_back({std::cos(a) * 70.f, 0, std::sin(a) * 70.f});  // 18 units apart
    }
    d.spawnSets.push_back(ring);
    return d;
}

engine::GameObject* BuildMap(const MapData& d) {
    engine::GameObject* root = engine::GameObject::Create(d.id.empty() ? "Map" : d.id);
    Map* map = root->AddComponent<Map>();
    BuildUpdateManagers(root);

    engine::GameObject* ground = engine::GameObject::Create("Ground", root->transform());
    ground->set_layer(LayerOrDefault("Ground"));
    // Made once and shared by later maps. If the ground shader's material cannot be created, the
    // standard one takes its place for the rest of the program.
    static std::shared_ptr<engine::Material> groundMaterial = [] {
        auto m = engine::Material::Create("Vorl/Ground", engine::Color::white());
        return m ? m : engine::Material::Create("Standard", engine::Color::white());
    }();
    engine::MeshRenderer::Add(ground, GroundMesh(d), groundMaterial);
    // The ground is one static shape, whatever the streets and blocks drawn on it.
    auto* groundBox = ground->AddComponent<engine::BoxCollider>();
    // The ground object stays at the origin because its mesh is already in map coordinates, so the
    // offset goes into the collider's centre. The walls below are moved as objects instead.
    groundBox->set_center(d.ground.center);
    groundBox->set_size(d.ground.size);
    map->groundCombine = ground;

    engine::GameObject* walls = engine::GameObject::Create("InvisibleWalls", root->transform());
    // Looked up once before the loop, so a missing layer gives one warning and not one for each
    // wall.
    const int wallLayer = LayerOrDefault("InvisibleWall");
    for (const auto& w : d.walls) {
        engine::GameObject* wall = engine::GameObject::Create("Wall", walls->transform());
        wall->set_layer(wallLayer);
        wall->transform()->set_localPosition(w.center);
        wall->AddComponent<engine::BoxCollider>()->set_size(w.size);
    }

    // This floor has a collider but no mesh, so it is not seen.
    engine::GameObject* fallback = engine::GameObject::Create("MapFallback", root->transform());
    fallback->transform()->set_localPosition(d.fallback.center);
    fallback->AddComponent<engine::BoxCollider>()->set_size(d.fallback.size);
#ifdef VORL_HAS_MAP_FALLBACK
    // Needs the ground's collider, which is why the ground is built earlier.
    fallback->AddComponent<MapFallback>()->SetGround(groundBox);
#endif

    engine::GameObject* spawns = engine::GameObject::Create("SpawnPoints", root->transform());
    // Sets and points keep the order of the data, so an index into spawnPoints is also an index
    // into spawnSets.
    for (size_t s = 0; s < d.spawnSets.size(); ++s) {
        engine::GameObject* set = engine::GameObject::Create("SpawnSet " + std::to_string(s), spawns->transform());
        auto* sp = set->AddComponent<MapSpawnPoint>();
        for (size_t i = 0; i < d.spawnSets[s].size(); ++i) {
            engine::GameObject* p = engine::GameObject::Create("Spawn " + std::to_string(i), set->transform());
            p->transform()->set_localPosition(d.spawnSets[s][i]);
            sp->points.emplace_back(p->transform());
        }
        map->spawnPoints.emplace_back(sp);
    }

    engine::GameObject* objects = engine::GameObject::Create("Objects", root->transform());
    const city::Theme theme = city::ThemeFromName(d.theme);
    for (const auto& o : d.objects) {
        const city::KindInfo* kind = city::FindKind(o.templateName);
        // ReadObject has already refused unknown templates; this check covers map data that did
        // not come through it.
        if (!kind) continue;
        engine::GameObject* go = city::BuildObject(*kind, o.fields, o.variant, objects->transform(), theme);
        go->transform()->set_localPosition(o.position);
        // Objects turn about the vertical axis only.
        go->transform()->set_localRotation(engine::Quat::Euler(0, o.rotationY, 0));
    }
    // Comes last, when the ground, walls, spawn points and objects already stand under the root.
    BuildLife(root, d);
    return root;
}

// The id serves the log and the fall-back map; a map that loads keeps the id written in its file.
engine::GameObject* BuildMapFromFile(const std::string& path, const std::string& id) {
    if (auto d = LoadMapFile(path)) return BuildMap(*d);
    engine::Log::Error("[MapFile.BuildMapFromFile] " + id + ": playing on a bare fall-back map");
    return BuildMap(FallbackMap(id));
}

}  // namespace content::maps
