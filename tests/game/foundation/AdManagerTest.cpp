/*
 * Runs AdManager against a recording kit to show which ad requests reach the kit and what the
 * callers hear back. The fixture installs the kit, then creates the loader, the app and the ad
 * manager. Requests pass from the manager through KitCalls into one ordered list of strings. A
 * rewarded video stays unanswered until a test calls the stored callback, while the GDPR settings
 * close inside the call itself.
 */
#include <gtest/gtest.h>

#include "game/foundation/ABTestLoader.h"
#include "game/foundation/AdManager.h"
#include "game/foundation/App.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "tests/game/foundation/FoundationFixture.h"

namespace {
struct AdKit : KitCalls::Backend {
    std::vector<std::string> requests;
    // Holds the latest rewarded-video callback so that a test can choose when and how it is
    // answered; a second request overwrites it.
    std::function<void(bool)> pendingRV;
    void ShowRewardedVideo(const std::string& placement, std::function<void(bool)> done) override {
        requests.push_back("rv:" + placement);
        pendingRV = std::move(done);
    }
    void ShowInterstitial(const std::string& type, std::function<void()>) override { requests.push_back("fs:" + type); }
    void ShowCrossPromo() override { requests.push_back("promo"); }
    void HideCrossPromo() override { requests.push_back("hide promo"); }
    void ShowGdprSettings(std::function<void()> onClose) override {
        requests.push_back("gdpr");
        // Closing at once puts whatever the manager does on close right after "gdpr" in the list.
        onClose();
    }
};
}  // namespace

class Ads : public FoundationTest {
protected:
    AdKit kit;
    AdManager* ads = nullptr;
    void SetUp() override {
        FoundationTest::SetUp();
        KitCalls::SetBackend(&kit);
        engine::GameObject::Create("Loader")->AddComponent<ABTestLoader>();
        engine::GameObject::Create("App")->AddComponent<App>();
        ads = engine::GameObject::Create("Ads")->AddComponent<AdManager>();
    }
    void TearDown() override {
        // The backend is unhooked last, so kit calls made during the base teardown still land in
        // the fixture's kit.
        FoundationTest::TearDown();
        KitCalls::SetBackend(nullptr);
    }
};

TEST_F(Ads, WithAdsOffRequestsSucceedAtOnce) {
    App::Instance()->DebugParameters.ShowAds = false;
    EXPECT_EQ(QuobixServiceLocator::Ads(), ads);
    std::vector<std::string> got;
    ads->ShowRV([&](bool ok) { got.push_back(ok ? "rv ok" : "rv failed"); }, "PlayBigger");
    ads->ShowFS([&] { got.push_back("fs done"); }, "GameOver");
    ads->ShowBanner([&](float h) { got.push_back("banner " + std::to_string(static_cast<int>(h))); });
    ads->ShowRV(nullptr, "DoubleXP");
    ads->ShowFS(nullptr, "half_time");
    EXPECT_EQ(got, (std::vector<std::string>{"rv ok", "fs done", "banner 50"}));
    ads->ShowGDPRSettings();
    // No rv or fs entry appears: with ads off, those requests were answered without the kit.
    EXPECT_EQ(kit.requests, (std::vector<std::string>{"hide promo", "gdpr", "promo"}));
}

TEST_F(Ads, WithAdsOnTheKitAnswers) {
    // Starts as true so that the kit's false must travel back through the manager for the last
    // check to hold.
    bool result = true;
    ads->ShowRV([&](bool ok) { result = ok; }, "get_revenge");
    ads->ShowFS(nullptr, "before_revenge");
    EXPECT_EQ(kit.requests, (std::vector<std::string>{"rv:get_revenge", "fs:before_revenge"}));
    ASSERT_TRUE(kit.pendingRV);
    kit.pendingRV(false);
    EXPECT_FALSE(result);
}
