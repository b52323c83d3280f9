#pragma once
// The project's physics layers (32 named slots), their symmetric collision matrix and the
// tag list, loaded from content/settings/ProjectSettings.json or set from code.
//
// File format:
//   "layers":          names by index, an array (index = position) or {"8": "OnGround", ...};
//                      empty names are unnamed slots
//   "tags":            extra tags beside the built-in ones
//   "collisionMatrix": {"InVorl0": {"Ground": false, ...}, ...} by layer name (or index);
//                      an absent entry collides, an entry sets both directions, and mirror
//                      entries that disagree make the pair not collide
// Faults are logged and skipped; the rest of the file still applies.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

class ProjectSettings {
public:
    static constexpr int LAYER_COUNT = 32;

    // Reads the settings file; on any fault logs a clear line and keeps what it could
    // read (a missing or corrupt file leaves the built-in defaults). False on a fault.
    static bool LoadFromFile(const std::string& path);
    static bool LoadFromJson(const std::string& text, const std::string& sourceName = "project settings");
    // The file under Application::dataPath(), read once on first use of layers or physics.
    static void EnsureLoaded();
    // Built-in layers 0..5, every pair colliding, the built-in tags. Counts as loaded.
    static void ResetToDefaults();

    static const std::string& LayerName(int layer);  // empty for unnamed or out of range
    static void SetLayerName(int layer, const std::string& name);
    static int NameToLayer(const std::string& name);  // -1 when no layer has that name

    // Symmetric: setting (a, b) sets (b, a).
    static bool LayersCollide(int a, int b);
    static void SetLayersCollide(int a, int b, bool collide);
    // Bit i set when `layer` meets layer i.
    static uint32_t CollisionMask(int layer);
    // Increases on every matrix change, so that the physics world can re-filter.
    static uint64_t matrixVersion();

    static const std::vector<std::string>& tags();
    static bool IsTagDefined(const std::string& tag);
    static void AddTag(const std::string& tag);
};

// A set of layers as a bit mask, as the engine's layer masks are.
struct LayerMask {
    int value = 0;
    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }

    static int NameToLayer(const std::string& name) { return ProjectSettings::NameToLayer(name); }
    static std::string LayerToName(int layer) { return ProjectSettings::LayerName(layer); }
    // Unknown names add nothing.
    static int GetMask(std::initializer_list<std::string> names);
    template <class... S>
    static int GetMask(const S&... names) {
        return GetMask({std::string(names)...});
    }
};

}  // namespace engine
