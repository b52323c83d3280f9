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

    // How the store is kept for this run.
    enum class Mode {
        ReadWrite,  // the file on disk is read and written
        ReadOnly,   // the file was read but cannot be written (locked, full, read-only)
        Memory,     // nothing could be read or written: values live for this run only
    };

    // Opens (or reopens) the store at <folder>/playerprefs.sqlite. Only a file that is
    // not a database, or fails its integrity check, is moved aside (to a new
    // "playerprefs.sqlite.corrupt[N]" name) and replaced by an empty store. A store that
    // is locked or cannot be written is retried, then read without writing (or kept in
    // memory), with one error; its file is left as it is.
    static void Open(const std::string& folder);
    static void Close();
    static Mode mode();
    // End-of-frame commit of this frame's changes (called by the frame loop). A failed
    // commit keeps the changes, says so once and is retried a little later.
    static void Flush();
    static std::string filePath();
    // Transactions committed to the file since start (tests count them).
    static int commitCount();

    // Changes made while a Batch lives (Save included) reach the file in one transaction
    // when the outermost Batch ends, so a kill keeps all of them or none.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
    };
};

}  // namespace engine
