/*
 * Holds small values in memory as a list of keys and on disk as one file per key. The first
 * DataToSave call installs the hooks and reads the folder; AddKey then changes memory and marks
 * the key. SaveChangedKeys writes the marked keys at the end of a frame, while a loss of focus
 * runs ForceSave, which writes everything and drops the map, so the next access reads the files
 * again. BinaryUtility maps keys to files and converts the values. SetObject goes straight to the
 * file.
 */
#include "game/foundation/BinaryPrefs.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/storage/Files.h"

namespace QuobixPackages::Tech::BinaryPrefs {
namespace {

// Larger files are not ours: the store holds a handful of small values.
constexpr size_t MAX_FILE_SIZE = 1u << 20;

// Shared by all functions here. A key in changed is written only if data still holds it, so the
// two are cleared together.
struct State {
    std::unique_ptr<BinaryPrefs::Map> data;  // s_DataToSave; null while not loaded
    std::set<std::string> changed;            // keys set since their file was last written
    bool started = false;
    bool writeFailing = false;  // a write failed and none has succeeded since (said once)
    std::chrono::steady_clock::time_point retryAt{};
};

// A failed write is retried after this long, not every frame.
constexpr auto RETRY_DELAY = std::chrono::seconds(2);
// Allocated once and never deleted, so the hooks can still use it while other static objects are
// being destroyed at exit.
State& S() {
    static auto* s = new State();
    return *s;
}

std::string Folder() { return engine::Application::persistentDataPath(); }

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The length test must come first: for a name shorter than the suffix the unsigned subtraction
    // would wrap and compare would throw.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// A key becomes a file name, so separators and the names "." and ".." are refused: "a.b" passes,
// "a/b" does not.
bool BinaryUtility::IsSafeKey(const std::string& key) {
    if (key.empty() || key == "." || key == "..") return false;
    // The explicit length 3 keeps the zero character in the set; without it the string would end
    // after the backslash.
    return key.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

std::string BinaryUtility::GetFilePathFromKey(const std::string& key) { return Folder() + "/" + key + EXTENSION; }

std::string BinaryUtility::GetKeyFromPath(const std::string& path) {
    std::string key = path;
    for (size_t p; (p = key.find(EXTENSION)) != std::string::npos;) key.erase(p, std::string(EXTENSION).size());
    std::string prefix = Folder() + "/";
    // The folder is cut off only where the path begins with it; a bare file name passes through.
    if (key.rfind(prefix, 0) == 0) key.erase(0, prefix.size());
    return key;
}

bool BinaryUtility::BinaryProcessSet(const std::string& key, const BoxedValue& value) {
    if (!IsSafeKey(key)) {
        engine::Log::Error("Failed to serialize. Reason : the key \"" + key + "\" is not a file name");
        return false;
    }
    std::vector<uint8_t> bytes;
    std::string error;
    // The value is turned into bytes before the disk is touched, so one that cannot be serialized
    // leaves the old file as it was.
    if (!Nrbf::Serialize(value, bytes, error)) {
        engine::Log::Error("Failed to serialize. Reason : " + error);
        return false;
    }
    engine::Files::MakeDirectories(Folder());
    State& s = S();
    std::string why;
    if (!engine::Files::WriteBytes(GetFilePathFromKey(key), bytes, &why)) {
        // A full or read-only disk fails every write: say it once, until a write succeeds.
        if (!s.writeFailing)
            engine::Log::Error("Failed to serialize. Reason : " + why + "; changes are kept and saving is retried");
        s.writeFailing = true;
        s.retryAt = std::chrono::steady_clock::now() + RETRY_DELAY;
        return false;
    }
    if (s.writeFailing) engine::Log::Info("[BinaryPrefs] the binary preferences are saved again");
    s.writeFailing = false;
    return true;
}

// Each failure is logged and gives an empty result, so callers need not tell a missing file from a
// damaged one.
std::optional<BoxedValue> BinaryUtility::BinaryProcessGet(const std::string& key) {
    std::string path = GetFilePathFromKey(key);
    if (!IsSafeKey(key) || !engine::Files::Exists(path)) {
        engine::Log::Error("You're trying to load data from a not exiting file");
        return std::nullopt;
    }
    auto bytes = engine::Files::ReadBytes(path, MAX_FILE_SIZE);
    std::string error;
    if (!bytes) error = "cannot read " + path;
    else if (bytes->size() > MAX_FILE_SIZE) error = "file too large: " + path;
    else if (auto v = Nrbf::Deserialize(*bytes, error)) return v;
    engine::Log::Error("Failed to deserialize. Reason : " + error + " (" + path + ")");
    return std::nullopt;
}

BinaryPrefs::Map& BinaryPrefs::DataToSave() {
    RunOnStart();
    State& s = S();
    if (!s.data) s.data = std::make_unique<Map>(GetAll());
    return *s.data;
}

// The pointer leads into the loaded map. Do not keep it across AddKey, DeleteKey, ForceSave or
// Unload, which can move or destroy the entry.
const BoxedValue* BinaryPrefs::Find(const std::string& key) {
    for (auto& [k, v] : DataToSave())
        if (k == key) return &v;
    return nullptr;
}

// A hard check looks for the file and does not load the store. The plain check asks the map, so it
// also finds a key not yet written.
bool BinaryPrefs::HasKey(const std::string& key, bool hardCheck) {
    if (hardCheck) return BinaryUtility::IsSafeKey(key) && engine::Files::Exists(BinaryUtility::GetFilePathFromKey(key));
    return Find(key) != nullptr;
}

void BinaryPrefs::DeleteKey(const std::string& key) {
    Map& m = DataToSave();
    std::string path = BinaryUtility::GetFilePathFromKey(key);
    if (BinaryUtility::IsSafeKey(key) && engine::Files::Exists(path)) engine::Files::Delete(path);
    // The entry must leave the map as well as the disk, or the next ForceSave would write the file
    // again.
    std::erase_if(m, [&](auto& e) { return e.first == key; });
    S().changed.erase(key);
}

void BinaryPrefs::DeleteAll() {
    // Files go first, so if the store is not loaded yet, DataToSave below finds none of them left
    // to read. Files with other endings stay.
    for (const std::string& name : engine::Files::List(Folder()))
        if (EndsWith(name, BinaryUtility::EXTENSION)) engine::Files::Delete(Folder() + "/" + name);
    DataToSave().clear();
    S().changed.clear();
    engine::Log::Info("Binary Prefs deleted");
}

void BinaryPrefs::AddKey(const std::string& key, BoxedValue value) {
    if (!BinaryUtility::IsSafeKey(key)) {
        engine::Log::Error("[BinaryPrefs.AddKey] refused the key \"" + key + "\": it is not a file name");
        return;
    }
    Map& m = DataToSave();
    auto it = std::find_if(m.begin(), m.end(), [&](auto& e) { return e.first == key; });
    // Replacing in place keeps each key once in the list. The key is marked as changed even if the
    // new value equals the old.
    if (it != m.end()) it->second = std::move(value);
    else m.emplace_back(key, std::move(value));
    S().changed.insert(key);
}

BinaryPrefs::Map BinaryPrefs::GetAll() {
    Map all;
    for (const std::string& name : engine::Files::List(Folder())) {
        if (!EndsWith(name, BinaryUtility::EXTENSION)) continue;
        std::string key = BinaryUtility::GetKeyFromPath(Folder() + "/" + name);
        // An unreadable file is left out of the map but stays on disk, and ForceSave does not
        // overwrite it because it writes only what the map holds.
        if (auto v = BinaryUtility::BinaryProcessGet(key)) all.emplace_back(key, std::move(*v));
    }
    return all;
}

void BinaryPrefs::ForceSave() {
    Map& m = DataToSave();
    for (auto& [key, value] : m)
        if (!BinaryUtility::BinaryProcessSet(key, value)) return;  // keep the map for the next attempt
    // Destroys the map that m refers to, so nothing may use m after this line.
    S().data.reset();
    S().changed.clear();
}

void BinaryPrefs::SaveChangedKeys() {
    State& s = S();
    if (!s.data || s.changed.empty()) return;
    // While writes fail, attempts are two seconds apart; at 30 frames a second that skips about 60
    // frames.
    if (s.writeFailing && std::chrono::steady_clock::now() < s.retryAt) return;
    std::set<std::string> pending;
    // Taking the marks out first lets failed keys be marked again during the loop. With a, b and c
    // pending and b failing, a is saved while b and c return to changed.
    pending.swap(s.changed);
    bool failed = false;
    for (auto& [key, value] : *s.data) {
        if (!pending.count(key)) continue;
        // After one failure the rest wait for the retry instead of failing too.
        if (failed || !BinaryUtility::BinaryProcessSet(key, value)) {
            failed = true;
            s.changed.insert(key);
        }
    }
}

void BinaryPrefs::SetObject(const std::string& key, const BoxedValue& value) { BinaryUtility::BinaryProcessSet(key, value); }

std::optional<BoxedValue> BinaryPrefs::GetObject(const std::string& key) {
    // A loaded map is asked first, as it may hold a newer value than the file. If it is not
    // loaded, only this key's file is read, not the whole folder.
    if (S().data)
        for (auto& [k, v] : *S().data)
            if (k == key) return v;
    return BinaryUtility::BinaryProcessGet(key);
}

void BinaryPrefs::RunOnStart() {
    State& s = S();
    // The flag outlives Unload and ForceSave, so loading the store again does not install the
    // hooks twice.
    if (s.started) return;
    s.started = true;
    engine::Application::focusChanged().Subscribe([](bool focused) { OnFocusChanged(focused); });
    engine::FrameLoop::AddHook(engine::FramePhase::EndOfFrame, [] { SaveChangedKeys(); });
}

void BinaryPrefs::OnFocusChanged(bool focusOn) {
    if (focusOn) return;
    if (!DataToSave().empty()) ForceSave();
}

bool BinaryPrefs::IsLoaded() { return S().data != nullptr; }

// Drops the map and the marks without saving; changes not yet written are lost.
void BinaryPrefs::Unload() {
    S().data.reset();
    S().changed.clear();
}

}  // namespace QuobixPackages::Tech::BinaryPrefs
