#pragma once
// Reading the shipped record lists (JSON arrays of objects) and their fields, with the
// fall-backs every record file shares: a missing or mistyped field reads as empty.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"

namespace RecordFiles {

// The file's array, or nothing (logged as "[<what>.LoadList] ...") when it cannot be read or is no array.
std::optional<nlohmann::json> ReadArray(const std::string& path, const char* what);
std::string Str(const nlohmann::json& e, const char* key);
bool Bool(const nlohmann::json& e, const char* key);
// A colour from an array of 3 or 4 numbers; white when absent.
engine::Color ColorOf(const nlohmann::json& e, const char* key);

}  // namespace RecordFiles
