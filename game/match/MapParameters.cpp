/*
 * Reads map records from a JSON array file in file order; a bad file gives an empty list, and a
 * bad entry is logged and skipped.
 */
#include "game/match/MapParameters.h"

#include "engine/core/Log.h"
#include "game/match/RecordFiles.h"

using namespace RecordFiles;

std::vector<std::shared_ptr<MapParameters>> MapParameters::LoadList(const std::string& path, const SpriteLoader& sprites) {
    std::vector<std::shared_ptr<MapParameters>> out;
    auto j = ReadArray(path, "MapParameters");
    if (!j) return out;
    for (auto& e : *j) {
        if (!e.is_object() || Str(e, "id").empty()) {
            engine::Log::Warning("[MapParameters.LoadList] skipped an entry without an id in " + path);
            continue;
        }
        auto m = std::make_shared<MapParameters>();
        m->id = Str(e, "id");
        // The sprite stays null when no loader is given or the entry names none; the record is
        // kept either way.
        if (sprites && !Str(e, "loadingSprite").empty()) m->loadingSprite = sprites(Str(e, "loadingSprite"));
        m->gameScene = Str(e, "gameScene");
        out.push_back(std::move(m));
    }
    return out;
}
