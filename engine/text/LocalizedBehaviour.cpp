/*
 * Subscribes to language changes while enabled, and refreshes at once on enabling because changes
 * made while disabled were not heard.
 */
#include "engine/text/LocalizedBehaviour.h"

namespace engine {

void LocalizedBehaviour::OnEnable() {
    Localization::OnLanguageChanged().Subscribe(this, &LocalizedBehaviour::Refresh);
    Refresh();
}

void LocalizedBehaviour::OnDisable() { Localization::OnLanguageChanged().Unsubscribe(this, &LocalizedBehaviour::Refresh); }

void LocalizedBehaviour::Refresh() { UpdateTranslation(Localization::GetEntry(PhraseName)); }

}  // namespace engine
