/*
 * Keeps named callbacks and runs them when the report is built, so each section shows the values
 * at that moment.
 */
#include "engine/core/RunReport.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
std::vector<std::pair<std::string, RunReport::Section>>& sections() {
    // Allocated once and not deleted, so the list stays usable while other statics are destroyed.
    static auto* s = new std::vector<std::pair<std::string, RunReport::Section>>();
    return *s;
}
}  // namespace

void RunReport::AddSection(const std::string& name, Section fn) {
    // Replacing a section also moves it to the end of the order.
    RemoveSection(name);
    sections().emplace_back(name, std::move(fn));
}
void RunReport::RemoveSection(const std::string& name) {
    std::erase_if(sections(), [&](auto& p) { return p.first == name; });
}

nlohmann::ordered_json RunReport::Build(int frames, double seconds) {
    nlohmann::ordered_json j;
    j["frames"] = frames;
    j["seconds"] = seconds;
    j["scenes"] = SceneManager::loadHistory();
    j["log"] = {{"warnings", Log::count(LogLevel::Warning)}, {"errors", Log::count(LogLevel::Error)}};
    for (auto& [name, fn] : sections()) j[name] = fn();
    return j;
}

}  // namespace engine
