// Cheats, the frame-time overlay and the kept debug root.
#include <gtest/gtest.h>

#include <clocale>

#include "engine/core/Time.h"

#include "engine/core/GameObject.h"
#include "game/foundation/Links.h"
#include "game/tools/CheatsManager.h"
#include "game/tools/DebugManager.h"
#include "game/tools/DevActions.h"
#include "game/tools/FPSDisplay.h"
#include "tests/support/EngineTest.h"
#include "tests/support/RecordingGameManager.h"

using namespace Quobix::Tools;
using engine::GameObject;

namespace {
class CountingGameManager : public RecordingGameManager {
public:
    void FinishGame() override { ++finished; }
    int finished = 0;
};
}  // namespace

class CheatsTest : public EngineTest {
protected:
    void BeforeEach() override {
        CheatsManager::Applied().clear();
        Links::CheatStartBlackvorl.Set([this] { ++powerModes; });
    }
    void AfterEach() override {
        Links::CheatStartBlackvorl.Reset();
        CheatsManager::Applied().clear();
    }
    static void All(CheatsManager* c) {
        c->KillYourself();
        c->MaxSize();
        c->MinSize();
        c->FinishGame();
        c->StartBlackVorl();
    }
    int powerModes = 0;
};

TEST_F(CheatsTest, NothingHappensAtHomeEvenAfterAMatchManagerWasDestroyed) {
    auto* cheats = GameObject::Create("Cheats")->AddComponent<CheatsManager>();
    All(cheats);
    auto* match = GameObject::Create("Match")->AddComponent<CountingGameManager>();
    GameObject::Destroy(match->gameObject());
    Frames(1);
    All(cheats);
    EXPECT_TRUE(CheatsManager::Applied().empty());
    EXPECT_EQ(powerModes, 0);
}

TEST_F(CheatsTest, MatchCheatsReachTheManagerButThePowerModeOnlyTheTimedMatch) {
    auto* match = GameObject::Create("Match")->AddComponent<CountingGameManager>();
    auto* cheats = GameObject::Create("Cheats")->AddComponent<CheatsManager>();
    Frames(1);
    All(cheats);
    EXPECT_EQ(match->finished, 1);
    EXPECT_EQ(powerModes, 0);  // not the timed match's manager
    EXPECT_EQ(CheatsManager::AppliedNames(), (std::vector<std::string>{"KillYourself", "MaxSize", "MinSize", "FinishGame"}));
}

TEST_F(CheatsTest, UnsetPowerModeLinkLogsAndDoesNothing) {
    Links::CheatStartBlackvorl.Reset();
    engine::LogCapture log;
    Links::CheatStartBlackvorl();
    EXPECT_TRUE(log.Contains("no power modes in this build"));
}

TEST(FPSDisplayText, ConvergesAndSizesItsLabel) {
    FPSDisplay fps;
    EXPECT_EQ(FPSDisplay::Text(fps.deltaTime), "0.0 ms (0 fps)");  // no frame yet: no division by 0
    for (int i = 0; i < 300; ++i) fps.Step(1.0f / 30);
    EXPECT_EQ(FPSDisplay::Text(fps.deltaTime), "33.3 ms (30 fps)");
    auto label = FPSDisplay::LabelFor(1920, 1080);
    EXPECT_EQ(label.width, 1920);
    EXPECT_EQ(label.height, 21);
    EXPECT_EQ(label.fontSize, 54);
    // Locale-free digits.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    EXPECT_EQ(FPSDisplay::Text(0.0125f), "12.5 ms (80 fps)");
    std::setlocale(LC_ALL, "C");
}

class DebugManagerTest : public EngineTest {};

TEST_F(DebugManagerTest, ASecondRootDestroysItselfAndTheFirstStays) {
    auto* first = GameObject::Create("DebugManager")->AddComponent<DebugManager>();
    auto* second = GameObject::Create("DebugManager2")->AddComponent<DebugManager>();
    engine::Ref<DebugManager> secondRef(second);
    Frames(1);
    EXPECT_EQ(DebugManager::Instance(), first);
    EXPECT_FALSE(secondRef);
    ASSERT_TRUE(first->cheats());
    EXPECT_TRUE(DevActions::Run("DebugManager.FPSDisplay"));
    EXPECT_EQ(first->OpenWindows(), (std::vector<std::string>{"FPSDisplay"}));
    // Paused game: the overlay keeps counting real frame time.
    engine::Time::set_timeScale(0);
    Frames(3);
    EXPECT_GT(first->fps()->deltaTime, 0.f);
    engine::Time::set_timeScale(1);
    GameObject::Destroy(first->gameObject());
    Frames(1);
    EXPECT_FALSE(DevActions::Run("DebugManager.FPSDisplay"));
}
