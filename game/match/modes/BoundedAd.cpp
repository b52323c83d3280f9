/*
 * Wraps two callback-based ad calls so that the ad's answer and a time limit compete for one
 * callback. Both routes share a pending function; whichever comes first takes it and the other
 * finds it empty. The limit runs as a coroutine on an object of its own, which stays after an
 * early answer and removes itself when the time is up.
 */
#include "game/match/modes/BoundedAd.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/routine/Routine.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/QuobixServiceLocator.h"

namespace BoundedAd {

namespace {

engine::Routine Expire(float seconds, std::function<void()> onTimeout) {
    // Real time, so a time scale of zero during an ad does not hold up the limit.
    co_await engine::WaitForSecondsRealtime(seconds);
    onTimeout();
}

// Carries one time limit; made in the active scene, so it ends with it.
class AdTimeout : public engine::MonoBehaviour {};

void StartTimeout(float seconds, std::function<void()> onTimeout) {
    engine::GameObject* go = engine::GameObject::Create("AdTimeout");
    engine::Ref<engine::GameObject> ref(go);
    go->AddComponent<AdTimeout>()->StartCoroutine(Expire(seconds, [ref, onTimeout = std::move(onTimeout)] {
        onTimeout();
        // The callback may have led to a scene change, so the object is checked before it is
        // destroyed.
        if (ref) engine::GameObject::Destroy(ref.get());
    }));
}

}  // namespace

void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> done, float timeoutSeconds) {
    auto pending = std::make_shared<std::function<void(bool)>>(std::move(done));
    auto answer = [pending](bool completed) {
        if (!*pending) return;
        // Emptied before the call, so an answer arriving from inside the callback is ignored too.
        auto fn = std::move(*pending);
        *pending = nullptr;
        fn(completed);
    };
    if (!KitCalls::IsRewardedVideoAvailable()) {
        engine::Log::Info("[BoundedAd] no rewarded video ready for \"" + placement + "\"; going on without it");
        answer(false);
        return;
    }
    // An answer does not cancel this timer; it runs out later and returns at its first check.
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
