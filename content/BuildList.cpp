/*
 * Collects scenes in a map keyed by build index as SceneEntry objects are constructed, then copies
 * them to the SceneManager on request. It also resolves the data folder: FindContentDir searches
 * but stores nothing, so its result takes effect only when passed to SetContentDir. Until then
 * ContentDir returns the compiled-in path.
 */
#include "content/BuildList.h"

#include <filesystem>
#include <map>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace content {
namespace {
struct Registered {
    std::string name;
    engine::SceneBuilder builder;
};
// Created on first use, because static SceneEntry objects in other source files may be constructed
// before any global here would be.
std::map<int, Registered>& entries() {
    static auto* m = new std::map<int, Registered>();
    return *m;
}
}  // namespace

SceneEntry::SceneEntry(int buildIndex, std::string name, engine::SceneBuilder builder) {
    // A second entry with the same index replaces the first without a warning.
    entries()[buildIndex] = Registered{std::move(name), std::move(builder)};
}

void RegisterBuildList() {
    engine::SceneManager::ClearBuildList();
    for (auto& [i, e] : entries()) engine::SceneManager::RegisterScene(i, e.name, e.builder);
}

namespace {
std::string& chosenDir() {
    static auto* d = new std::string();
    return *d;
}
}  // namespace

bool IsContentDir(const std::string& dir) {
    return !dir.empty() && engine::Files::Exists(engine::Files::Combine(dir, CONTENT_MARKER));
}

std::string FindContentDir(const std::string& executablePath) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::weakly_canonical(executablePath, ec);
    if (!ec && exe.has_parent_path()) {
        const std::filesystem::path bin = exe.parent_path();
        // A copied game keeps content/ beside it; an installed one has it under the prefix.
        for (const auto& dir : {bin / "content", bin.parent_path() / "share" / "vorl" / "content"})
            if (IsContentDir(dir.string())) return dir.string();
    }
    return VORL_CONTENT_DIR;  // the source tree the binary was built from
}

void SetContentDir(const std::string& dir) { chosenDir() = dir; }

std::string ContentDir() { return chosenDir().empty() ? std::string(VORL_CONTENT_DIR) : chosenDir(); }

}  // namespace content
