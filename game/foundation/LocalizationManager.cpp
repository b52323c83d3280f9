/*
 * Forwards language and key lookups to the engine's localisation table and keeps no state.
 */
#include "game/foundation/LocalizationManager.h"

#include "engine/text/Localization.h"

std::string LocalizationManager::GetLanguage() { return engine::Localization::CurrentLanguage(); }

std::string LocalizationManager::GetTranslation(const std::string& key) {
    return engine::Localization::GetTranslation(key);
}
