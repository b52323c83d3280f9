#pragma once
// Base of components that follow the localisation table: each time the component is
// enabled and each time the current language changes while it is, UpdateTranslation
// gets the current language's entry of `PhraseName` (null when the table has none).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/text/Localization.h"

namespace engine {

class LocalizedBehaviour : public MonoBehaviour {
public:
    std::string PhraseName;

    void OnEnable() override;
    void OnDisable() override;
    // Calls UpdateTranslation with the current entry now.
    void Refresh();

protected:
    virtual void UpdateTranslation(const LocalizedEntry* entry) {}
};

}  // namespace engine
