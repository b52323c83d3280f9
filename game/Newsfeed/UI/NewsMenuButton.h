#pragma once
// The home screen's news button: a badge with the count of unread items that pulses
// while there are any, and the popup it opens.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/QixPulse.h"

namespace Quobix::Newsfeed::UI::View {

class NewsPopupView;

class NewsMenuButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> roosterImage;
    engine::Ref<engine::Text> roosterText;
    engine::Ref<NewsPopupView> newsPopupView;
    std::vector<engine::Ref<Quobix::UI::QixPulse>> pulses;

    void Start() override;
    void UpdateRooster(int count);
    void OnRoosterChange(int count);
    void ShowNewsfeed();
    void HideNewsfeed();

private:
    void StopPulses();
};

}  // namespace Quobix::Newsfeed::UI::View
