#include "game/foundation/LocalizedComponent.h"

void LocalizedComponent::OnEnable() {
    if (!_languageToken) {
        engine::Ref<LocalizedComponent> self(this);
        _languageToken = engine::Localization::OnLanguageChanged().Subscribe([self] {
            if (self) self->Refresh();
        });
    }
    Refresh();
}

void LocalizedComponent::OnDisable() {
    engine::Localization::OnLanguageChanged().Unsubscribe(_languageToken);
    _languageToken = 0;
}

void LocalizedComponent::Refresh() { UpdateTranslation(engine::Localization::GetEntry(PhraseName)); }
