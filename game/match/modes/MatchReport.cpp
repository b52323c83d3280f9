/*
 * Collects finished matches in one process-wide list and turns them into JSON for the run report.
 * Record adds the achievement counters to a match and stores it; MatchesJson walks the list in the
 * order of recording, while PlayerDataJson reads the player's data at the time of the call.
 * AddReportSections hands these builders over as functions, so they can still pick up matches
 * recorded after it ran.
 */
#include "game/match/modes/MatchReport.h"

#include "engine/core/RunReport.h"
#include "game/foundation/Links.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/RankManager.h"
#include "game/home/AchievementKeys.h"
#include "game/match/modes/ScreenLabels.h"

namespace {
std::vector<MatchReport::Match>& Store() {
    static std::vector<MatchReport::Match> m;
    return m;
}
}  // namespace

void MatchReport::Record(Match match) {
    // The counters are copied at this moment, so Record has to run before the temporary data is
    // reset for another match. A counter already in the match under the same name is overwritten.
    for (const auto& [key, value] : Links::AchievementManager->TemporaryData())
        match.counters[std::string(AchievementKeyNames::Name(key))] = value;
    Store().push_back(std::move(match));
}
const std::vector<MatchReport::Match>& MatchReport::Matches() { return Store(); }
void MatchReport::Clear() { Store().clear(); }

// The ordered JSON type keeps keys in the order they are assigned, so moving an assignment changes
// the layout of the report.
nlohmann::ordered_json MatchReport::MatchesJson() {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Match& m : Store()) {
        nlohmann::ordered_json players = nlohmann::ordered_json::array();
        for (const Player& p : m.players) {
            nlohmann::ordered_json j;
            j["id"] = p.id;
            j["name"] = p.name;
            j["bot"] = p.bot;
            // A player who is not a bot gets null here, even if botLevel holds text.
            j["botLevel"] = p.bot ? nlohmann::ordered_json(p.botLevel) : nlohmann::ordered_json(nullptr);
            j["level"] = p.level;
            j["points"] = p.points;
            j["place"] = p.place;
            players.push_back(std::move(j));
        }
        nlohmann::ordered_json j;
        j["mode"] = m.mode;
        j["map"] = m.map;
        j["seconds"] = m.seconds;
        j["players"] = std::move(players);
        j["userPlace"] = m.userPlace;
        j["stars"] = m.stars;
        j["bestScore"] = m.bestScore;
        nlohmann::ordered_json swallows;
        swallows["swallowed"] = m.swallowed;
        swallows["creditedLate"] = m.creditedLate;
        swallows["lost"] = m.lost;
        swallows["bySize"] = m.swallowedBySize;
        j["swallows"] = std::move(swallows);
        j["userDistance"] = {{"beforeHalfTime", m.userDistanceBeforeHalfTime},
                             {"afterHalfTime", m.userDistanceAfterHalfTime}};
        // From here a key appears only when its field was set, so a reader can tell 0 kills from a
        // mode that does not count them.
        if (m.kills) j["kills"] = *m.kills;
        if (m.eaten) j["eaten"] = *m.eaten;
        // Tied to eaten as well: a match with eaten = false and no killer reports killerId as
        // null, while one without eaten has no such key at all.
        if (m.eaten) j["killerId"] = m.killerId ? nlohmann::ordered_json(*m.killerId) : nlohmann::ordered_json(nullptr);
        if (m.respawned) j["respawned"] = *m.respawned;
        if (m.progress) j["progress"] = *m.progress;
        if (m.bestPercent) j["bestPercent"] = *m.bestPercent;
        if (m.extraTimeSeconds) j["extraTimeSeconds"] = *m.extraTimeSeconds;
        if (m.halfTime) j["halfTime"] = *m.halfTime;
        if (m.powerModes) j["powerModes"] = *m.powerModes;
        if (m.chests) j["chests"] = *m.chests;
        if (m.movers) j["movers"] = *m.movers;
        if (m.fellThrough) j["fellThrough"] = *m.fellThrough;
        if (m.leftMap) j["leftMap"] = *m.leftMap;
        j["counters"] = m.counters;
        out.push_back(std::move(j));
    }
    return out;
}

nlohmann::ordered_json MatchReport::PlayerDataJson() {
    PlayerData* d = PlayerData::Instance();
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // Without player data the section is an empty object.
    if (!d) return j;
    j["pseudo"] = d->Pseudo();
    j["skin"] = d->Skin();
    j["xp"] = d->Xp();
    j["bestScoreTimer"] = d->BestScoreTimer();
    j["bestScoreSpeedRun"] = d->BestScoreSpeedRun();
    nlohmann::ordered_json best = nlohmann::ordered_json::object();
    for (const auto& [mode, score] : d->BestScores()) best[mode] = score;
    j["bestScores"] = std::move(best);
    j["lastMode"] = d->LastMode();
    j["lastMap"] = d->LastMap();
    j["unlockedSkins"] = d->UnlockedSkins();
    j["unlockedMaps"] = d->UnlockedMaps();
    j["vibrations"] = d->Vibrations();
    j["lowGraphicSettings"] = d->LowGraphicSettings();
    j["totalMass"] = d->TotalMass();
    // Without a rank manager both keys are left out instead of being reported as 0.
    if (RankManager* r = RankManager::Instance()) {
        j["rank"] = r->CachedRank();
        j["pendingXpReward"] = r->XpReward();
    }
    return j;
}

void MatchReport::AddReportSections() {
    engine::RunReport::AddSection("matches", [] { return MatchesJson(); });
    engine::RunReport::AddSection("playerData", [] { return PlayerDataJson(); });
    engine::RunReport::AddSection("screenLabels", [] { return ScreenLabels::ReportJson(); });
}
