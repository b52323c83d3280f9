#pragma once
// Typed tuning records. Each has its defaults in its constructor; at start-up the
// loader replaces it by the remote tuning item of the same type name, read by the
// kit's typed reader, whose fields are matched by these exact names (`Mutlipliers`
// included).
#include <optional>
#include <string>
#include <vector>

#include "kit/RemoteFields.h"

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

    KIT_REMOTE_FIELDS(UseLiveOpsFeatures, AutoRunControls, ReviveWithRV, ModifySpeed, StartSpeedModifier,
                      EndSpeedModifier, DebugScreenAvailable, DisableRank)
    static constexpr kit::FieldRange RemoteRanges[] = {{"StartSpeedModifier", 0.05, 20}, {"EndSpeedModifier", 0.05, 20}};
};

class HalfTimeConfig {
public:
    static constexpr const char* TypeName = "HalfTimeConfig";
    bool UseHalfTime = true;
    bool NoMessage = true;
    bool RVToGetBigger = true;

    KIT_REMOTE_FIELDS(UseHalfTime, NoMessage, RVToGetBigger)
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

    KIT_REMOTE_FIELDS(FrenzyModeEnabled, FrenzyModeTime, FrenzyModeMinSizeMult, FrenzyModeMaxSizeMult,
                      FrenzyModeMinSpeedMult, FrenzyModeMaxSpeedMult, ChaseModeEnabled, ChaseModeTime,
                      ChaseModeMinSizeMult, ChaseModeMaxSizeMult, ChaseModeMinSpeedMult,
                      ChaseModeMaxSpeedMult)
    static constexpr kit::FieldRange RemoteRanges[] = {
        {"FrenzyModeTime", 0, 600},         {"ChaseModeTime", 0, 600},          {"FrenzyModeMinSizeMult", 0.01, 100},
        {"FrenzyModeMaxSizeMult", 0.01, 100}, {"FrenzyModeMinSpeedMult", 0.01, 100}, {"FrenzyModeMaxSpeedMult", 0.01, 100},
        {"ChaseModeMinSizeMult", 0.01, 100}, {"ChaseModeMaxSizeMult", 0.01, 100}, {"ChaseModeMinSpeedMult", 0.01, 100},
        {"ChaseModeMaxSpeedMult", 0.01, 100}};
};

// Point multipliers by leaderboard position (0 = leader).
class CatchUpConfig {
public:
    static constexpr const char* TypeName = "CatchUpConfig";
    bool UseCatchUp = false;
    std::string Mutlipliers = "1,1,1,1,1,1,1";

    // Appends the parsed `Mutlipliers` to the list (a piece that is not a number counts as 1).
    // A piece outside 0 .. MAX_MULTIPLIER is logged and counts as 1 too.
    static constexpr float MAX_MULTIPLIER = 100;
    void SetMultiplier();
    const std::vector<float>& RealMultipliers() const { return _realMultipliers; }

    KIT_REMOTE_FIELDS(UseCatchUp, Mutlipliers)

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

    KIT_REMOTE_FIELDS(UseCurrency, sizeMultiplier, SkinPricesString)
    static constexpr kit::FieldRange RemoteRanges[] = {{"sizeMultiplier", 0, 1000}};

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

    KIT_REMOTE_FIELDS(UseScore, Score1, Score2, Score3, Score4, Score5, Score6, Score7, Score8, Score9,
                      Score10, Score11, Score12, Score13, Score14, Score15, Score16, Score17, Score18)
    static constexpr kit::FieldRange RemoteRanges[] = {
        {"Score1", 0, 1000},  {"Score2", 0, 1000},  {"Score3", 0, 1000},  {"Score4", 0, 1000},  {"Score5", 0, 1000},
        {"Score6", 0, 1000},  {"Score7", 0, 1000},  {"Score8", 0, 1000},  {"Score9", 0, 1000},  {"Score10", 0, 1000},
        {"Score11", 0, 1000}, {"Score12", 0, 1000}, {"Score13", 0, 1000}, {"Score14", 0, 1000}, {"Score15", 0, 1000},
        {"Score16", 0, 1000}, {"Score17", 0, 1000}, {"Score18", 0, 1000}};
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

    KIT_REMOTE_FIELDS(StartBigger, BadGameTrigger, BadGameMessage, BadGamePositionTrigger, BadGameMaxPercent,
                      BadGameMinPercent, FirstGameTrigger, FirstGameMessage, FirstGamePositionTrigger,
                      FirstGameMaxPercent, FirstGameMinPercent, DeathTrigger, DeathMessage, DeathMaxPercent,
                      DeathMinPercent, AfterFS)
    static constexpr kit::FieldRange RemoteRanges[] = {
        {"BadGamePositionTrigger", 0, 1000}, {"BadGameMaxPercent", 0, 100},  {"BadGameMinPercent", 0, 100},
        {"FirstGamePositionTrigger", 0, 1000}, {"FirstGameMaxPercent", 0, 100}, {"FirstGameMinPercent", 0, 100},
        {"DeathMaxPercent", 0, 100},         {"DeathMinPercent", 0, 100}};
};

// Extra time at the end of a timed match or speed run.
class ExtraTimeConfig {
public:
    static constexpr const char* TypeName = "ExtraTimeConfig";
    bool ExtraTimeEnabled = true;
    int ExtraTime = 30;

    KIT_REMOTE_FIELDS(ExtraTimeEnabled, ExtraTime)
    static constexpr kit::FieldRange RemoteRanges[] = {{"ExtraTime", 0, 600}};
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

    KIT_REMOTE_FIELDS(UseRestrictions, FrequencyRestrictions, DayRate, HourRate, SessionRate, GameRate,
                      MapRate, UseCaps, DayCap, HourCap, SessionCap, GameCap, UseConditions, LessThanScore,
                      MoreThanScore)
};

class ExtraTimeTriggerConfig : public TriggerBase {
public:
    static constexpr const char* TypeName = "ExtraTimeTriggerConfig";
    const char* RuleTypeName() const override { return TypeName; }
};

