#include "content/BuildList.h"

#include <map>

#include "engine/core/Log.h"

namespace content {
namespace {
struct Registered {
    std::string name;
    engine::SceneBuilder builder;
};
std::map<int, Registered>& entries() {
    static auto* m = new std::map<int, Registered>();
    return *m;
}
}  // namespace

SceneEntry::SceneEntry(int buildIndex, std::string name, engine::SceneBuilder builder) {
    entries()[buildIndex] = Registered{std::move(name), std::move(builder)};
}

void RegisterBuildList() {
    engine::SceneManager::ClearBuildList();
    for (auto& [i, e] : entries()) engine::SceneManager::RegisterScene(i, e.name, e.builder);
}

std::string ContentDir() { return VORL_CONTENT_DIR; }

}  // namespace content
