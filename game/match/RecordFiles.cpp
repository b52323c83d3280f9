/*
 * Reads a JSON file that must hold an array, and picks typed fields out of its entries. File
 * errors are logged and returned as nothing, while field errors quietly become a default, so
 * callers need no exception handling.
 */
#include "game/match/RecordFiles.h"

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace RecordFiles {

std::optional<nlohmann::json> ReadArray(const std::string& path, const char* what) {
    auto text = engine::Files::ReadText(path, engine::Files::MAX_SETTINGS_BYTES);
    if (!text) {
        engine::Log::Error(std::string("[") + what + ".LoadList] cannot read " + path);
        return std::nullopt;
    }
    // The last argument turns parse exceptions off: a syntax error comes back as a discarded
    // value, caught by the next test.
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
    // Starting from opaque white, a channel that is absent or not a number keeps 1: [0.5, "x", 0]
    // gives (0.5, 1, 0, 1).
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < 4 && i < it->size(); ++i)
        if ((*it)[i].is_number()) c[i] = (*it)[i].get<float>();
    return {c[0], c[1], c[2], c[3]};
}

}  // namespace RecordFiles
