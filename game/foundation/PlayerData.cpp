/*
 * Moves the player's progress between fields in memory and string-keyed preferences. LoadData
 * fills the fields, the accessors work on them, and SaveData writes them back as a group, so a
 * changed field is lost unless SaveData follows. Skin uses, animal captures, the last connection
 * time and the total mass bypass SaveData and go to the preferences as they change. Lists are
 * stored as text joined with ';', which Split and Join turn into vectors and back.
 */
#include "game/foundation/Tuning.h"
#include "game/foundation/PlayerData.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/App.h"
#include "game/foundation/BinaryPrefs.h"
#include "game/foundation/TextNumbers.h"
#include "game/match/GameModeManager.h"

using engine::PlayerPrefs;
using QuobixPackages::Tech::BinaryPrefs::BinaryPrefs;

namespace {
// Empty pieces are kept: "" gives one empty string, and "a;b;" gives a, b and an empty string.
// Callers must expect them, and Join restores the same text.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}
std::string SkinUseKey(int index) {
    std::string key = PlayerData::PLAYER_PREFS_SKIN_USE_COUNT;
    key.append(std::to_string(index));
    return key;
}
std::string Join(const std::vector<std::string>& v, char sep) {
    std::string out;
    for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += sep;
        out += v[i];
    }
    return out;
}
}  // namespace

PlayerData* PlayerData::Instance() {
    return _instance.GetOrCreate("[PLAYER_DATA]", engine::Singleton<PlayerData>::Life::Run, [](PlayerData* data) { data->LoadData(); });
}

// Invariant general date-and-time text: MM/dd/yyyy HH:mm:ss, UTC.
std::string PlayerData::FormatTime(TimePoint t) {
    std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&tt, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::optional<PlayerData::TimePoint> PlayerData::ParseTime(const std::string& text) {
    int mo, d, y, h, mi, s;
    char tail;
    // The trailing %c catches extra text: a plain date converts six fields, while "01/02/2024
    // 10:00:00x" converts seven and is refused.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &mo, &d, &y, &h, &mi, &s, &tail) != 6) return std::nullopt;
    // Years the clock can hold, with room for arithmetic on them.
    if (y < MIN_YEAR || y > MAX_YEAR) return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || y < 1 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    using namespace std::chrono;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // The range test above lets day 31 through for each month; ok() refuses dates such as 02/30.
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd} + hours{h} + minutes{mi} + seconds{s};
}

double PlayerData::TotalMass() {
    // A negative _totalMass means not read yet, so the first use reads the preference and the
    // field serves later calls.
    if (_totalMass < 0) _totalMass = BinaryPrefs::GetDouble(PLAYER_PREFS_MASS_COLLECTED, 0.0);
    return _totalMass;
}

void PlayerData::SetTotalMass(double value) {
    // The floor at 0 keeps a set total from looking like the unread mark.
    _totalMass = std::max(value, 0.0);
    BinaryPrefs::SetDouble(PLAYER_PREFS_MASS_COLLECTED, _totalMass);
}

void PlayerData::LoadData() {
    _pseudo = PlayerPrefs::GetString(PLAYER_PREFS_NAME, "Player");
    _xp = PlayerPrefs::GetInt(PLAYER_PREFS_XP, 0);
    if (_xp < 0 || _xp > MAX_XP) {
        const int clamped = std::clamp(_xp, 0, MAX_XP);
        engine::Log::Warning("[PlayerData.LoadData] stored experience " + std::to_string(_xp) + " is outside 0 .. " +
                             std::to_string(MAX_XP) + "; " + std::to_string(clamped) + " is used");
        _xp = clamped;
    }
    _bestScoreSpeedRun = PlayerPrefs::GetFloat(PLAYER_PREFS_BEST_SCORE_SPEED_RUN, 0.f);
    _bestScoreTimer = PlayerPrefs::GetInt(PLAYER_PREFS_BEST_SCORE_TIMER, 0);
    _lastMode = PlayerPrefs::GetString(PLAYER_PREFS_LAST_MODE, "Timer");
    _vibrations = PlayerPrefs::GetInt(PLAYER_PREFS_VIBRATIONS, 1) == 1;
    _lowGraphicSettings = PlayerPrefs::GetInt(PLAYER_PREFS_GRAPHICS_SETTINGS, 0) == 1;

    // The unlocked skins must be read before the chosen skin is checked below, because
    // IsSkinUnlocked searches this list.
    _unlockedSkinsArray = Split(PlayerPrefs::GetString(PLAYER_PREFS_UNLOCKED_SKINS, ""), ';');
    _unlockedMapArray = Split(PlayerPrefs::GetString(PLAYER_PREFS_UNLOCKED_MAPS, ""), ';');

    _skin = PlayerPrefs::GetInt(PLAYER_PREFS_SKIN, 0);
    if (!IsSkinUnlocked(_skin)) _skin = 0;

    _lastMap = PlayerPrefs::GetString(PLAYER_PREFS_LAST_MAP, "City");

    if (PlayerPrefs::HasKey(PLAYER_PREFS_BEST_SCORE_MAPS)) {
        for (const std::string& piece : Split(PlayerPrefs::GetString(PLAYER_PREFS_BEST_SCORE_MAPS, ""), ';')) {
            // BestScoreText ends each entry with ';', so the last piece is empty. This test skips
            // it and also ensures that parts[1] exists.
            if (piece.find('_') == std::string::npos) continue;
            auto parts = Split(piece, '_');
            auto score = TextNumbers::ParseFloat(parts[1]);
            if (!score) {
                engine::Log::Warning("[PlayerData.LoadData] skipped the best score \"" + piece + "\"");
                continue;
            }
            // parts[0] already carries the "City" prefix, so the entry is set directly;
            // SetBestScore would add a second one.
            SetBestScoreEntry(parts[0], *score);
        }
    } else if (GameModeManager* modes = GameModeManager::Instance()) {
        // Without the per-mode key, each mode with a best score starts from the two older fields
        // read above. SaveData then writes the key, so later loads take the first branch.
        for (auto& mode : modes->references.gameModes)
            if (mode && mode->hasBestScore) {
                // An older speed-run best is the speed run's own (a percent, not the timed points).
                const bool olderSpeedRun = mode->id == SPEED_RUN_MODE && _bestScoreSpeedRun > 0.f;
                SetBestScore(mode->id, olderSpeedRun ? _bestScoreSpeedRun : static_cast<float>(_bestScoreTimer));
            }
    } else {
        engine::Log::Warning("[PlayerData.LoadData] no mode registry; best scores start empty");
    }

    if (!PlayerPrefs::HasKey(PLAYER_PREFS_LAST_CONNECTION))
        PlayerPrefs::SetString(PLAYER_PREFS_LAST_CONNECTION, FormatTime(std::chrono::system_clock::now()));
}

// Writes one "key_score;" entry per best score. Keys must hold neither '_' nor ';', since LoadData
// splits on both.
std::string PlayerData::BestScoreText() const {
    std::string out;
    for (auto& [key, score] : _bestScoreMaps) out += key + "_" + TextNumbers::Format(score) + ";";
    return out;
}

void PlayerData::SaveData() {
    PlayerPrefs::SetString(PLAYER_PREFS_NAME, _pseudo);
    PlayerPrefs::SetInt(PLAYER_PREFS_SKIN, _skin);
    PlayerPrefs::SetInt(PLAYER_PREFS_XP, _xp);
    PlayerPrefs::SetFloat(PLAYER_PREFS_BEST_SCORE_SPEED_RUN, _bestScoreSpeedRun);
    PlayerPrefs::SetInt(PLAYER_PREFS_BEST_SCORE_TIMER, _bestScoreTimer);
    PlayerPrefs::SetString(PLAYER_PREFS_LAST_MODE, _lastMode);
    PlayerPrefs::SetInt(PLAYER_PREFS_VIBRATIONS, _vibrations ? 1 : 0);
    PlayerPrefs::SetInt(PLAYER_PREFS_GRAPHICS_SETTINGS, _lowGraphicSettings ? 1 : 0);
    PlayerPrefs::SetString(PLAYER_PREFS_UNLOCKED_SKINS, Join(_unlockedSkinsArray, ';'));
    PlayerPrefs::SetString(PLAYER_PREFS_UNLOCKED_MAPS, Join(_unlockedMapArray, ';'));
    PlayerPrefs::SetString(PLAYER_PREFS_LAST_MAP, _lastMap);
    PlayerPrefs::SetString(PLAYER_PREFS_BEST_SCORE_MAPS, BestScoreText());
    PlayerPrefs::Save();
}

// The tests go from general to specific: with currency off or the debug switch on, each skin
// counts as unlocked, then ids up to FREE_SKIN_MAX do, and the rest are looked up in the saved
// list.
bool PlayerData::IsSkinUnlocked(int skinId) const {
    if (!Tuning::Get<CurrencyConfig>().UseCurrency) return true;
    if (App* app = App::Instance(); app && app->DebugParameters.ShowAllSkins) return true;
    if (skinId <= FREE_SKIN_MAX) return true;
    return std::find(_unlockedSkinsArray.begin(), _unlockedSkinsArray.end(), std::to_string(skinId)) !=
           _unlockedSkinsArray.end();
}

void PlayerData::SetSkinUnlocked(int skinId) {
    // Skins that already count as unlocked, such as 5, or any skin while currency is off, add
    // nothing to the list, so this adds no duplicates.
    if (!IsSkinUnlocked(skinId)) _unlockedSkinsArray.push_back(std::to_string(skinId));
    SaveData();
}

// Free skins stay unlocked whatever the list holds. The chosen skin is left as it is, even if it
// is the one locked here; the next LoadData replaces it with 0.
void PlayerData::SetLocked(int skinId) {
    auto it = std::find(_unlockedSkinsArray.begin(), _unlockedSkinsArray.end(), std::to_string(skinId));
    if (it != _unlockedSkinsArray.end()) _unlockedSkinsArray.erase(it);
    SaveData();
}

void PlayerData::RegisterSkinUse(int index) {
    std::string key = SkinUseKey(index);
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + 1);
    PlayerPrefs::Save();
}

// Looks for the counter's key and not its value; RegisterSkinUse creates the key with the first
// use.
bool PlayerData::HasUsedSkin(int index) const {
    return PlayerPrefs::HasKey(SkinUseKey(index));
}

// Overwrites the old best without comparing, so the caller decides whether the score is better.
// Nothing reaches the preferences until SaveData.
void PlayerData::SetBestScore(const std::string& mode, float score) {
    SetBestScoreEntry("City" + mode, score);
    // The older speed-run field follows the best that counts, so that both stored copies agree.
    if (mode == SPEED_RUN_MODE) _bestScoreSpeedRun = score;
}

// Changes an existing key in place, so each key appears once and keeps its position in the stored
// text.
void PlayerData::SetBestScoreEntry(const std::string& key, float score) {
    for (auto& e : _bestScoreMaps)
        if (e.first == key) {
            e.second = score;
            return;
        }
    _bestScoreMaps.emplace_back(key, score);
}

float PlayerData::GetBestScore(const std::string& mode) const {
    std::string key = "City" + mode;
    for (auto& e : _bestScoreMaps)
        if (e.first == key) return e.second;
    return 0.f;
}

PlayerData::TimePoint PlayerData::GetLastTime() {
    auto now = std::chrono::system_clock::now();
    std::string text = PlayerPrefs::GetString(PLAYER_PREFS_LAST_CONNECTION, FormatTime(now));
    if (auto t = ParseTime(text)) return *t;
    engine::Log::Warning("[PlayerData.GetLastTime] the last connection \"" + text + "\" is not a usable date; now is used");
    // Replacing the unusable text lets the next call parse it and not warn again.
    PlayerPrefs::SetString(PLAYER_PREFS_LAST_CONNECTION, FormatTime(now));
    return now;
}

void PlayerData::SetLastTimeAsNow() {
    PlayerPrefs::SetString(PLAYER_PREFS_LAST_CONNECTION, FormatTime(std::chrono::system_clock::now()));
}

bool PlayerData::HasCapturedAnimal(const std::string& animalId) const {
    return PlayerPrefs::GetInt("Ach_" + animalId, 0) > 0;
}

void PlayerData::AddCapturedAnimal(const std::string& animalId) {
    PlayerPrefs::SetInt("Ach_" + animalId, PlayerPrefs::GetInt("Ach_" + animalId, 0) + 1);
    PlayerPrefs::Save();
}

// Counts names in animalList with at least one capture, so three Bears and one Cat give 2.
int PlayerData::GetCapturedAnimalsCount() const {
    int n = 0;
    for (auto& a : animalList)
        if (HasCapturedAnimal(a)) ++n;
    return n;
}
