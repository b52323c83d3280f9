#pragma once
// A count shown through a localised format with one argument (kills, vorls left).
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

class UICounter : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> countText;
    std::string countLocalizationLabel;

    void SetCount(int count);
};
