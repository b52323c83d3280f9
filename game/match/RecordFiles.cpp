#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/match/GameModeParameters.h"
#include "game/match/MapParameters.h"

namespace {
std::optional<nlohmann::json> ReadArray(const std::string& path, const char* what) {
    auto text = engine::Files::ReadText(path);
    if (!text) {
        engine::Log::Error(std::string("[") + what + ".LoadList] cannot read " + path);
        return std::nullopt;
    }
    auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_array()) {
        engine::Log::Error(std::string("[") + what + ".LoadList] " + path + " is not a JSON array");
        return std::nullopt;
    }
    return j;
}
std::string Str(const nlohmann::json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_string() ? it->get<std::string>() : std::string();
}
bool Bool(const nlohmann::json& e, const char* key) {
    auto it = e.find(key);
    return it != e.end() && it->is_boolean() && it->get<bool>();
}
engine::Color ColorOf(const nlohmann::json& e, const char* key) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_array() || it->size() < 3) return engine::Color::white();
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < 4 && i < it->size(); ++i)
        if ((*it)[i].is_number()) c[i] = (*it)[i].get<float>();
    return {c[0], c[1], c[2], c[3]};
}
}  // namespace

std::vector<std::shared_ptr<GameModeParameters>> GameModeParameters::LoadList(const std::string& path,
                                                                            const SpriteLoader& sprites) {
    std::vector<std::shared_ptr<GameModeParameters>> out;
    auto j = ReadArray(path, "GameModeParameters");
    if (!j) return out;
    for (auto& e : *j) {
        if (!e.is_object() || Str(e, "id").empty()) {
            engine::Log::Warning("[GameModeParameters.LoadList] skipped an entry without an id in " + path);
            continue;
        }
        auto m = std::make_shared<GameModeParameters>();
        m->id = Str(e, "id");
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
        if (sprites && !Str(e, "loadingSprite").empty()) m->loadingSprite = sprites(Str(e, "loadingSprite"));
        m->gameScene = Str(e, "gameScene");
        out.push_back(std::move(m));
    }
    return out;
}
