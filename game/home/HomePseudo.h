#pragma once
// The player-name field of the home screen.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class InputField;
}

class HomePseudo : public engine::MonoBehaviour {
public:
    engine::Ref<engine::InputField> pseudoField;

    void SetPseudo(const std::string& pseudo);
    void SetColor(const engine::Color& color);
    // Bound to the field's end of edit.
    void CALLBACK_EVENT_OnChangePseudo(const std::string& newPseudo);
};
