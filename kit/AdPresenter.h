#pragma once
// Shows an ad and reports how it ended. Headless runs take the outcome from the
// settings after the configured latency on the engine clock; windowed runs show a
// rewarded video as a full-screen overlay with a countdown and a close button.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/KitSettings.h"

namespace kit {

enum class AdFormat { RewardedVideo, Interstitial };
const char* AdFormatName(AdFormat f);

struct AdRequest {
    AdFormat format = AdFormat::RewardedVideo;
    std::string placement;
    AdPlacementSettings settings;  // of this placement
    double windowedSeconds = 5;    // countdown of a windowed rewarded video
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // Calls `done` exactly once, on a later frame, with the outcome.
    virtual void Present(const AdRequest& request, std::function<void(AdOutcome)> done) = 0;
    // Once per frame (the kit's step).
    virtual void Step() {}
    virtual bool showing() const = 0;
};

// The outcome from the settings once the latency has passed on the engine clock.
class HeadlessAdPresenter : public AdPresenter {
public:
    void Present(const AdRequest& request, std::function<void(AdOutcome)> done) override;
    void Step() override;
    bool showing() const override { return !_pending.empty(); }

private:
    struct Pending {
        double due;
        AdOutcome outcome;
        std::function<void(AdOutcome)> done;
    };
    std::vector<Pending> _pending;
};

// Null when this build has no developer overlay to draw with.
std::unique_ptr<AdPresenter> MakeWindowedAdPresenter();

}  // namespace kit
