/*
 * Keeps the badge of the news button in step with the unread count and opens or hides the popup.
 * Start reads the current count once, and from then on the manager's event drives UpdateRooster.
 */
#include "game/Newsfeed/UI/NewsMenuButton.h"

#include "game/Newsfeed/NewsfeedManager.h"
#include "game/Newsfeed/UI/NewsPopupView.h"

namespace Quobix::Newsfeed::UI::View {

// Clears running tweens as well as disabling the component, so that no pulse is left half way.
void NewsMenuButton::StopPulses() {
    for (auto& pulse : pulses)
        if (pulse) {
            pulse->set_enabled(false);
            pulse->ClearAllTweensAndTimers();
        }
}

void NewsMenuButton::Start() {
    StopPulses();
    NewsfeedManager::OnRooterChange().Subscribe(this, &NewsMenuButton::OnRoosterChange);
    if (newsPopupView) newsPopupView->Hide();
    // The event reports only later changes, so a count set before this button started has to be
    // fetched here.
    UpdateRooster(NewsfeedManager::RoosterNewsCount());
}

// Zero or less hides the badge and stops the pulses; a count of 3 shows "3" and enables them. Each
// part is optional and is skipped when not assigned.
void NewsMenuButton::UpdateRooster(int count) {
    if (count <= 0) {
        if (roosterImage) roosterImage->gameObject()->SetActive(false);
        if (roosterText) roosterText->gameObject()->SetActive(false);
        StopPulses();
        return;
    }
    if (roosterImage) roosterImage->gameObject()->SetActive(true);
    if (roosterText) {
        roosterText->set_text(std::to_string(count));
        roosterText->gameObject()->SetActive(true);
    }
    for (auto& pulse : pulses)
        if (pulse) pulse->set_enabled(true);
}

void NewsMenuButton::OnRoosterChange(int count) { UpdateRooster(count); }

void NewsMenuButton::ShowNewsfeed() {
    if (newsPopupView) newsPopupView->Show();
}

void NewsMenuButton::HideNewsfeed() {
    if (newsPopupView) newsPopupView->Hide();
}

}  // namespace Quobix::Newsfeed::UI::View
