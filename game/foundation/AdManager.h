#pragma once
// Thin facade over the advertising side of the game-services kit. With the debug switch
// App.DebugParameters.ShowAds off, requests are answered at once as if they succeeded.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class AdManager : public engine::MonoBehaviour {
public:
    // Inspector fields nothing reads.
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::RectTransform> crossPromoTransform;

    void Awake() override;

    void RequestGdprApplicability(std::function<void(bool)> callback);
    void ShowGDPRSettings();
    void ShowGDPRBanner();
    bool IsRewardedVideoAvailable();
    bool IsInterstitialAvailable();
    void ShowFS(std::function<void()> onComplete, const std::string& type);
    void ShowRV(std::function<void(bool)> onComplete, const std::string& type);
    void ShowBanner(std::function<void(float)> onComplete);
    void HideBanner();
    void ShowCrossPromo();
    void HideCrossPromo();
    void ShowRater();

private:
    static bool AdsOn();
};
