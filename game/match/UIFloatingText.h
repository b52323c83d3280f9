#pragma once
// Texts that float up over the match: points, kills and level-ups.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
}
class ObjectPool;

class UIFloatingText : public engine::MonoBehaviour {
public:
    engine::Ref<ObjectPool> textPool;
    engine::Ref<engine::Text> levelUpText;
    engine::Ref<engine::Text> killText;

    void ShowText(const std::string& str);
    void ShowLevelUp(const engine::Color& color, bool isMaxLevel);
    void ShowKill(const engine::Color& color, int count, int pts);

    // The localisation key of a kill label for a streak count.
    static std::string KillLabelKey(int count);
};
