#pragma once
// Typed tuning records. Each has its defaults in its constructor; at start-up the
// loader replaces it by the remote tuning item of the same type name, whose fields
// are matched by these exact names (`Mutlipliers` included).
//
// Fields(v) visits every remotely settable field as v(name, member) so the loader
// and the tests can read and write them by name.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class GeneralConfig {
public:
    static constexpr const char* TypeName = "GeneralConfig";
    bool UseLiveOpsFeatures = false;
    bool AutoRunControls = false;
    bool ReviveWithRV = true;
    bool ModifySpeed = false;
    float StartSpeedModifier = 1.0f;
    float EndSpeedModifier = 1.0f;
    bool DebugScreenAvailable = false;
    bool DisableRank = false;

    template <class V> void Fields(V&& v) {
        v("UseLiveOpsFeatures", UseLiveOpsFeatures);
        v("AutoRunControls", AutoRunControls);
        v("ReviveWithRV", ReviveWithRV);
        v("ModifySpeed", ModifySpeed);
        v("StartSpeedModifier", StartSpeedModifier);
        v("EndSpeedModifier", EndSpeedModifier);
        v("DebugScreenAvailable", DebugScreenAvailable);
        v("DisableRank", DisableRank);
    }
};

class HalfTimeConfig {
public:
    static constexpr const char* TypeName = "HalfTimeConfig";
    bool UseHalfTime = true;
    bool NoMessage = true;
    bool RVToGetBigger = true;

    template <class V> void Fields(V&& v) {
        v("UseHalfTime", UseHalfTime);
        v("NoMessage", NoMessage);
        v("RVToGetBigger", RVToGetBigger);
    }
};

// Frenzy and chase power modes of the timed match.
class BlackVorlConfig {
public:
    static constexpr const char* TypeName = "BlackVorlConfig";
    bool FrenzyModeEnabled = false;
    float FrenzyModeTime = 6;
    float FrenzyModeMinSizeMult = 3;
    float FrenzyModeMaxSizeMult = 1.2f;
    float FrenzyModeMinSpeedMult = 1.1f;
    float FrenzyModeMaxSpeedMult = 1.2f;
    bool ChaseModeEnabled = false;
    float ChaseModeTime = 7;
    float ChaseModeMinSizeMult = 3;
    float ChaseModeMaxSizeMult = 1.2f;
    float ChaseModeMinSpeedMult = 1.1f;
    float ChaseModeMaxSpeedMult = 1.2f;

    template <class V> void Fields(V&& v) {
        v("FrenzyModeEnabled", FrenzyModeEnabled);
        v("FrenzyModeTime", FrenzyModeTime);
        v("FrenzyModeMinSizeMult", FrenzyModeMinSizeMult);
        v("FrenzyModeMaxSizeMult", FrenzyModeMaxSizeMult);
        v("FrenzyModeMinSpeedMult", FrenzyModeMinSpeedMult);
        v("FrenzyModeMaxSpeedMult", FrenzyModeMaxSpeedMult);
        v("ChaseModeEnabled", ChaseModeEnabled);
        v("ChaseModeTime", ChaseModeTime);
        v("ChaseModeMinSizeMult", ChaseModeMinSizeMult);
        v("ChaseModeMaxSizeMult", ChaseModeMaxSizeMult);
        v("ChaseModeMinSpeedMult", ChaseModeMinSpeedMult);
        v("ChaseModeMaxSpeedMult", ChaseModeMaxSpeedMult);
    }
};

// Point multipliers by leaderboard position (0 = leader).
class CatchUpConfig {
public:
    static constexpr const char* TypeName = "CatchUpConfig";
    bool UseCatchUp = false;
    std::string Mutlipliers = "1,1,1,1,1,1,1";

    // Appends the parsed `Mutlipliers` to the list (a piece that is not a number counts as 1).
    void SetMultiplier();
    const std::vector<float>& RealMultipliers() const { return _realMultipliers; }

    template <class V> void Fields(V&& v) {
        v("UseCatchUp", UseCatchUp);
        v("Mutlipliers", Mutlipliers);
    }

private:
    std::vector<float> _realMultipliers;
};

// The currency variant: skins bought with the mass collected in matches.
class CurrencyConfig {
public:
    static constexpr const char* TypeName = "CurrencyConfig";
    bool UseCurrency = false;
    double sizeMultiplier = 1.0;
    // Running totals of collected mass, entry i for the i-th skin to unlock.
    std::string SkinPricesString;

    // Parsed on first use and cached; pieces that are not numbers are skipped.
    const std::vector<double>& SkinPricesList();

    template <class V> void Fields(V&& v) {
        v("UseCurrency", UseCurrency);
        v("sizeMultiplier", sizeMultiplier);
        v("SkinPricesString", SkinPricesString);
    }

private:
    std::optional<std::vector<double>> _skinprices;
};

// Vorl level required per point value when UseScore is on (Score1 for 1 point ... Score18).
class ScoreConfig {
public:
    static constexpr const char* TypeName = "ScoreConfig";
    bool UseScore = false;
    int Score1 = 1, Score2 = 2, Score3 = 3, Score4 = 4, Score5 = 5, Score6 = 6, Score7 = 7, Score8 = 8, Score9 = 9,
        Score10 = 10, Score11 = 11, Score12 = 12, Score13 = 13, Score14 = 14, Score15 = 15, Score16 = 16,
        Score17 = 17, Score18 = 18;

    // The level required by an object worth `points` (1..18); the points themselves otherwise.
    int RequiredLevel(int points) const;

    template <class V> void Fields(V&& v) {
        v("UseScore", UseScore);
        v("Score1", Score1); v("Score2", Score2); v("Score3", Score3); v("Score4", Score4);
        v("Score5", Score5); v("Score6", Score6); v("Score7", Score7); v("Score8", Score8);
        v("Score9", Score9); v("Score10", Score10); v("Score11", Score11); v("Score12", Score12);
        v("Score13", Score13); v("Score14", Score14); v("Score15", Score15); v("Score16", Score16);
        v("Score17", Score17); v("Score18", Score18);
    }
};

// The start-bigger offer after a match.
class StartBiggerGameOver {
public:
    static constexpr const char* TypeName = "StartBiggerGameOver";
    bool StartBigger = true;
    bool BadGameTrigger = true;
    std::string BadGameMessage = "Your score was lower than {0}% of the players, start bigger to get <b>REVENGE</b>!";
    int BadGamePositionTrigger = 3;
    int BadGameMaxPercent = 50;
    int BadGameMinPercent = 90;
    bool FirstGameTrigger = true;
    std::string FirstGameMessage = "Your score was lower than {0}% of the players, start bigger to get <b>REVENGE</b>!";
    int FirstGamePositionTrigger = 5;
    int FirstGameMaxPercent = 50;
    int FirstGameMinPercent = 90;
    bool DeathTrigger = true;
    std::string DeathMessage = "You have been killed faster than {0}% of the players, start bigger to <b>REVENGE</b>!";
    int DeathMaxPercent = 50;
    int DeathMinPercent = 90;
    bool AfterFS = true;

    template <class V> void Fields(V&& v) {
        v("StartBigger", StartBigger);
        v("BadGameTrigger", BadGameTrigger);
        v("BadGameMessage", BadGameMessage);
        v("BadGamePositionTrigger", BadGamePositionTrigger);
        v("BadGameMaxPercent", BadGameMaxPercent);
        v("BadGameMinPercent", BadGameMinPercent);
        v("FirstGameTrigger", FirstGameTrigger);
        v("FirstGameMessage", FirstGameMessage);
        v("FirstGamePositionTrigger", FirstGamePositionTrigger);
        v("FirstGameMaxPercent", FirstGameMaxPercent);
        v("FirstGameMinPercent", FirstGameMinPercent);
        v("DeathTrigger", DeathTrigger);
        v("DeathMessage", DeathMessage);
        v("DeathMaxPercent", DeathMaxPercent);
        v("DeathMinPercent", DeathMinPercent);
        v("AfterFS", AfterFS);
    }
};

// Extra time at the end of a timed match or speed run.
class ExtraTimeConfig {
public:
    static constexpr const char* TypeName = "ExtraTimeConfig";
    bool ExtraTimeEnabled = true;
    int ExtraTime = 30;

    template <class V> void Fields(V&& v) {
        v("ExtraTimeEnabled", ExtraTimeEnabled);
        v("ExtraTime", ExtraTime);
    }
};

// Rules of one kind of offer; a rate, cap or bound of 0 or less is switched off.
class TriggerBase {
public:
    virtual ~TriggerBase() = default;
    // Key under which the offer's counters are stored.
    virtual const char* RuleTypeName() const { return "TriggerBase"; }
    bool UseRestrictions = true;
    bool FrequencyRestrictions = false;
    int DayRate = -1;
    int HourRate = -1;
    int SessionRate = -1;
    int GameRate = -1;
    int MapRate = -1;
    bool UseCaps = true;
    int DayCap = -1;
    int HourCap = -1;
    int SessionCap = -1;
    int GameCap = 1;
    bool UseConditions = false;
    int LessThanScore = -1;
    int MoreThanScore = -1;

    template <class V> void Fields(V&& v) {
        v("UseRestrictions", UseRestrictions);
        v("FrequencyRestrictions", FrequencyRestrictions);
        v("DayRate", DayRate);
        v("HourRate", HourRate);
        v("SessionRate", SessionRate);
        v("GameRate", GameRate);
        v("MapRate", MapRate);
        v("UseCaps", UseCaps);
        v("DayCap", DayCap);
        v("HourCap", HourCap);
        v("SessionCap", SessionCap);
        v("GameCap", GameCap);
        v("UseConditions", UseConditions);
        v("LessThanScore", LessThanScore);
        v("MoreThanScore", MoreThanScore);
    }
};

class ExtraTimeTriggerConfig : public TriggerBase {
public:
    static constexpr const char* TypeName = "ExtraTimeTriggerConfig";
    const char* RuleTypeName() const override { return TypeName; }
};

namespace TuningRecords {

// The record's fields as JSON, by name.
template <class R> nlohmann::json ToJson(R& record) {
    nlohmann::json j = nlohmann::json::object();
    record.Fields([&](const char* name, auto& field) { j[name] = field; });
    return j;
}

// Sets the fields that `item` holds with a value of a fitting type; the others keep
// what they have. Returns the names of the fields it could not use.
template <class R> std::vector<std::string> ApplyJson(R& record, const nlohmann::json& item) {
    std::vector<std::string> rejected;
    if (!item.is_object()) return rejected;
    record.Fields([&](const char* name, auto& field) {
        auto it = item.find(name);
        if (it == item.end()) return;
        using F = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<F, bool>) {
            if (it->is_boolean()) field = it->template get<bool>();
            else rejected.push_back(name);
        } else if constexpr (std::is_same_v<F, std::string>) {
            if (it->is_string()) field = it->template get<std::string>();
            else rejected.push_back(name);
        } else if constexpr (std::is_integral_v<F>) {
            if (it->is_number_integer()) field = it->template get<F>();
            else rejected.push_back(name);
        } else {
            if (it->is_number()) field = it->template get<F>();
            else rejected.push_back(name);
        }
    });
    return rejected;
}

}  // namespace TuningRecords
