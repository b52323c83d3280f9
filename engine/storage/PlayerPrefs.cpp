/*
 * Keeps typed key-value preferences in memory and saves changes to an SQLite file in batches.
 * Accessors open the store on first use and work on the map in Store; setters and DeleteKey also
 * note the key as dirty, and Flush writes the noted keys in one transaction. Flush is called by an
 * end-of-frame hook, Save, Close and the end of the outermost Batch. Open settles how the run
 * proceeds: reading and writing, reading an unwritable file once, or memory alone. Reads are
 * answered from the map, so they work in each mode.
 */
#include "engine/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <limits>
#include <map>
#include <thread>
#include <set>
#include <variant>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
using Clock = std::chrono::steady_clock;

// `values` holds the current state and `dirty` just names keys: a dirty key that has no value
// stands for a row to delete.
struct Store {
    sqlite3* db = nullptr;
    std::string path;
    // Set by Open whatever its outcome, so a store that could not be opened is not tried again at
    // each access.
    bool opened = false;
    PlayerPrefs::Mode mode = PlayerPrefs::Mode::Memory;
    std::map<std::string, Value> values;
    std::set<std::string> dirty;  // keys to write or delete at the next flush
    // Asks the next flush to empty the table before it writes the dirty keys.
    bool clearAll = false;
    int batchDepth = 0;
    int commits = 0;
    bool writeFailing = false;  // a commit failed and has not succeeded since (said once)
    Clock::time_point retryAt{};
};
Store& S() {
    static Store* s = new Store();
    return *s;
}

// A failed commit is retried after this long, not every frame.
constexpr auto RETRY_DELAY = std::chrono::seconds(2);
// Attempts to open a locked store before giving up on writing it.
constexpr int OPEN_ATTEMPTS = 3;

enum class OpenResult { Ok, NotADatabase, Busy, CannotWrite };

OpenResult Classify(int rc) {
    // Extended SQLite codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517,
    // and 517 & 0xff is 5, SQLITE_BUSY.
    switch (rc & 0xff) {
        case SQLITE_OK: return OpenResult::Ok;
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: return OpenResult::NotADatabase;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return OpenResult::Busy;
        default: return OpenResult::CannotWrite;  // full, read-only, I/O error, cannot open
    }
}

// `quiet` is for callers that classify or report the failure themselves.
int Exec(sqlite3* db, const char* sql, bool quiet = false) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK && !quiet) Log::Error(std::string("[PlayerPrefs] ") + (err ? err : "sqlite error"));
    sqlite3_free(err);
    return rc;
}

// Also needed after a failed open, because SQLite usually hands out a connection even then.
void CloseDb(Store& s) {
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

// Rows the game did not write (a NULL key, an unknown type, a missing or too wide value)
// are skipped with a log line.
int LoadAll(Store& s) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(s.db, "SELECT key, type, ival, fval, sval FROM prefs", -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    int skipped = 0;
    std::string firstWhy;
    auto skip = [&](const std::string& why) {
        // Counts each bad row but keeps the first reason, so a damaged table gives one log line.
        if (!skipped++) firstWhy = why;
    };
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st, 0);
        if (!k || sqlite3_column_type(st, 0) == SQLITE_NULL) {
            skip("a row without a key");
            continue;
        }
        // The byte count is asked for after the text, as SQLite requires, and keeps keys with
        // embedded zero bytes whole.
        std::string key(reinterpret_cast<const char*>(k), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        // The type selects the value column: 0 for ival, 1 for fval, 2 for sval. A type not stored
        // as an integer becomes -1 and ends in the unknown branch.
        const int type = sqlite3_column_type(st, 1) == SQLITE_INTEGER ? sqlite3_column_int(st, 1) : -1;
        if (type == 0) {
            if (sqlite3_column_type(st, 2) != SQLITE_INTEGER) {
                skip("\"" + key + "\" has no integer value");
                continue;
            }
            // Read as 64 bits to test the range, as sqlite3_column_int would cut the value down
            // silently: 4294967297 would come back as 1.
            sqlite3_int64 v = sqlite3_column_int64(st, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
                skip("\"" + key + "\" is wider than 32 bits");
                continue;
            }
            s.values[key] = static_cast<int>(v);
        } else if (type == 1) {
            int ct = sqlite3_column_type(st, 3);
            if (ct != SQLITE_FLOAT && ct != SQLITE_INTEGER) {
                skip("\"" + key + "\" has no number value");
                continue;
            }
            s.values[key] = static_cast<float>(sqlite3_column_double(st, 3));
        } else if (type == 2) {
            const unsigned char* t = sqlite3_column_text(st, 4);
            if (!t) {
                skip("\"" + key + "\" has no text value");
                continue;
            }
            s.values[key] = std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(st, 4)));
        } else {
            skip("\"" + key + "\" has an unknown type");
        }
    }
    sqlite3_finalize(st);
    if (skipped)
        Log::Warning("[PlayerPrefs] skipped " + std::to_string(skipped) + " row(s) the game did not write in " + s.path +
                     " (first: " + firstWhy + ")");
    // The loop also stops on a read error; the rows read until then are still in `values`, and it
    // is up to the caller to drop them.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// quick_check returns the single row "ok" for a sound file and descriptions of the problems
// otherwise.
bool IntegrityOk(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0) &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok";
    sqlite3_finalize(st);
    return ok;
}

// Opens the store for writing and reads it.
OpenResult TryOpen(Store& s) {
    s.values.clear();
    int rc = sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return Classify(rc);
    sqlite3_busy_timeout(s.db, 1000);
    // Reading first tells a foreign file from a locked or unwritable one.
    rc = Exec(s.db, "SELECT count(*) FROM sqlite_master", true);
    if (rc != SQLITE_OK) return Classify(rc);
    if (!IntegrityOk(s.db)) return OpenResult::NotADatabase;
    if ((rc = Exec(s.db, "PRAGMA journal_mode=WAL;", true)) != SQLITE_OK) return Classify(rc);
    // In WAL mode this syncs the log at each commit, so a saved change survives a power loss.
    if ((rc = Exec(s.db, "PRAGMA synchronous=FULL;", true)) != SQLITE_OK) return Classify(rc);
    rc = Exec(s.db,
              "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
              "ival INTEGER, fval REAL, sval TEXT)",
              true);
    if (rc != SQLITE_OK) return Classify(rc);
    if ((rc = LoadAll(s)) != SQLITE_OK) return Classify(rc);
    // Writing now tells a locked or full store at start, not at the first save.
    if ((rc = Exec(s.db, "BEGIN IMMEDIATE", true)) != SQLITE_OK) return Classify(rc);
    Exec(s.db, "COMMIT", true);
    sqlite3_busy_timeout(s.db, 200);  // a frame's commit never stalls long
    return OpenResult::Ok;
}

// Reads what it can of a store that cannot be written.
bool TryReadOnly(Store& s) {
    s.values.clear();
    if (!Files::Exists(s.path)) return false;
    if (sqlite3_open_v2(s.path.c_str(), &s.db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return false;
    sqlite3_busy_timeout(s.db, 500);
    bool ok = LoadAll(s) == SQLITE_OK;
    CloseDb(s);  // nothing is written; the values stay in memory
    // A load that broke off halfway is dropped, so the game does not run on part of its values.
    if (!ok) s.values.clear();
    return ok;
}

// A name next to the file that no earlier file has: ".corrupt", ".corrupt1", ...
bool MoveAside(const std::string& path, std::string& moved) {
    for (int i = 0; i < 1000; ++i) {
        moved = path + ".corrupt" + (i ? std::to_string(i) : "");
        // link fails when the name exists, so an earlier copy is never overwritten.
        if (::link(path.c_str(), moved.c_str()) == 0) {
            ::unlink(path.c_str());
            return true;
        }
        // A taken name leads to the next number; another error would most likely repeat for each
        // name, so the search ends.
        if (errno != EEXIST) return false;
    }
    return false;
}

// Lets an accessor be the first call of the program. A caller that wants another folder calls Open
// before that.
void EnsureOpen() {
    Store& s = S();
    if (s.opened) return;
    PlayerPrefs::Open(Application::persistentDataPath());
}

void Touch(const std::string& key) { S().dirty.insert(key); }

}  // namespace

void PlayerPrefs::Open(const std::string& folder) {
    // Saves pending changes to the earlier store while `path` and the connection still refer to
    // it.
    Close();
    // The hook is added once per process; otherwise each further Open would add another flush per
    // frame.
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
    s.writeFailing = false;
    s.retryAt = {};
    s.mode = Mode::ReadWrite;

    OpenResult r = OpenResult::Ok;
    // Busy is the one result worth repeating. Each attempt can wait 1 second inside SQLite plus
    // 100 ms here, so a statement that stays blocked holds up the start for about 3.3 seconds.
    for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
        r = TryOpen(s);
        if (r != OpenResult::Busy) break;
        CloseDb(s);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (r == OpenResult::Ok) return;
    CloseDb(s);

    if (r == OpenResult::NotADatabase) {
        std::string moved;
        if (MoveAside(s.path, moved)) {
            Log::Error("[PlayerPrefs] the preferences file " + s.path + " is unreadable (not a usable database); kept as " + moved +
                       " and starting with empty preferences");
            // These side files belong to the database just moved away and must not be paired with
            // the new one of the same name.
            Files::Delete(s.path + "-wal");
            Files::Delete(s.path + "-shm");
            if (TryOpen(s) == OpenResult::Ok) return;
            CloseDb(s);
        } else {
            Log::Error("[PlayerPrefs] the preferences file " + s.path +
                       " is not a usable database and cannot be moved aside; it is left as it is");
        }
        // The failed attempt may have loaded some rows before it met the damage.
        s.values.clear();
        s.mode = Mode::Memory;
        Log::Error("[PlayerPrefs] preferences stay in memory for this run; progress is not saved");
        return;
    }
    // Locked or unwritable: the file is never touched.
    const std::string why = r == OpenResult::Busy ? "is locked by another program" : "cannot be written (disk full or read-only?)";
    // The setters keep working on the map after this; the mode tells callers that the changes will
    // not last.
    if (TryReadOnly(s)) {
        s.mode = Mode::ReadOnly;
        Log::Error("[PlayerPrefs] the preferences file " + s.path + " " + why +
                   "; it was read, but progress of this run is not saved");
    } else {
        s.mode = Mode::Memory;
        Log::Error("[PlayerPrefs] the preferences file " + s.path + " " + why +
                   "; preferences stay in memory for this run and progress is not saved");
    }
}

// Counts over the whole process; Open does not reset it.
int PlayerPrefs::commitCount() { return S().commits; }

PlayerPrefs::Mode PlayerPrefs::mode() {
    EnsureOpen();
    return S().mode;
}

PlayerPrefs::Batch::Batch() {
    EnsureOpen();
    ++S().batchDepth;
}

PlayerPrefs::Batch::~Batch() {
    // With two nested batches the depth goes from 2 to 1 without a write, then to 0 with one
    // commit for both. Until then the end-of-frame flush is held back as well.
    if (--S().batchDepth == 0) Flush();
}

void PlayerPrefs::Close() {
    Store& s = S();
    if (s.db) {
        // Lifts the delay after a failed commit, which would make Flush return at once.
        s.retryAt = {};  // one last attempt
        Flush();
        sqlite3_close_v2(s.db);
    }
    s.db = nullptr;
    // The next accessor opens the store again, in the default folder.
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
    // Types are not converted: a key stored by SetFloat gives the default here.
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
    // Noted after the erase, so Flush finds the key without a value and deletes its row.
    Touch(k);
}
void PlayerPrefs::DeleteAll() {
    EnsureOpen();
    Store& s = S();
    s.values.clear();
    // Earlier changes are covered by emptying the table. A SetInt that follows in the same frame
    // is noted anew, and its row is written after the DELETE.
    s.dirty.clear();
    s.clearAll = true;
}
void PlayerPrefs::Save() { Flush(); }

void PlayerPrefs::Flush() {
    Store& s = S();
    if (!s.db || s.batchDepth > 0 || (s.dirty.empty() && !s.clearAll)) return;
    if (s.writeFailing && Clock::now() < s.retryAt) return;
    // Takes the write lock at the start, so a competing writer shows up here, after a wait of at
    // most about 200 ms, and not halfway through.
    bool ok = Exec(s.db, "BEGIN IMMEDIATE", true) == SQLITE_OK;
    std::string error;
    // Keeps the first error and its message; later steps are skipped or ignored once `ok` is
    // false.
    auto check = [&](int rc, int want) {
        if (ok && rc != want) {
            ok = false;
            error = sqlite3_errmsg(s.db);
        }
    };
    if (!ok) error = sqlite3_errmsg(s.db);
    if (ok && s.clearAll) check(Exec(s.db, "DELETE FROM prefs", true), SQLITE_OK);
    sqlite3_stmt* up = nullptr;
    sqlite3_stmt* del = nullptr;
    if (ok) {
        check(sqlite3_prepare_v2(s.db, "INSERT OR REPLACE INTO prefs (key, type, ival, fval, sval) VALUES (?, ?, ?, ?, ?)",
                                 -1, &up, nullptr),
              SQLITE_OK);
        check(sqlite3_prepare_v2(s.db, "DELETE FROM prefs WHERE key = ?", -1, &del, nullptr), SQLITE_OK);
    }
    for (auto kit = s.dirty.begin(); ok && kit != s.dirty.end(); ++kit) {
        const std::string& k = *kit;
        auto it = s.values.find(k);
        if (it == s.values.end()) {
            sqlite3_bind_text(del, 1, k.c_str(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
            check(sqlite3_step(del), SQLITE_DONE);
            // A statement must be reset before it can be bound and run for the next key.
            sqlite3_reset(del);
            continue;
        }
        sqlite3_bind_text(up, 1, k.c_str(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        // Bindings survive a reset. Without these lines, a text stored after the integer 5 would
        // carry 5 in its ival column.
        sqlite3_bind_null(up, 3);
        sqlite3_bind_null(up, 4);
        sqlite3_bind_null(up, 5);
        if (auto* i = std::get_if<int>(&it->second)) {
            // The type numbers 0, 1 and 2 must match those LoadAll reads, or saved files lose
            // their values.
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
        check(sqlite3_step(up), SQLITE_DONE);
        sqlite3_reset(up);
    }
    // Finalizing a null statement does nothing, so a failed prepare needs no branch of its own.
    sqlite3_finalize(up);
    sqlite3_finalize(del);
    if (ok && Exec(s.db, "COMMIT", true) != SQLITE_OK) {
        ok = false;
        error = sqlite3_errmsg(s.db);
    }
    if (ok) {
        ++s.commits;
        // Forgotten only after the commit succeeded; until then the same keys remain to be written
        // by the next attempt.
        s.dirty.clear();
        s.clearAll = false;
        if (s.writeFailing) Log::Info("[PlayerPrefs] the preferences are saved again");
        s.writeFailing = false;
        return;
    }
    // SQLite ends the transaction by itself on some errors, and none is open if BEGIN failed. One
    // left open would make the next BEGIN fail.
    if (!sqlite3_get_autocommit(s.db)) Exec(s.db, "ROLLBACK", true);
    // The changes stay in memory for the next attempt; say so once, not every frame.
    if (!s.writeFailing)
        Log::Error("[PlayerPrefs] cannot save the preferences to " + s.path + " (" + error +
                   "); changes are kept and saving is retried");
    s.writeFailing = true;
    // After a failure at second 10, the per-frame calls return early until second 12.
    s.retryAt = Clock::now() + RETRY_DELAY;
}

}  // namespace engine
