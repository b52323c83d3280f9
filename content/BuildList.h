#pragma once
// The scene build list. Each scene file registers itself with a static SceneEntry:
//   static content::SceneEntry entry(1, "Home", BuildHome);
// Build indices: 0 boot, 1 home, 2.. mode scenes, 10.. map scenes, 40.. other
// screens, 90.. test scenes.
#include <string>

#include "engine/core/Scene.h"

namespace content {

struct SceneEntry {
    SceneEntry(int buildIndex, std::string name, engine::SceneBuilder builder);
};

// Puts every registered scene into the engine's build list.
void RegisterBuildList();

// Folder of the shipped data (maps, tables, settings): the one set by SetContentDir,
// else the source tree's.
std::string ContentDir();
void SetContentDir(const std::string& dir);
// A file every content folder has.
constexpr const char* CONTENT_MARKER = "data/modes.json";
bool IsContentDir(const std::string& dir);
// content/ beside the binary, then <prefix>/share/vorl/content, then the source tree's.
std::string FindContentDir(const std::string& executablePath);

}  // namespace content
