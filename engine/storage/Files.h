#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::Files {

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
std::optional<std::string> ReadText(const std::string& path);
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
// Writes to a temporary file in the same folder, syncs it and renames it over the
// target, so a crash leaves either the old or the new file, never a torn one.
bool WriteAtomic(const std::string& path, const void* data, size_t size);
bool WriteText(const std::string& path, const std::string& text);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool MakeDirectories(const std::string& path);
bool Delete(const std::string& path);
// Deletes a folder and its contents, only when it lies inside `root`.
bool DeleteRecursive(const std::string& path, const std::string& root);
std::vector<std::string> List(const std::string& folder);  // file names, sorted
std::string Combine(const std::string& a, const std::string& b);

}  // namespace engine::Files
