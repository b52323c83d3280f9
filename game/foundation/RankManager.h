#pragma once
// Experience to rank through the rank table of the scene. Ranks count from 0; each
// entry's xpRequired is what it takes to pass that rank (not a running total), and
// the last entry's requirement repeats beyond the table.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Singleton.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

class RankManager : public engine::MonoBehaviour {
public:
    struct RankParameters {
        std::shared_ptr<engine::Sprite> icon;
        engine::Color mainColor = engine::Color::white();
        int xpRequired = 0;
    };
    struct EditorReferences {
        std::vector<RankParameters> ranks;
    };
    EditorReferences references;

    // Kept for the run; later copies destroy themselves.
    static inline engine::Singleton<RankManager> Instance;
    using SpriteLoader = std::function<std::shared_ptr<engine::Sprite>(const std::string& name)>;
    // Reads a rank table from a JSON array of {icon, mainColor: [r,g,b,a], xpRequired};
    // icons are named in the file and made by `sprites` when given.
    // Entries needing 0 XP or less, or more than this, are skipped (logged).
    static constexpr long long MAX_XP_REQUIRED = 100000000;
    static std::vector<RankParameters> LoadTable(const std::string& path, const SpriteLoader& sprites = {});

    void Awake() override;
    void OnDestroy() override { Instance.Clear(this); }

    int CachedRank() const { return _cachedRank; }
    int CachedXp() const { return _cachedXp; }
    int XpReward() const { return _xpReward; }

    void CalculatePlayerRank();
    void AddXpReward(int reward);
    void CashInXpReward();
    RankParameters GetRankParameters(int rank) const;
    bool IsMaxRank(int rank) const;
    void IncreaseRank();
    void ReduceRank();

    // The rank and progress that `xp` gives with this table.
    std::pair<int, int> RankOf(int xp) const;

private:
    int SumOfFirst(int count) const;
    int _cachedRank = 0;
    int _cachedXp = 0;
    int _xpReward = 0;
};
