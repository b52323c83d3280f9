/*
 * Declares the progress held in memory and the preference keys it is stored under. Plain setters
 * change only the fields and leave storage to a later SaveData, while SetTotalMass,
 * RegisterSkinUse, AddCapturedAnimal and SetLastTimeAsNow write preferences themselves. Callers
 * get the shared object from Instance. SetXp, AddXp and LoadData all hold experience within one
 * fixed range, so code that adds to it can rely on that range.
 */
#pragma once
// The player's saved progress, loaded from the player preferences on first use and
// written back by SaveData. The total collected mass is a binary preference.
#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"

class PlayerData : public engine::MonoBehaviour {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Existing saves are found by these exact strings, so changing one makes its stored value read
    // as absent.
    static constexpr const char* PLAYER_PREFS_NAME = "a";
    static constexpr const char* PLAYER_PREFS_SKIN = "b";
    static constexpr const char* PLAYER_PREFS_XP = "c";
    static constexpr const char* PLAYER_PREFS_BEST_SCORE_SPEED_RUN = "d";
    // The speed run's mode id, whose best the older field "d" also holds.
    static constexpr const char* SPEED_RUN_MODE = "SpeedRun";
    static constexpr const char* PLAYER_PREFS_LAST_MODE = "e";
    static constexpr const char* PLAYER_PREFS_BEST_SCORE_TIMER = "f";
    static constexpr const char* PLAYER_PREFS_UNLOCKED_SKINS = "g";
    // A prefix, not a whole key: the skin index is appended, so skin 3 is counted under "h3".
    static constexpr const char* PLAYER_PREFS_SKIN_USE_COUNT = "h";
    static constexpr const char* PLAYER_PREFS_VIBRATIONS = "i";
    static constexpr const char* PLAYER_PREFS_LAST_CONNECTION = "j";
    static constexpr const char* PLAYER_PREFS_GRAPHICS_SETTINGS = "k";
    static constexpr const char* PLAYER_PREFS_UNLOCKED_MAPS = "l";
    static constexpr const char* PLAYER_PREFS_LAST_MAP = "m";
    // Holds the "key_score;" entries. Its presence decides whether LoadData reads them or starts
    // from the two older best-score fields.
    static constexpr const char* PLAYER_PREFS_BEST_SCORE_MAPS = "d2";
    static constexpr const char* PLAYER_PREFS_MASS_COLLECTED = "mass_collected_player";
    // Skins 0..12 are always free.
    static constexpr int FREE_SKIN_MAX = 12;

    static PlayerData* Instance();

    const std::string& Pseudo() const { return _pseudo; }
    void SetPseudo(std::string v) { _pseudo = std::move(v); }
    int Skin() const { return _skin; }
    // Takes the id without asking IsSkinUnlocked; the fallback to skin 0 for a locked one happens
    // in LoadData.
    void SetSkin(int v) { _skin = v; }
    int Xp() const { return _xp; }
    // Kept within 0 .. MAX_XP, so that rewards added to it never overflow.
    void SetXp(int v) { _xp = v < 0 ? 0 : (v > MAX_XP ? MAX_XP : v); }
    // Well under the int limit of 2147483647: two values at the cap add up to 2000000000 and still
    // fit.
    static constexpr int MAX_XP = 1000000000;
    // Add experience without passing MAX_XP.
    void AddXp(int reward) { SetXp(static_cast<int>(std::min<long long>(static_cast<long long>(_xp) + reward, MAX_XP))); }
    float BestScoreSpeedRun() const { return _bestScoreSpeedRun; }
    // Changes only the older field; GetBestScore keeps its value until SetBestScore is called.
    void SetBestScoreSpeedRun(float v) { _bestScoreSpeedRun = v; }
    int BestScoreTimer() const { return _bestScoreTimer; }
    void SetBestScoreTimer(int v) { _bestScoreTimer = v; }
    const std::string& LastMode() const { return _lastMode; }
    void SetLastMode(std::string v) { _lastMode = std::move(v); }
    bool Vibrations() const { return _vibrations; }
    void SetVibrations(bool v) { _vibrations = v; }
    bool LowGraphicSettings() const { return _lowGraphicSettings; }
    void SetLowGraphicSettings(bool v) { _lowGraphicSettings = v; }
    const std::string& LastMap() const { return _lastMap; }
    void SetLastMap(std::string v) { _lastMap = std::move(v); }

    // Not const, because the first call reads the stored total into _totalMass.
    double TotalMass();
    void SetTotalMass(double value);

    void LoadData();
    void SaveData();

    bool IsSkinUnlocked(int skinId) const;
    void SetSkinUnlocked(int skinId);
    void SetLocked(int skinId);
    void RegisterSkinUse(int index);
    bool HasUsedSkin(int index) const;
    void SetBestScore(const std::string& mode, float score);
    float GetBestScore(const std::string& mode) const;
    TimePoint GetLastTime();
    void SetLastTimeAsNow();
    bool HasCapturedAnimal(const std::string& animalId) const;
    void AddCapturedAnimal(const std::string& animalId);
    int GetCapturedAnimalsCount() const;

    const std::vector<std::string>& UnlockedSkins() const { return _unlockedSkinsArray; }
    const std::vector<std::string>& UnlockedMaps() const { return _unlockedMapArray; }
    const std::vector<std::pair<std::string, float>>& BestScores() const { return _bestScoreMaps; }
    std::string BestScoreText() const;

    // Mass collected in the last match; not saved.
    double CollectedMass = 0;
    // Each name also forms a preference key, such as "Ach_Bear", so renaming one loses its count.
    std::vector<std::string> animalList = {"Bear", "Cat", "Cow", "Deer", "Elephant", "Giraffe",
                                           "Horse", "Penguin", "Rabbit", "Snake", "Spider", "Wolf"};

    // Text form of the last-connection time, as stored under "j"; a year outside
    // MIN_YEAR .. MAX_YEAR does not parse.
    static constexpr int MIN_YEAR = 1970, MAX_YEAR = 2200;
    static std::string FormatTime(TimePoint t);
    // Gives nullopt for text that is not exactly one valid date and time, so callers need a
    // fallback, as GetLastTime has.
    static std::optional<TimePoint> ParseTime(const std::string& text);

private:
    // Takes the full key with its "City" prefix, unlike the public SetBestScore, which takes the
    // mode id.
    void SetBestScoreEntry(const std::string& key, float score);
    static inline engine::Singleton<PlayerData> _instance;

    std::string _pseudo = "Player";
    int _skin = 0;
    int _xp = 0;
    float _bestScoreSpeedRun = 0;
    int _bestScoreTimer = 0;
    std::string _lastMode = "Timer";
    std::string _skinUseCount;
    std::vector<std::string> _unlockedSkinsArray;
    std::vector<std::string> _unlockedMapArray;
    // Both switches get their working values in LoadData, where a missing key means vibrations on
    // and low graphics off.
    bool _vibrations = false;
    bool _lowGraphicSettings = false;
    std::string _lastMap;
    std::vector<std::pair<std::string, float>> _bestScoreMaps;  // insertion order
    // -1 means not loaded yet; SetTotalMass stores no negative total, so the mark stays distinct.
    double _totalMass = -1;
};
