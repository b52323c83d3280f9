#pragma once
#include <string>

namespace engine {

// Key-value player preferences in an SQLite file in the persistent data folder.
// Changes are held in memory and committed in one transaction at the end of the
// frame in which they were made; Save commits at once.
class PlayerPrefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();

    // Opens (or reopens) the store at <folder>/playerprefs.sqlite. A corrupt file is
    // reported, kept aside as .corrupt, and replaced by an empty store.
    static void Open(const std::string& folder);
    static void Close();
    // End-of-frame commit of this frame's changes (called by the frame loop).
    static void Flush();
    static std::string filePath();
};

}  // namespace engine
