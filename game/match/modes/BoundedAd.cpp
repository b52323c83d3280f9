#include "game/match/modes/BoundedAd.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "game/match/BaseGameManager.h"
#include "game/match/BaseUIManager.h"

namespace BoundedAd {

namespace {

engine::Routine Expire(float seconds, std::function<void()> onTimeout) {
    co_await engine::WaitForSecondsRealtime(seconds);
    onTimeout();
}

// The time limit runs on the match (or its screen), so it ends with the match scene.
void StartTimeout(float seconds, std::function<void()> onTimeout) {
    engine::MonoBehaviour* host = BaseGameManager::Instance.get();
    if (!host) host = BaseUIManager::BaseInstance.get();
    if (host && host->gameObject()->activeInHierarchy()) host->StartCoroutine(Expire(seconds, std::move(onTimeout)));
}

}  // namespace

void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> done, float timeoutSeconds) {
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto answer = [pending](bool completed) {
        if (!*pending) return;
        auto fn = std::move(*pending);
        *pending = nullptr;
        fn(completed);
    };
    if (!KitCalls::IsRewardedVideoAvailable()) {
        engine::Log::Info("[BoundedAd] no rewarded video ready for \"" + placement + "\"; going on without it");
        answer(false);
        return;
    }
    StartTimeout(timeoutSeconds, [pending, answer, placement] {
        if (!*pending) return;
        engine::Log::Warning("[BoundedAd] rewarded video \"" + placement + "\" gave no answer in time; going on");
        answer(false);
    });
    KitCalls::ShowRewardedVideo(placement, answer);
}

void ShowInterstitial(const std::string& placement, std::function<void()> done, float timeoutSeconds) {
    auto pending = std::make_shared<std::function<void()>>(std::move(done));
    auto answer = [pending] {
        if (!*pending) return;
        auto fn = std::move(*pending);
        *pending = nullptr;
        fn();
    };
    StartTimeout(timeoutSeconds, [pending, answer, placement] {
        if (!*pending) return;
        engine::Log::Warning("[BoundedAd] interstitial \"" + placement + "\" gave no answer in time; going on");
        answer();
    });
    QuobixServiceLocator::ShowFS(answer, placement);
}

}  // namespace BoundedAd
