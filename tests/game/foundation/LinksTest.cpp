// The one registry of late links and the ad facade's fall-back in the service locator.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "game/foundation/Links.h"
#include "game/home/AchievementKeys.h"
#include "game/foundation/QuobixServiceLocator.h"
#include "tests/game/foundation/FoundationFixture.h"

using engine::LogCapture;
using engine::LogLevel;

// Checks a registry of named links that can each be given a provider: what a link answers while
// nothing is behind it, how Set and Reset change that, and which names Unset reports in the
// meantime. The links are static, so a provider set by one test would still be there for the next;
// the fixture clears them after each test. One test follows the error events of the start-up
// services, and the last one covers the ad calls of the service locator, which have to call back
// even when there is no facade to show anything.
class LinksTest : public FoundationTest {
protected:
    void TearDown() override {
        // Cleared before the base class tears down, so nothing that runs there can still reach a
        // provider set by the test.
        Links::ResetAll();
        FoundationTest::TearDown();
    }
};

TEST_F(LinksTest, UnsetLinksAreListedInOnePlaceAndGiveTheirNotThereAnswer) {
    // Named, each once: the links this test calls are among them (other modules fill more
    // of the registry as they land, so its size is not fixed).
    const auto unset = Links::Unset();
    // The set drops repeats, so equal sizes mean that no name is listed twice.
    EXPECT_EQ(std::set<std::string>(unset.begin(), unset.end()).size(), unset.size());
    for (const std::string& name : unset) EXPECT_FALSE(name.empty());
    for (const char* name : {"CurrentSkinTemplateName", "ShouldShowExtraTime", "AchievementManager", "EventManager",
                             "ShowWheel", "ShowDeathPanel", "HomeManager"})
        EXPECT_EQ(std::count(unset.begin(), unset.end(), name), 1) << name;
    EXPECT_EQ(Links::CurrentSkinTemplateName(), "");
    EXPECT_FALSE(Links::ShouldShowExtraTime());
    // Service links are used through -> even while unset: they lead to an object with neutral
    // answers, so callers need no null check.
    EXPECT_EQ(Links::AchievementManager->GetData(AchievementKeys::Games), 0);
    Links::AchievementManager->SetPersistentData(AchievementKeys::Games, 3);
    // The 3 written on the line before is dropped, and reading it back still gives 0.
    EXPECT_EQ(Links::AchievementManager->GetData(AchievementKeys::Games), 0) << "nothing to count";
    EXPECT_FALSE(Links::EventManager->HasEvent("treasure"));
    // An empty optional, not 0, lets the caller tell "not configured" from a configured zero and
    // use its own default.
    EXPECT_FALSE(Links::ConfigInt("bonus_reward_multiplier").has_value());
    EXPECT_FALSE(Links::ConfigFloat("cork_cannon_interval").has_value());
    int wheelEnds = 0;
    // The end callback must stay uncalled when the wheel does not open, so the false result is the
    // caller's only sign to go on by itself.
    EXPECT_FALSE(Links::ShowWheel(3, [&] { ++wheelEnds; })) << "no wheel: it tells its caller it did not open";
    EXPECT_EQ(wheelEnds, 0);
    EXPECT_TRUE(Links::Wheel->IsResultCacheEmpty());
    EXPECT_FALSE(Links::NewsfeedConfigManager->Enabled());
    EXPECT_FALSE(Links::NewsfeedManager->Initialised());
    EXPECT_EQ(Links::NewsfeedManager->NewsCount(), 0);
    // Calls that have no answer do nothing and never fail.
    Links::ShowDeathPanel(true);
    Links::RewardWheelResults(2);
    Links::PlayEventMatch();
    Links::InitExtra(nullptr, nullptr, nullptr);
    // Either handler would fail the test if it ran, so registering must not call them.
    Links::RegisterToInGameDisconnection([] { FAIL(); }, [] { FAIL(); });
    Links::HomeManager->Play(false);
}

// No frame runs between Init and the check, so the error has to be raised inside Init itself. That
// is why each case subscribes first: a handler added after Init would hear nothing.
TEST_F(LinksTest, AnAbsentChainStepReportsItsErrorThroughItsOwnEvent) {
    struct Case {
        const char* service;
        // Takes the handler that is to receive the error, subscribes it and then starts the
        // service.
        std::function<void(std::function<void(std::string)>)> start;
        std::string error;
    };
    const Case cases[] = {
        {"ConfigManager",
         [](auto on) {
             Links::ConfigManager->OnError().Subscribe(on);
             Links::ConfigManager->Init();
         },
         "the flat configuration is not available in this build"},
        {"ConfigModelManager",
         [](auto on) {
             Links::ConfigModelManager->OnError().Subscribe(on);
             Links::ConfigModelManager->Init("uri", 1);
         },
         "the configuration model is not available in this build"},
        {"NewsfeedConfigManager",
         [](auto on) {
             Links::NewsfeedConfigManager->OnError().Subscribe(on);
             Links::NewsfeedConfigManager->Init();
         },
         "the news-feed configuration is not available in this build"},
        {"NewsfeedManager",
         [](auto on) {
             Links::NewsfeedManager->OnError().Subscribe(on);
             Links::NewsfeedManager->Init();
         },
         "the news feed is not available in this build"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        c.start([&](std::string e) { errors.push_back(std::move(e)); });
        // Comparing with a list of one checks the text and also that the error was raised exactly
        // once.
        EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.service;
    }
}

TEST_F(LinksTest, ASetLinkIsUsedUntilReset) {
    Links::ShouldShowExtraTime.Set([] { return true; });
    Links::CurrentSkinTemplateName.Set([] { return std::string("Skin_Tiger"); });
    EXPECT_TRUE(Links::ShouldShowExtraTime());
    EXPECT_EQ(Links::CurrentSkinTemplateName(), "Skin_Tiger");
    // Taken while two links are set; its size is the base for the count after the reset below.
    auto unset = Links::Unset();
    EXPECT_EQ(std::count(unset.begin(), unset.end(), "ShouldShowExtraTime"), 0);
    EXPECT_EQ(std::count(unset.begin(), unset.end(), "CurrentSkinTemplateName"), 0);
    Links::ShouldShowExtraTime.Reset();
    // If n names were unset before, resetting one of the two set links gives n + 1; the skin link
    // keeps its provider.
    EXPECT_EQ(Links::Unset().size(), unset.size() + 1) << "only the reset link comes back";
    Links::ShouldShowExtraTime.Set([] { return true; });

    // A provider that has nothing to give falls back as well.
    Links::EventManager.Set([]() -> Links::IEventManager* { return nullptr; });
    // The provider exists but returns null, so the link has to put its neutral object in place for
    // this call to be answered.
    EXPECT_FALSE(Links::EventManager->HasEvent("treasure"));

    Links::ShouldShowExtraTime.Reset();
    EXPECT_FALSE(Links::ShouldShowExtraTime());
}

TEST_F(LinksTest, WithoutAnAdFacadeAdsAnswerAtOnceAndNothingIsPaid) {
    LogCapture log;
    bool shown = false;
    QuobixServiceLocator::ShowFS([&] { shown = true; }, "GameOver");
    EXPECT_TRUE(shown) << "the way on is never blocked";
    // The optional has three states: not called, called with false and called with true. A plain
    // bool could not show that the callback ran at all.
    std::optional<bool> watched;
    QuobixServiceLocator::ShowRV([&](bool done) { watched = done; }, "DoubleXP");
    ASSERT_TRUE(watched.has_value());
    EXPECT_FALSE(*watched) << "a video that never played pays nothing";
    // Both kinds of ad accept a null callback.
    QuobixServiceLocator::ShowRV(nullptr, "DoubleXP");
    QuobixServiceLocator::ShowFS(nullptr, "half_time");
    EXPECT_FALSE(QuobixServiceLocator::IsRewardedVideoAvailable());
    // Matches the four Show calls above, two videos and two interstitials; asking for availability
    // adds no warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(log.Contains("no ad facade; interstitial \"GameOver\" skipped", LogLevel::Warning));
}
