/*
 * Turns the player's total experience into a rank by paying off a table of per-rank costs.
 * LoadTable reads such a table from JSON, RankOf does the arithmetic, and CalculatePlayerRank
 * caches the result. The total itself lives in PlayerData, so after a change to it the cache is
 * stale until CalculatePlayerRank runs again. The xpRequired values are costs of single ranks, not
 * running totals.
 */
#include "game/foundation/Tuning.h"
#include "game/foundation/RankManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "game/foundation/ABTestLoader.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/Links.h"
#include "game/home/AchievementKeys.h"


std::vector<RankManager::RankParameters> RankManager::LoadTable(const std::string& path, const SpriteLoader& sprites) {
    std::vector<RankParameters> out;
    auto text = engine::Files::ReadText(path, engine::Files::MAX_SETTINGS_BYTES);
    // With exceptions off, bad JSON comes back as a discarded value, which the check below handles
    // like an unreadable file.
    auto j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!text || j.is_discarded() || !j.is_array()) {
        engine::Log::Error("[RankManager.LoadTable] cannot read the rank table " + path);
        return out;
    }
    for (auto& e : j) {
        // The order matters: e["xpRequired"] throws on an array or a number, and on an object
        // without the key it would insert a null.
        if (!e.is_object() || !e.contains("xpRequired") || !e["xpRequired"].is_number_integer()) {
            engine::Log::Warning("[RankManager.LoadTable] skipped an entry without xpRequired in " + path);
            continue;
        }
        // Read as long long so that a number too big for int meets the range check before it is
        // narrowed.
        const long long xp = e["xpRequired"].get<long long>();
        // A rank that takes nothing (or less) to pass would make every rank the same.
        if (xp <= 0 || xp > MAX_XP_REQUIRED) {
            engine::Log::Warning("[RankManager.LoadTable] skipped an entry needing " + std::to_string(xp) + " XP in " + path +
                                 " (expected 1 .. " + std::to_string(MAX_XP_REQUIRED) + ")");
            continue;
        }
        RankParameters r;
        r.xpRequired = static_cast<int>(xp);
        if (sprites && e.contains("icon") && e["icon"].is_string()) r.icon = sprites(e["icon"].get<std::string>());
        if (e.contains("mainColor") && e["mainColor"].is_array() && e["mainColor"].size() >= 3) {
            auto& c = e["mainColor"];
            // Missing or non-numeric parts take the default, so [0.2, 0.4, 0.6] gets an alpha of
            // 1.
            auto at = [&](size_t i, float d) { return i < c.size() && c[i].is_number() ? c[i].get<float>() : d; };
            r.mainColor = {at(0, 1), at(1, 1), at(2, 1), at(3, 1)};
        }
        out.push_back(r);
    }
    return out;
}

void RankManager::Awake() {
    // A home scene opened without the boot scene is replaced by it at once; the
    // progress store must not be loaded before the tuning records are final.
    if (!Instance && !ABTestLoader::Instance()) return;
    if (!Instance.Keep(this)) return;
    CalculatePlayerRank();
}

// Returns the rank and the experience left towards the next. With costs 100, 200, 300 and xp 1000
// the loop leaves rank 3 and 400; the last cost then repeats once, giving rank 4 and 100 left. The
// costs must not decrease along the table, since the loop goes on past one that rest cannot cover.
std::pair<int, int> RankManager::RankOf(int xp) const {
    const auto& table = references.ranks;
    if (table.empty()) return {0, xp};
    int rank = 0;
    int rest = xp;
    for (auto& entry : table)
        if (rest >= entry.xpRequired) {
            ++rank;
            rest -= entry.xpRequired;
        }
    int last = table.back().xpRequired;
    if (last > 0 && rest >= last) {
        int k = rest / last;
        rank = static_cast<int>(table.size()) + k;
        rest -= k * last;
    }
    return {rank, rest};
}

void RankManager::CalculatePlayerRank() {
    const auto& table = references.ranks;
    if (table.empty()) {
        engine::Log::Error("[RankManager.CalculatePlayerRank] the rank table is empty; rank 0");
    } else if (table.back().xpRequired <= 0) {
        engine::Log::Error("[RankManager.CalculatePlayerRank] the last rank needs " +
                           std::to_string(table.back().xpRequired) + " XP; ranks beyond the table are not counted");
    }
    auto [rank, rest] = RankOf(PlayerData::Instance()->Xp());
    _cachedRank = rank;
    _cachedXp = rest;
    Links::AchievementManager->SetPersistentData(AchievementKeys::Rank, rank);
}

// The experience is saved at once, but the cached rank stays as it was until CashInXpReward
// recalculates it.
void RankManager::AddXpReward(int reward) {
    // Paid with the rank display off too: the home cashes it in without showing it.
    _xpReward += reward;
    PlayerData* data = PlayerData::Instance();
    data->AddXp(reward);
    data->SaveData();
}

void RankManager::CashInXpReward() {
    _xpReward = 0;
    CalculatePlayerRank();
}

RankManager::RankParameters RankManager::GetRankParameters(int rank) const {
    const auto& table = references.ranks;
    if (table.empty()) {
        engine::Log::Error("[RankManager.GetRankParameters] the rank table is empty");
        return {};
    }
    // Ranks past the table use its last entry: with three entries, rank 7 reads index 2. The empty
    // case must return first, as clamp needs a lower bound no higher than the upper one.
    return table[std::clamp(rank, 0, static_cast<int>(table.size()) - 1)];
}

bool RankManager::IsMaxRank(int rank) const { return rank >= static_cast<int>(references.ranks.size()) - 1; }

// With costs 100, 200, 300 a count of 2 gives 300, the least experience for rank 2. Counts past
// the table add nothing more.
int RankManager::SumOfFirst(int count) const {
    long long sum = 0;
    int n = std::min(count, static_cast<int>(references.ranks.size()));
    for (int i = 0; i < n; ++i) sum += std::max(0, references.ranks[i].xpRequired);
    return static_cast<int>(std::min<long long>(sum, PlayerData::MAX_XP));
}

// Partial progress is dropped: with costs 100, 200, 300 and 250 experience, rank 1 becomes rank 2
// at exactly 300.
void RankManager::IncreaseRank() {
    PlayerData* data = PlayerData::Instance();
    data->SetXp(SumOfFirst(_cachedRank + 1));
    data->SaveData();
    CalculatePlayerRank();
}

// Lands on the start of the rank below: with the same costs, rank 2 goes to 100 experience, which
// is rank 1 with nothing left over.
void RankManager::ReduceRank() {
    if (_cachedRank == 0) return;
    PlayerData* data = PlayerData::Instance();
    data->SetXp(SumOfFirst(_cachedRank - 1));
    data->SaveData();
    CalculatePlayerRank();
}
