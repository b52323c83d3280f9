/*
 * Queues ad requests with a due time on the real-time clock and reports their configured outcomes
 * from Step.
 */
#include "kit/AdPresenter.h"

#include "engine/core/FrameLoop.h"

namespace kit {

const char* AdFormatName(AdFormat f) { return f == AdFormat::RewardedVideo ? "rewardedVideo" : "interstitial"; }

void HeadlessAdPresenter::Present(const AdRequest& request, std::function<void(AdOutcome)> done) {
    _pending.push_back({engine::FrameLoop::realtime() + request.settings.latencySeconds, request.settings.outcome,
                        std::move(done)});
}

void HeadlessAdPresenter::Step() {
    const double now = engine::FrameLoop::realtime();
    // Callbacks may present again: take the due ones out first.
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        // The tolerance absorbs rounding that leaves the clock just short of the due time.
        if (now + 1e-9 >= it->due) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    // A request made inside a callback waits for a later Step, even with no latency.
    for (auto& p : due) p.done(p.outcome);
}

}  // namespace kit
