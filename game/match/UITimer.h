#pragma once
// A clock label in minutes and seconds.
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Text;
}

class UITimer : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Text> timeText;

    void SetTime(int seconds);
    // "mm:ss" of a time span; hours are dropped.
    static std::string Format(int seconds);
};
