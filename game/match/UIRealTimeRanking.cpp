/*
 * Turns an ordered list of vorls into coloured ranking lines. UpdateRanking asks the subclass's
 * ConvertToRanking for texts, colours and points, gives them to ComputeLayout, then writes the
 * result into the line elements and the separate line for the local player. The subclasses differ
 * in the text they build and share Colors. The input order is kept as it comes; nothing here
 * sorts.
 */
#include "game/match/UIRealTimeRanking.h"

#include "engine/text/Formatter.h"
#include "game/foundation/LocalizationManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/home/SkinParameters.h"
#include "game/home/Skin.h"
#include "game/match/Vorl.h"

using namespace engine;

void UIRealTimeRankingElement::SetColor(const Color& textColor, const Color& bgColor) {
    if (scoreText) scoreText->set_color(textColor);
    if (backgroundImage) backgroundImage->set_color(bgColor);
}

void UIRealTimeRankingElement::SetText(const std::string& str) {
    if (scoreText) scoreText->set_text(str);
}

void UIRealTimeRankingElement::SetOffset(float offsetPercent) {
    // Shares can fall below zero far down the list, hence the clamp. With a leader at 100, second
    // place at 80 gets 0.8 - 0.1 = 0.7 and lies at x = -51; third place at 5 gets -0.15, clamped
    // to 0, and lies at -30.
    if (contentTransform) contentTransform->set_anchoredPosition({OffsetX(Mathf::Clamp01(offsetPercent)), 0});
}

void UIRealTimeRanking::UpdateRanking(const std::vector<Vorl*>& vorls) {
    const std::vector<GameRank> ranks = ConvertToRanking(vorls);
    const Layout l = ComputeLayout(ranks, static_cast<int>(rankingElements.size()));
    for (size_t i = 0; i < rankingElements.size(); ++i) {
        UIRealTimeRankingElement* e = rankingElements[i].get();
        if (!e) continue;
        // The entry indexes ranks, not vorls: the two can differ because conversion drops null
        // vorls. A negative entry hides the line, and must be skipped before ranks is read.
        const int entry = l.lineEntry[i];
        e->gameObject()->SetActive(entry >= 0);
        if (entry < 0) continue;
        e->SetColor(ranks[entry].textColor, ranks[entry].backgroundColor);
        e->SetText(ranks[entry].content);
        e->SetOffset(l.lineOffset[i]);
    }
    // This line shows only when the local player is in the ranks but beyond the regular lines, so
    // the player is not listed twice.
    if (UIRealTimeRankingElement* local = localPlayerElement.get()) {
        local->gameObject()->SetActive(l.localEntry >= 0);
        if (l.localEntry >= 0) {
            const GameRank& r = ranks[l.localEntry];
            local->SetColor(r.textColor, r.backgroundColor);
            local->SetText(r.content);
            local->SetOffset(l.localOffset);
        }
    }
}

void UIRealTimeRanking::Colors(const Vorl& v, Color& text, Color& background) {
    const SkinParameters& skin = v.CurrentSkinParameters();
    if (v.IsLocalPlayer()) {
        text = skin.rankingColor;
        background = skin.mainColor;
    } else {
        text = skin.botRankingColor;
        background = BOT_BACKGROUND;
    }
}

std::string UIRealTimeRankingTimer::LineText(int place, int points, const std::string& pointWord,
                                             const std::string& pseudo) {
    // No space stands between points and word: place 1 with 12 points and the word "pts" gives "1
    // - 12pts name".
    return Formatter::Format("{0} - {1}{2} {3}", place, points, pointWord, pseudo);
}

std::vector<UIRealTimeRanking::GameRank> UIRealTimeRankingTimer::ConvertToRanking(const std::vector<Vorl*>& vorls) {
    std::vector<GameRank> out;
    for (size_t i = 0; i < vorls.size(); ++i) {
        const Vorl* v = vorls[i];
        if (!v) continue;
        GameRank r;
        r.points = v->Points();
        // Zero takes the singular word too, as does any score below 2.
        const char* word = r.points < 2 ? "TXT_GAME_POINT" : "TXT_GAME_POINTS";
        // The place is the position in the given list, counted from 1.
        r.content = LineText(static_cast<int>(i) + 1, r.points, LocalizationManager::GetTranslation(word), v->Pseudo());
        Colors(*v, r.textColor, r.backgroundColor);
        r.isLocalPlayer = v->IsLocalPlayer();
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<UIRealTimeRanking::GameRank> UIRealTimeRankingBattleRoyale::ConvertToRanking(
    const std::vector<Vorl*>& vorls) {
    std::vector<GameRank> out;
    for (const Vorl* v : vorls) {
        if (!v) continue;
        GameRank r;
        r.points = v->Points();
        r.content = Formatter::Format("{0} {1} - {2}", LocalizationManager::GetTranslation("TXT_GAME_LEVEL"), v->Level(),
                                      v->Pseudo());
        Colors(*v, r.textColor, r.backgroundColor);
        r.isLocalPlayer = v->IsLocalPlayer();
        out.push_back(std::move(r));
    }
    return out;
}
