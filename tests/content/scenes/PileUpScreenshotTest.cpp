// Windowed (under Xvfb in the test script): the pile-up screen after a match on the
// Pirates map, once with the pile waiting to be smashed and once with the unlock pop-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/BuildList.h"
#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Windowed.h"
#include "game/foundation/PlayerData.h"
#include "game/foundation/Tuning.h"
#include "game/foundation/RankManager.h"
#include "game/home/HomeLevel.h"
#include "game/home/HomeManager.h"
#include "game/home/JunkyardUI.h"
#include "game/match/MapManager.h"
#include "tests/support/ContentGameTest.h"

namespace {

// Opens the pile-up screen once the home stands, and plays it as far as `decline` says.
class PileUpDriver : public engine::MonoBehaviour {
public:
    bool decline = false;
    // Set once the junkyard scene has been requested, so the setup and the load happen a single
    // time.
    bool opened = false;
    // Latches the sight of the skin pop-up, so it stays true even if the pop-up is gone when the
    // run ends.
    bool reached = false;
    void Update() override {
        if (!opened) {
            // The player data and the map are set only once the home is the active scene; until
            // then each update does nothing.
            if (engine::SceneManager::GetActiveScene()->name() != "Home") return;
            opened = true;
            auto& currency = Tuning::Current().currencyConfig;
            currency.UseCurrency = true;
            currency.SkinPricesString = "400,1000,3000";
            // 700 lies between the prices 400 and 1,000. With the 650 just collected the total is
            // 1,350, which passes 1,000 and so brings the unlock pop-up.
            PlayerData::Instance()->SetTotalMass(700);
            PlayerData::Instance()->CollectedMass = 650;
            if (MapManager* maps = MapManager::Instance())
                maps->SetCurrentMap(maps->GetMapWithId(MapManager::PIRATES_MAP_ID));
            engine::SceneManager::LoadScene("JunkyardScene");
            return;
        }
        JunkyardUI* ui = engine::GameObject::FindObjectOfType<JunkyardUI>();
        // With decline false the driver stops here, and the pile is left waiting for the
        // screenshot.
        if (!ui || !decline) return;
        // Each button is pressed only while it is shown, so the driver follows the screen at its
        // own pace and needs no timings. The two presses may fall in different frames.
        if (ui->_smashButton->activeSelf()) ui->CALLBACK_SmashItClick();
        if (ui->_noThanksButton->activeSelf()) ui->CALLBACK_NoThanks();
        reached = reached || ui->_skinPopupObject->activeSelf();
    }
};

// The parameter is the driver's decline flag: false keeps the pile waiting, true plays on to the
// unlock pop-up.
class PileUpScreenshot : public ContentGameTest, public ::testing::WithParamInterface<bool> {
protected:
    PileUpScreenshot() : ContentGameTest(false) {}
};

class HomeScreenshot : public ContentGameTest {
protected:
    HomeScreenshot() : ContentGameTest(false) {}
};

}  // namespace

TEST_P(PileUpScreenshot, PileUpScreenWindowed) {
    const char* display = std::getenv("DISPLAY");
    // An unset and an empty DISPLAY both skip the test, since a window cannot be opened without
    // one.
    if (!display || !*display) GTEST_SKIP() << "needs a display";
    const bool decline = GetParam();
    engine::SceneManager::LoadScene(0);
    // One frame lets the requested scene load before the driver is created.
    engine::FrameLoop::RunFrame(1.0 / 30);
    engine::GameObject* driverObj = engine::GameObject::Create("PileUpDriver");
    // The driver has to outlive the change from the home to the junkyard scene, because it presses
    // the buttons there.
    engine::GameObject::DontDestroyOnLoad(driverObj);
    auto* driver = driverObj->AddComponent<PileUpDriver>();
    driver->decline = decline;

    engine::WindowedRunOptions o;
    // The declining run takes longer because the smash, the refusal and the pop-up all have to
    // play out before the picture is taken.
    o.seconds = decline ? 9 : 5;
    o.screenshotPath = std::string(VORL_BINARY_DIR) + (decline ? "/pileup-unlock.png" : "/pileup.png");
    EXPECT_GT(engine::RunWindowed(o), 0);
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "JunkyardScene");
    if (decline) {
        EXPECT_TRUE(driver->reached) << "1,350 passes the next price, 1,000";
    }
    EXPECT_TRUE(std::filesystem::exists(o.screenshotPath));

}

INSTANTIATE_TEST_SUITE_P(PileUp, PileUpScreenshot, ::testing::Values(false, true));

namespace {

// Gives the player the stars of two ranks once the home stands, and opens the home again
// to cash them in.
class RankUpDriver : public engine::MonoBehaviour {
public:
    // Zero until the stars have been given, then 1. The pop-up is looked for only after that, so
    // the reward is not given again when the home reopens.
    int homes = 0;
    bool popup = false;
    void Update() override {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        // Between scenes there may be no active scene or no home manager yet; such frames are
        // passed over.
        if (!scene || scene->name() != "Home" || !HomeManager::Instance()) return;
        if (homes == 0) {
            homes = 1;
            if (RankManager* ranks = RankManager::Instance()) ranks->AddXpReward(12);
            engine::SceneManager::LoadScene(1);
            return;
        }
        // Once seen, the pop-up stays recorded. It counts only when active in the hierarchy, so
        // one under a hidden parent does not.
        if (HomeLevel* level = HomeManager::Instance()->references.level.get())
            popup = popup || (level->rankUpObject && level->rankUpObject->activeInHierarchy());
    }
};

}  // namespace

TEST_F(HomeScreenshot, RankUpPopupWindowed) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs a display";
    engine::SceneManager::LoadScene(0);
    engine::FrameLoop::RunFrame(1.0 / 30);
    engine::GameObject* driverObj = engine::GameObject::Create("RankUpDriver");
    // Keeps the driver, and with it the homes count, alive while the home is loaded a second time.
    engine::GameObject::DontDestroyOnLoad(driverObj);
    auto* driver = driverObj->AddComponent<RankUpDriver>();

    engine::WindowedRunOptions o;
    // Eight seconds have to cover the first home, the reload and the opening of the pop-up.
    o.seconds = 8;
    o.screenshotPath = std::string(VORL_BINARY_DIR) + "/home-rankup.png";
    EXPECT_GT(engine::RunWindowed(o), 0);
    EXPECT_TRUE(driver->popup) << "the stars of two ranks bring the rank-up popup";
    EXPECT_TRUE(std::filesystem::exists(o.screenshotPath));

}
