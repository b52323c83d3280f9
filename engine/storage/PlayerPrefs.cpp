#include "engine/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <map>
#include <set>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    sqlite3* db = nullptr;
    std::string path;
    bool opened = false;
    std::map<std::string, Value> values;
    std::set<std::string> dirty;  // keys to write or delete at the next flush
    bool clearAll = false;
};
Store& S() {
    static Store* s = new Store();
    return *s;
}

bool Exec(sqlite3* db, const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        Log::Error(std::string("[PlayerPrefs] ") + (err ? err : "sqlite error"));
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool LoadAll(Store& s) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT key, type, ival, fval, sval FROM prefs", -1, &st, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        int type = sqlite3_column_int(st, 1);
        if (type == 0) s.values[key] = sqlite3_column_int(st, 2);
        else if (type == 1) s.values[key] = static_cast<float>(sqlite3_column_double(st, 3));
        else {
            const unsigned char* t = sqlite3_column_text(st, 4);
            s.values[key] = std::string(t ? reinterpret_cast<const char*>(t) : "");
        }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

bool TryOpen(Store& s) {
    if (sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        return false;
    sqlite3_busy_timeout(s.db, 2000);
    if (!Exec(s.db, "PRAGMA journal_mode=WAL;") || !Exec(s.db, "PRAGMA synchronous=FULL;")) return false;
    if (!Exec(s.db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
                    "ival INTEGER, fval REAL, sval TEXT)"))
        return false;
    return LoadAll(s);
}

void EnsureOpen() {
    Store& s = S();
    if (s.opened) return;
    PlayerPrefs::Open(Application::persistentDataPath());
}

void Touch(const std::string& key) { S().dirty.insert(key); }

}  // namespace

void PlayerPrefs::Open(const std::string& folder) {
    Close();
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        FrameLoop::AddHook(FramePhase::EndOfFrame, [] { PlayerPrefs::Flush(); });
    }
    Store& s = S();
    s.opened = true;
    Files::MakeDirectories(folder);
    s.path = Files::Combine(folder, "playerprefs.sqlite");
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    if (TryOpen(s)) return;
    // Unreadable store: keep it aside for inspection and start afresh.
    Log::Error("[PlayerPrefs] the preferences file " + s.path + " is unreadable; starting with empty preferences");
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
    s.values.clear();
    std::rename(s.path.c_str(), (s.path + ".corrupt").c_str());
    Files::Delete(s.path + "-wal");
    Files::Delete(s.path + "-shm");
    if (!TryOpen(s)) {
        Log::Error("[PlayerPrefs] cannot create " + s.path + "; preferences stay in memory for this run");
        if (s.db) sqlite3_close(s.db);
        s.db = nullptr;
    }
}

void PlayerPrefs::Close() {
    Store& s = S();
    if (s.db) {
        Flush();
        sqlite3_close(s.db);
    }
    s.db = nullptr;
    s.opened = false;
}

std::string PlayerPrefs::filePath() {
    EnsureOpen();
    return S().path;
}

void PlayerPrefs::SetInt(const std::string& k, int v) {
    EnsureOpen();
    S().values[k] = v;
    Touch(k);
}
int PlayerPrefs::GetInt(const std::string& k, int d) {
    EnsureOpen();
    auto it = S().values.find(k);
    if (it == S().values.end()) return d;
    if (auto* p = std::get_if<int>(&it->second)) return *p;
    return d;
}
void PlayerPrefs::SetFloat(const std::string& k, float v) {
    EnsureOpen();
    S().values[k] = v;
    Touch(k);
}
float PlayerPrefs::GetFloat(const std::string& k, float d) {
    EnsureOpen();
    auto it = S().values.find(k);
    if (it == S().values.end()) return d;
    if (auto* p = std::get_if<float>(&it->second)) return *p;
    return d;
}
void PlayerPrefs::SetString(const std::string& k, const std::string& v) {
    EnsureOpen();
    S().values[k] = v;
    Touch(k);
}
std::string PlayerPrefs::GetString(const std::string& k, const std::string& d) {
    EnsureOpen();
    auto it = S().values.find(k);
    if (it == S().values.end()) return d;
    if (auto* p = std::get_if<std::string>(&it->second)) return *p;
    return d;
}
bool PlayerPrefs::HasKey(const std::string& k) {
    EnsureOpen();
    return S().values.count(k) > 0;
}
void PlayerPrefs::DeleteKey(const std::string& k) {
    EnsureOpen();
    S().values.erase(k);
    Touch(k);
}
void PlayerPrefs::DeleteAll() {
    EnsureOpen();
    Store& s = S();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = true;
}
void PlayerPrefs::Save() { Flush(); }

void PlayerPrefs::Flush() {
    Store& s = S();
    if (!s.db || (s.dirty.empty() && !s.clearAll)) return;
    Exec(s.db, "BEGIN IMMEDIATE");
    if (s.clearAll) Exec(s.db, "DELETE FROM prefs");
    sqlite3_stmt* up = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs (key, type, ival, fval, sval) VALUES (?, ?, ?, ?, ?)", -1,
                       &up, nullptr);
    sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr);
    for (const std::string& k : s.dirty) {
        auto it = s.values.find(k);
        if (it == s.values.end()) {
            sqlite3_bind_text(del, 1, k.c_str(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            sqlite3_step(del);
            sqlite3_reset(del);
            continue;
        }
        sqlite3_bind_text(up, 1, k.c_str(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_null(up, 3);
        sqlite3_bind_null(up, 4);
        sqlite3_bind_null(up, 5);
        if (auto* i = std::get_if<int>(&it->second)) {
            sqlite3_bind_int(up, 2, 0);
            sqlite3_bind_int(up, 3, *i);
        } else if (auto* f = std::get_if<float>(&it->second)) {
            sqlite3_bind_int(up, 2, 1);
            sqlite3_bind_double(up, 4, *f);
        } else {
            const std::string& t = std::get<std::string>(it->second);
            sqlite3_bind_int(up, 2, 2);
            sqlite3_bind_text(up, 5, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        }
        if (sqlite3_step(up) != SQLITE_DONE) Log::Error(std::string("[PlayerPrefs] ") + sqlite3_errmsg(s.db));
        sqlite3_reset(up);
    }
    sqlite3_finalize(up);
    sqlite3_finalize(del);
    if (Exec(s.db, "COMMIT")) {
        s.dirty.clear();
        s.clearAll = false;
    } else {
        Exec(s.db, "ROLLBACK");
    }
}

}  // namespace engine
