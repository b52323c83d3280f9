/*
 * Looks up the translated format on each call, so a language change appears at the next SetCount
 * and not before.
 */
#include "game/match/UICounter.h"

#include "engine/text/Formatter.h"
#include "game/foundation/LocalizationManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

void UICounter::SetCount(int count) {
    if (countText)
        countText->set_text(engine::Formatter::Format(LocalizationManager::GetTranslation(countLocalizationLabel), count));
}
