/*
 * Turns a speed run's counts into a percent text and a bar fill, and prints the best percent
 * beside them. Each widget is checked on its own, so one that is not set is skipped and the others
 * still update.
 */
#include "game/match/modes/speedrungame/UIProgressionSpeedRun.h"

#include "engine/text/Formatter.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/LocalizationManager.h"

namespace vorl::speedrungame {

void UIProgressionSpeedRun::SetProgression(int current, int max) {
    // An empty city has nothing to share: 0 %, never a division by zero.
    const float share = max > 0 ? static_cast<float>(current) / static_cast<float>(max) : 0.f;
    // The text takes a percent and the bar the bare fraction: 30 of 120 is a share of 0.25, shown
    // as 25.00% and a quarter fill.
    if (currentScoreText) currentScoreText->set_text(engine::Formatter::Format("{0:0.00}%", share * 100.f));
    if (progressionImage) progressionImage->set_fillAmount(share);
}

void UIProgressionSpeedRun::SetBest(float best) {
    if (bestScoreText)
        bestScoreText->set_text(
            engine::Formatter::Format("{0} {1:0.00}%", LocalizationManager::GetTranslation("TXT_GAME_BEST"), best));
}

void UIProgressionSpeedRun::SetColor(const engine::Color& color) {
    if (progressionImage) progressionImage->set_color(color);
}

}  // namespace vorl::speedrungame
