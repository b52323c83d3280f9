#pragma once
// The live ranking: a short list of the leading vorls, with the user's own line added
// below when the user is not among them.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
class Vorl;

class UIRealTimeRankingElement : public engine::MonoBehaviour {
public:
    engine::Ref<engine::RectTransform> contentTransform;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Image> backgroundImage;

    void SetColor(const engine::Color& textColor, const engine::Color& bgColor);
    void SetText(const std::string& str);
    void SetOffset(float offsetPercent);
    // Sideways position of a line: the leader's line lies furthest out.
    static float OffsetX(float offsetPercent) { return engine::Mathf::Lerp(-30.f, -60.f, offsetPercent); }
};

class UIRealTimeRanking : public engine::MonoBehaviour {
public:
    struct GameRank {
        int points = 0;
        std::string content;
        engine::Color textColor;
        engine::Color backgroundColor;
        bool isLocalPlayer = false;
    };
    static constexpr engine::Color BOT_BACKGROUND{0, 0, 0, 150.f / 255.f};

    std::vector<engine::Ref<UIRealTimeRankingElement>> rankingElements;
    engine::Ref<UIRealTimeRankingElement> localPlayerElement;

    // The vorls in ranking order.
    void UpdateRanking(const std::vector<Vorl*>& vorls);
    virtual std::vector<GameRank> ConvertToRanking(const std::vector<Vorl*>& vorls) = 0;

    // What the lines show: for each line the entry it shows (-1: hidden) and its offset,
    // then the user's extra line (entry -1 when hidden).
    struct Layout {
        std::vector<int> lineEntry;
        std::vector<float> lineOffset;
        int localEntry = -1;
        float localOffset = 0;
    };
    static Layout ComputeLayout(const std::vector<GameRank>& ranks, int lineCount) {
        Layout l;
        // Offsets are shares of the leader's points (1 when nobody has scored).
        const float top = !ranks.empty() && ranks[0].points > 0 ? static_cast<float>(ranks[0].points) : 1.f;
        auto offset = [&](int i) { return static_cast<float>(ranks[i].points) / top - 0.1f * static_cast<float>(i); };
        bool userShown = false;
        for (int i = 0; i < lineCount; ++i) {
            const bool has = i < static_cast<int>(ranks.size());
            l.lineEntry.push_back(has ? i : -1);
            l.lineOffset.push_back(has ? offset(i) : 0.f);
            if (has && ranks[i].isLocalPlayer) userShown = true;
        }
        if (!userShown)
            for (int j = 0; j < static_cast<int>(ranks.size()); ++j)
                if (ranks[j].isLocalPlayer) {
                    l.localEntry = j;
                    l.localOffset = offset(j);
                    break;
                }
        return l;
    }
    // Line colours of a player: the user's skin colours, or a bot's on a dark band.
    static void Colors(const Vorl& v, engine::Color& text, engine::Color& background);
};

// Timed match and event mode: "place - points pts name".
class UIRealTimeRankingTimer : public UIRealTimeRanking {
public:
    std::vector<GameRank> ConvertToRanking(const std::vector<Vorl*>& vorls) override;
    static std::string LineText(int place, int points, const std::string& pointWord, const std::string& pseudo);
};

// Battle royale: "Level N - name".
class UIRealTimeRankingBattleRoyale : public UIRealTimeRanking {
public:
    std::vector<GameRank> ConvertToRanking(const std::vector<Vorl*>& vorls) override;
};
