#pragma once
// Ad calls of the match panels that always end. A panel that waits for an ad must not
// hold the match for ever: the answer comes exactly once, at once as "not watched" when
// no video is ready, and as "not watched" when the kit has not answered in time.
#include <functional>
#include <string>

namespace BoundedAd {

// Real seconds an ad may take before the panel goes on without it.
constexpr float ANSWER_SECONDS = 60.f;

// A rewarded video through the game-services kit; `done(true)` only when it was watched.
void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> done,
                       float timeoutSeconds = ANSWER_SECONDS);
// An interstitial through the ad facade; `done` once it was shown, skipped or timed out.
void ShowInterstitial(const std::string& placement, std::function<void()> done, float timeoutSeconds = ANSWER_SECONDS);

}  // namespace BoundedAd
