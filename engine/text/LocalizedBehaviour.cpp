#include "engine/text/LocalizedBehaviour.h"

namespace engine {

void LocalizedBehaviour::OnEnable() {
    if (!_token) {
        Ref<LocalizedBehaviour> self(this);
        _token = Localization::OnLanguageChanged().Subscribe([self] {
            if (self) self->Refresh();
        });
    }
    Refresh();
}

void LocalizedBehaviour::OnDisable() {
    if (_token) Localization::OnLanguageChanged().Unsubscribe(_token);
    _token = 0;
}

void LocalizedBehaviour::Refresh() { UpdateTranslation(Localization::GetEntry(PhraseName)); }

}  // namespace engine
