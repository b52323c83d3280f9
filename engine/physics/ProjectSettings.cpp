/*
 * Keeps one process-wide table of layer names, collision bit masks and tags, filled from built-in
 * defaults and then from a JSON settings file. Lookups of layers and tags go through EnsureLoaded,
 * so the first one triggers the load and later ones read the table directly. LoadFromFile reads
 * the text and hands it to LoadFromJson, which takes layer names first, because the matrix may
 * refer to them, then the matrix, then the tags. Masks are symmetric, with one row of bits per
 * layer, and a version counter rises when they are replaced or edited, so users can notice by
 * comparing numbers.
 */
#include "engine/physics/ProjectSettings.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

struct State {
    std::array<std::string, ProjectSettings::LAYER_COUNT> names;
    std::array<uint32_t, ProjectSettings::LAYER_COUNT> masks{};
    std::vector<std::string> tags;
    uint64_t matrixVersion = 1;
    bool loaded = false;
};
State& S() {
    // Allocated on first call and never deleted, so the table stays usable while other static
    // objects are being destroyed at exit.
    static State* s = new State();
    return *s;
}

const std::vector<std::string> BUILTIN_TAGS = {"Untagged", "Respawn", "Finish", "EditorOnly",
                                               "MainCamera", "Player", "GameController"};

void Defaults(State& s) {
    s.names = {};
    s.names[0] = "Default";
    s.names[1] = "TransparentFX";
    s.names[2] = "Ignore Raycast";
    s.names[4] = "Water";
    s.names[5] = "UI";
    s.masks.fill(0xFFFFFFFFu);
    s.tags = BUILTIN_TAGS;
    ++s.matrixVersion;
}

bool ValidLayer(int l) { return l >= 0 && l < ProjectSettings::LAYER_COUNT; }

// Writes both directions, so either layer's mask answers for the pair: for 4 and 8 it changes bit
// 8 of masks[4] and bit 4 of masks[8]. Both indices must already be in 0..31. It leaves
// matrixVersion alone; the caller raises it.
void SetPair(State& s, int a, int b, bool on) {
    if (on) {
        s.masks[a] |= 1u << b;
        s.masks[b] |= 1u << a;
    } else {
        s.masks[a] &= ~(1u << b);
        s.masks[b] &= ~(1u << a);
    }
}

// Layer reference in the matrix: a layer name, or an index written as a number or a string of digits.
int ResolveLayer(const State& s, const std::string& key) {
    // Digits are read as an index before names are tried, so a layer named "8" cannot be reached
    // by that name here. The empty test matters because all_of is true for an empty string, which
    // std::stoi would reject by throwing.
    if (!key.empty() && std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // Two digits cover 0..31 and keep std::stoi far from overflow: "08" gives 8, "32" fails
        // the range check, "008" is refused here.
        if (key.size() > 2) return -1;
        int i = std::stoi(key);
        return ValidLayer(i) ? i : -1;
    }
    for (int i = 0; i < ProjectSettings::LAYER_COUNT; ++i)
        if (!key.empty() && s.names[i] == key) return i;
    return -1;
}

}  // namespace

void ProjectSettings::ResetToDefaults() {
    State& s = S();
    Defaults(s);
    s.loaded = true;
}

void ProjectSettings::EnsureLoaded() {
    State& s = S();
    if (s.loaded) return;
    Defaults(s);
    // Set before the file is looked at, so a missing file is reported once and not searched for
    // again on every lookup.
    s.loaded = true;
    std::string path = (std::filesystem::path(Application::dataPath()) / "settings" / "ProjectSettings.json").string();
    // With an error code exists() does not throw; a path that cannot be examined counts as not
    // found.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        Log::Warning("Project settings not found at " + path + "; using the built-in layers");
        return;
    }
    LoadFromFile(path);
}

bool ProjectSettings::LoadFromFile(const std::string& path) {
    auto text = Files::ReadText(path, Files::MAX_SETTINGS_BYTES);
    if (!text) {
        Log::Error("Could not read project settings " + path + "; keeping the current layers");
        S().loaded = true;
        return false;
    }
    return LoadFromJson(*text, path);
}

bool ProjectSettings::LoadFromJson(const std::string& text, const std::string& source) {
    using nlohmann::json;
    State& s = S();
    // AddTag below goes through EnsureLoaded; without this flag it would start loading the
    // project's own file in the middle of this one.
    s.loaded = true;
    // With exceptions turned off, malformed text yields a discarded value, tested next, instead of
    // throwing.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error("Project settings " + source + " are not a JSON object; keeping the current layers");
        return false;
    }
    bool ok = true;
    // Records a fault without stopping: parsing goes on and only the final result turns false.
    auto fault = [&](const std::string& what) {
        Log::Error("Project settings " + source + ": " + what);
        ok = false;
    };

    // Layers: an array by index, or an object from index to name.
    std::array<std::string, LAYER_COUNT> names = s.names;
    if (doc.contains("layers")) {
        const json& layers = doc["layers"];
        auto take = [&](int index, const json& v) {
            if (!ValidLayer(index)) return fault("layer index " + std::to_string(index) + " is outside 0..31, ignored");
            if (!v.is_string()) return fault("layer " + std::to_string(index) + " is not a text, ignored");
            names[index] = v.get<std::string>();
        };
        if (layers.is_array()) {
            // A list in the file replaces all the names, so slots it does not mention become
            // unnamed, even built-in ones.
            names = {};
            for (size_t i = 0; i < layers.size(); ++i) take(static_cast<int>(i), layers[i]);
        } else if (layers.is_object()) {
            names = {};
            for (auto it = layers.begin(); it != layers.end(); ++it) {
                // The blank State has no names to match, so only digit keys resolve: "8" gives 8,
                // "OnGround" gives -1.
                int index = ResolveLayer(State{}, it.key());
                if (index < 0) {
                    fault("layer key \"" + it.key() + "\" is not an index 0..31, ignored");
                    continue;
                }
                take(index, it.value());
            }
        } else {
            fault("\"layers\" is neither an array nor an object, ignored");
        }
        for (int i = 0; i < LAYER_COUNT; ++i)
            for (int j = 0; j < i; ++j)
                if (!names[i].empty() && names[i] == names[j])
                    fault("layer name \"" + names[i] + "\" is used by layers " + std::to_string(j) + " and " +
                          std::to_string(i) + "; the name finds layer " + std::to_string(j));
    }
    s.names = names;

    // Matrix: {"A": {"B": false}}; an absent entry collides. Entries are symmetric.
    std::array<uint32_t, LAYER_COUNT> masks;
    // Starts from every pair colliding, not from the current masks, so a load discards earlier
    // SetLayersCollide changes even when the file has no matrix.
    masks.fill(0xFFFFFFFFu);
    std::array<std::array<int, LAYER_COUNT>, LAYER_COUNT> seen{};  // 0 unset, 1 collides, 2 ignores
    if (doc.contains("collisionMatrix")) {
        const json& m = doc["collisionMatrix"];
        if (!m.is_object()) {
            fault("\"collisionMatrix\" is not an object, every pair collides");
        } else {
            // Rows are resolved against the names just read, and edits gather in this copy until
            // the whole matrix has been walked.
            State tmp;
            tmp.names = names;
            tmp.masks = masks;
            for (auto row = m.begin(); row != m.end(); ++row) {
                int a = ResolveLayer(tmp, row.key());
                if (a < 0) {
                    fault("collision matrix names an unknown layer \"" + row.key() + "\", ignored");
                    continue;
                }
                if (!row.value().is_object()) {
                    fault("collision matrix row \"" + row.key() + "\" is not an object, ignored");
                    continue;
                }
                for (auto cell = row.value().begin(); cell != row.value().end(); ++cell) {
                    int b = ResolveLayer(tmp, cell.key());
                    if (b < 0) {
                        fault("collision matrix names an unknown layer \"" + cell.key() + "\", ignored");
                        continue;
                    }
                    if (!cell.value().is_boolean()) {
                        fault("collision matrix entry " + row.key() + "/" + cell.key() + " is not true or false, ignored");
                        continue;
                    }
                    int v = cell.value().get<bool>() ? 1 : 2;
                    // Ordering the indices gives a pair and its mirror the same cell: 4/8 and 8/4
                    // both use seen[4][8].
                    int& prev = seen[std::min(a, b)][std::max(a, b)];
                    if (prev != 0 && prev != v) {
                        fault("collision matrix entries " + row.key() + "/" + cell.key() +
                              " disagree with their mirror; the pair does not collide");
                        // Not colliding wins in either order. If 4/8 is true and 8/4 false, the
                        // cell goes from 1 to 2 and the bits are cleared; any later true for that
                        // pair disagrees again and stays 2.
                        v = 2;
                    }
                    prev = v;
                    SetPair(tmp, a, b, v == 1);
                }
            }
            masks = tmp.masks;
        }
    }
    s.masks = masks;
    ++s.matrixVersion;

    // Without a "tags" entry the current list stays as it is; with one, the list restarts from the
    // built-in tags.
    if (doc.contains("tags")) {
        const json& t = doc["tags"];
        if (!t.is_array()) {
            fault("\"tags\" is not an array, keeping the built-in tags");
            s.tags = BUILTIN_TAGS;
        } else {
            s.tags = BUILTIN_TAGS;
            for (const json& v : t) {
                if (!v.is_string() || v.get<std::string>().empty()) {
                    fault("a tag is not a non-empty text, ignored");
                    continue;
                }
                AddTag(v.get<std::string>());
            }
        }
    }
    return ok;
}

const std::string& ProjectSettings::LayerName(int layer) {
    EnsureLoaded();
    static const std::string empty;
    return ValidLayer(layer) ? S().names[layer] : empty;
}

void ProjectSettings::SetLayerName(int layer, const std::string& name) {
    EnsureLoaded();
    if (!ValidLayer(layer)) {
        Log::Error("Layer index must be in 0..31, got " + std::to_string(layer));
        return;
    }
    S().names[layer] = name;
}

int ProjectSettings::NameToLayer(const std::string& name) {
    EnsureLoaded();
    // Unnamed slots hold empty strings, so an empty name would otherwise find the first of them.
    if (name.empty()) return -1;
    const State& s = S();
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (s.names[i] == name) return i;
    return -1;
}

bool ProjectSettings::LayersCollide(int a, int b) {
    EnsureLoaded();
    // Also keeps the shift below in range, since shifting a 32-bit value by 32 or more is
    // undefined.
    if (!ValidLayer(a) || !ValidLayer(b)) return false;
    return (S().masks[a] >> b) & 1u;
}

void ProjectSettings::SetLayersCollide(int a, int b, bool collide) {
    EnsureLoaded();
    if (!ValidLayer(a) || !ValidLayer(b)) {
        Log::Error("Layer indices must be in 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    // Setting a pair to what it already is leaves the version unchanged, so nobody re-filters for
    // nothing.
    if (LayersCollide(a, b) == collide) return;
    SetPair(S(), a, b, collide);
    ++S().matrixVersion;
}

uint32_t ProjectSettings::CollisionMask(int layer) {
    EnsureLoaded();
    return ValidLayer(layer) ? S().masks[layer] : 0u;
}

// Does not trigger loading. It reads 1 before the first load; EnsureLoaded makes it 2 with the
// defaults and 3 once a valid file is applied.
uint64_t ProjectSettings::matrixVersion() { return S().matrixVersion; }

const std::vector<std::string>& ProjectSettings::tags() {
    EnsureLoaded();
    return S().tags;
}
bool ProjectSettings::IsTagDefined(const std::string& tag) {
    const auto& t = tags();
    return std::find(t.begin(), t.end(), tag) != t.end();
}
void ProjectSettings::AddTag(const std::string& tag) {
    if (tag.empty() || IsTagDefined(tag)) return;
    // May reallocate the list, so iterators and element references taken from tags() do not
    // survive a new tag.
    S().tags.push_back(tag);
}

// With the built-in names, "Default" and "Water" give 1 | 16 = 17. Layer 31 sets the sign bit, so
// a mask holding it is a negative int; test bits rather than comparing with zero.
int LayerMask::GetMask(std::initializer_list<std::string> names) {
    uint32_t m = 0;
    for (const auto& n : names) {
        int l = ProjectSettings::NameToLayer(n);
        if (l >= 0) m |= 1u << l;
    }
    return static_cast<int>(m);
}

}  // namespace engine
