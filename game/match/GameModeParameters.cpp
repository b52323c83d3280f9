/*
 * Turns a JSON array file into mode records, in file order, reading each field through the
 * RecordFiles helpers. A file that cannot be read or is no array gives an empty list, while a bad
 * entry costs only itself.
 */
#include "game/match/GameModeParameters.h"

#include "engine/core/Log.h"
#include "game/match/RecordFiles.h"

using namespace RecordFiles;

std::vector<std::shared_ptr<GameModeParameters>> GameModeParameters::LoadList(const std::string& path,
                                                                            const SpriteLoader& sprites) {
    std::vector<std::shared_ptr<GameModeParameters>> out;
    auto j = ReadArray(path, "GameModeParameters");
    if (!j) return out;
    for (auto& e : *j) {
        // Str gives "" for an id that is missing or not a string, so those entries are dropped
        // just like one with an empty id.
        if (!e.is_object() || Str(e, "id").empty()) {
            engine::Log::Warning("[GameModeParameters.LoadList] skipped an entry without an id in " + path);
            continue;
        }
        auto m = std::make_shared<GameModeParameters>();
        m->id = Str(e, "id");
        // Without a loader or an icon name the icon stays null and the record is still kept.
        if (sprites && !Str(e, "icon").empty()) m->icon = sprites(Str(e, "icon"));
        m->color = ColorOf(e, "color");
        m->hasBestScore = Bool(e, "hasBestScore");
        m->scoreFormat = Str(e, "scoreFormat");
        m->showInPopup = Bool(e, "showInPopup");
        m->title = Str(e, "title");
        m->description = Str(e, "description");
        m->loadingTitle = Str(e, "loadingTitle");
        m->loadingDescription = Str(e, "loadingDescription");
        m->gameScene = Str(e, "gameScene");
        out.push_back(std::move(m));
    }
    return out;
}
