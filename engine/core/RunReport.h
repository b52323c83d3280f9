#pragma once
// The JSON report a run writes at exit (--report). Layers add their own sections.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class RunReport {
public:
    using Section = std::function<nlohmann::ordered_json()>;
    static void AddSection(const std::string& name, Section fn);
    static void RemoveSection(const std::string& name);
    // frames, seconds, scenes, log, then every section in the order added.
    static nlohmann::ordered_json Build(int frames, double seconds);
};

}  // namespace engine
