#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::Files {

// Caps of whole-file reads, by kind of file. A larger file is refused (logged), so a
// wrong path (a device, a huge log) never exhausts memory.
constexpr size_t MAX_SETTINGS_BYTES = 4u << 20;   // settings, scripts, tables, saved values
constexpr size_t MAX_DOCUMENT_BYTES = 32u << 20;  // maps, localisation tables
constexpr size_t MAX_ASSET_BYTES = 64u << 20;     // images, fonts
constexpr size_t DEFAULT_MAX_READ = MAX_ASSET_BYTES;

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// The whole file, or nothing (logged when it is over `maxBytes`).
std::optional<std::string> ReadText(const std::string& path, size_t maxBytes = DEFAULT_MAX_READ);
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path, size_t maxBytes = DEFAULT_MAX_READ);
// Writes to a temporary file in the same folder, syncs it, renames it over the target
// and syncs the folder, so a crash leaves either the old or the new file, never a torn one.
// A failure is logged, or given in `error` (not logged) when the caller asks for it.
bool WriteAtomic(const std::string& path, const void* data, size_t size, std::string* error = nullptr);
bool WriteText(const std::string& path, const std::string& text);
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);
// Temporary files of atomic writes cut short by a kill ("<name>.tmp<pid>"); removes
// them from `folder` and returns how many. Call only while no other process writes there.
int RemoveStaleTemporaries(const std::string& folder);
bool IsTemporaryName(const std::string& fileName);
bool MakeDirectories(const std::string& path);
bool Delete(const std::string& path);
// Deletes a folder and its contents, only when it lies inside `root`.
bool DeleteRecursive(const std::string& path, const std::string& root);
std::vector<std::string> List(const std::string& folder);  // file names, sorted
std::string Combine(const std::string& a, const std::string& b);

// Test seam: the next atomic writes fail as on a full disk (0 = none).
void FailWritesForTest(int count);

}  // namespace engine::Files
