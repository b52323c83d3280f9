#pragma once
// The speed run's in-match progress: the current and best percent and a filled bar.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace vorl::speedrungame {

class UIProgressionSpeedRun : public engine::MonoBehaviour {
public:
    void SetProgression(int current, int max);
    // `best` is a percent.
    void SetBest(float best);
    void SetColor(const engine::Color& color);

    engine::Ref<engine::Text> currentScoreText;
    engine::Ref<engine::Text> bestScoreText;
    engine::Ref<engine::Image> progressionImage;
};

}  // namespace vorl::speedrungame
