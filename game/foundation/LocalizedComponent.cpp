/*
 * Ties a language-change subscription to the enabled state and hands the looked-up entry to the
 * subclass.
 */
#include "game/foundation/LocalizedComponent.h"

void LocalizedComponent::OnEnable() {
    engine::Localization::OnLanguageChanged().Subscribe(this, &LocalizedComponent::Refresh);
    // Catches up with a language change missed while disabled.
    Refresh();
}

void LocalizedComponent::OnDisable() {
    engine::Localization::OnLanguageChanged().Unsubscribe(this, &LocalizedComponent::Refresh);
}

void LocalizedComponent::Refresh() { UpdateTranslation(engine::Localization::GetEntry(PhraseName)); }
