/*
 * Shows one of two title objects at start, depending on whether the language is Chinese.
 */
#include "game/home/HomeTitle.h"

#include "game/foundation/LocalizationManager.h"

void HomeTitle::Start() {
    const bool chinese = LocalizationManager::GetLanguage() == "Chinese";
    if (titleChinese) titleChinese->SetActive(chinese);
    if (title) title->SetActive(!chinese);
}
