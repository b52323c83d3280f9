// The live-event registry and the treasure event's counters.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/Links.h"
#include "game/foundation/Tuning.h"
#include "game/home/EventManager.h"
#include "tests/game/home/HomeFixture.h"

using Quobix::Events::EventManager;

namespace {
// The registry is static and outlives a test, so it is emptied both before and after each one; no
// names or points leak either way.
class EventManagerTest : public HomeTest {
protected:
    void BeforeEach() override {
        HomeTest::BeforeEach();
        EventManager::Reset();
        // Switched on for every test here, because a name added while live operations are off is
        // not registered, as the last test shows.
        loader->generalConfig.UseLiveOpsFeatures = true;
    }
    void AfterEach() override {
        EventManager::Reset();
        // Undoes the Link call of the first test, so a later test does not reach the registry
        // through it.
        Links::EventManager.Reset();
        HomeTest::AfterEach();
    }
};
}  // namespace

TEST_F(EventManagerTest, NamesIgnoreCaseAndAreKeptOnce) {
    engine::LogCapture log;
    EventManager::AddEvent("TreaSure");
    EventManager::AddEvent("treasure");
    EventManager::AddEvent("  ");
    EXPECT_TRUE(EventManager::HasEvent("TREASURE"));
    EXPECT_EQ(EventManager::Events(), std::vector<std::string>{"treasure"});
    // Three adds leave one name: the repeated one and the blank one are each refused with a
    // warning.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("[EventManager.AddEvent] event treasure was already added"));
    EventManager::Link();
    EXPECT_TRUE(Links::EventManager->HasEvent("Treasure")) << "the link reaches the registry";
}

TEST_F(EventManagerTest, WithLiveOperationsOffNothingIsOnAndCountersReadZero) {
    EventManager::AddEvent("treasure");
    EventManager::SetBonusPoints(12);
    EventManager::SetHeldBonusPoints(3);
    EXPECT_EQ(EventManager::BonusPoints(), 12);
    EXPECT_EQ(EventManager::HeldBonusPoints(), 3);
    loader->generalConfig.UseLiveOpsFeatures = false;
    // Switching off hides the name and the points without erasing them.
    EXPECT_FALSE(EventManager::HasEvent("treasure"));
    EXPECT_EQ(EventManager::BonusPoints(), 0);
    EXPECT_EQ(EventManager::HeldBonusPoints(), 0);
    EventManager::AddEvent("other");
    loader->generalConfig.UseLiveOpsFeatures = true;
    EXPECT_FALSE(EventManager::HasEvent("other")) << "not registered while off";
    // The stored value is read directly, past the switch; the default of -1 would tell a missing
    // key from a stored 0.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("EVENT_BONUS_POINTS", -1), 12);
}
