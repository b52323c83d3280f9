#pragma once
// Base of the components that follow a table entry (`PhraseName`): UpdateTranslation
// runs with the entry of the current language whenever the component is enabled and
// whenever the language changes (with no entry when the table has none).
#include <string>

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"

class LocalizedComponent : public engine::MonoBehaviour {
public:
    std::string PhraseName;

    void OnEnable() override;
    void OnDisable() override;
    virtual void UpdateTranslation(const engine::LocalizedEntry* translation) = 0;

private:
    void Refresh();
};
