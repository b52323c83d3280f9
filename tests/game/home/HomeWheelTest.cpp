// The home screen's prize wheel: the spin button opens it with "wof_spins", its end pays
// once at 1, cashes the experience in and moves the held points into the event counter;
// a wheel that cannot open leaves the button gone and the home's end handler waiting once.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/Prefab.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/home/HomeManager.h"
#include "game/home/Milestone.h"
#include "game/home/SpinMenuButton.h"
#include "game/home/Totalizer.h"
#include "game/ui/QixSlider.h"
#include "tests/game/home/WheelFixture.h"

using namespace engine;
using Quobix::Events::EventManager;
using Quobix::Wheel::WheelUtils;

namespace {

// A configuration with fixed numbers: three spins for each showing and an interval of 0. Text
// properties return the caller's default.
struct FlatConfig : Links::IConfigManager {
    engine::Event<> init;
    engine::Event<std::string> error;
    std::map<std::string, int> ints{{"wof_spins", 3}, {"wof_interval", 0}};
    engine::Event<>& OnInit() override { return init; }
    engine::Event<std::string>& OnError() override { return error; }
    void Init() override {}
    bool HasConfigProperty(const std::string& k) override { return ints.count(k) > 0; }
    std::string GetConfigPropertyString(const std::string&, const std::string& d) override { return d; }
    // Checks for the key first, since indexing the map would add a missing one as 0 and hide the
    // default.
    int GetConfigPropertyInt(const std::string& k, int d) override { return ints.count(k) ? ints[k] : d; }
    bool Initialised() override { return true; }
};

// Adds a home screen to the wheel fixture: its manager, the spin button and the event counter, all
// joined through the manager's references. A test loads a wheel model, calls MakeHome, opens the
// wheel through the home and lets PlayShowing run it to the end.
class HomeWheelTest : public WheelTest {
protected:
    FlatConfig config;
    HomeManager* home = nullptr;
    SpinMenuButton* button = nullptr;
    ::UI::Totalizer::Totalizer* counter = nullptr;

    void MakeHome() {
        // Linked before the home manager exists, so the spin settings are there whenever it asks.
        Links::ConfigManager.Set([this] { return static_cast<Links::IConfigManager*>(&config); });
        MakeWheel();
        World::Batch batch;
        Canvas* canvas = engine::UI::CreateCanvas("HomeCanvas");
        home = canvas->gameObject()->AddComponent<HomeManager>();
        button = engine::UI::CreateButton("SpinMenuButton", canvas->transform(), "")->gameObject()->AddComponent<SpinMenuButton>();
        home->references.spinMenuButton = button;
        home->references.wheel = wheel;
        RectTransform* root = engine::UI::CreateRect("Totalizer", canvas->transform(), {400, 100});
        counter = root->gameObject()->AddComponent<::UI::Totalizer::Totalizer>();
        counter->sliderFill =
            engine::UI::CreateImage("Fill", root->transform())->gameObject()->AddComponent<Quobix::UI::QixSlider>();
        // The counter makes its milestones from this template, so even a bare one must carry the
        // Milestone component.
        counter->basicMilestoneTemplate = Prefab{"Basic", [](Transform* p) {
                                                     RectTransform* r = engine::UI::CreateRect("M", p);
                                                     r->gameObject()->AddComponent<::UI::Totalizer::Milestone>();
                                                     return r->gameObject();
                                                 }};
        home->references.totalizer = root->gameObject();
        ::UI::Totalizer::Totalizer::Link();
    }
    // Plays the showing to its end, tapping the spin button and, when asked, collect.
    bool PlayShowing(int& ends) {
        wheel->OnSpinButtonClick();
        // Waits for whichever comes first, the end itself or a collect button that can be tapped.
        // False means that the limit was reached, so the caller can stop the test there.
        if (!RunUntil([&] { return ends > 0 || wheel->collectButton->interactable(); }, 60)) return false;
        // Asked again because the wait may have stopped on the end, when there is nothing left to
        // collect.
        if (wheel->collectButton->interactable()) wheel->OnCollectButtonClick();
        return RunUntil([&] { return ends > 0; }, 10);
    }
};

}  // namespace

TEST_F(HomeWheelTest, TheEndPaysOnceAtOneCashesInAndTheCounterTakesTheHeldPoints) {
    // The slice numbers matter: the two tables further down repeat these amounts by index, so a
    // change here must be made there too.
    LoadModel(Json::array({Slice(0, "xp", 10, "xp"), Slice(1, "vorl", 5, "vorl"), Slice(2, "xp", 25, "xp"),
                           Slice(3, "vorl", 10, "vorl"), Slice(4, "xp", 50, "xp"), Slice(5, "vorl", 20, "vorl"),
                           Slice(6, "xp", 100, "xp"), Slice(7, "skin", 15, "skin")}),
              Json::array({Reward("blue", 5000, 0, 5, "coins", "Blue")}));
    MakeHome();
    // Shown before the wheel, so that the counter is active when the held points are moved into
    // it.
    home->ShowTotaliser();
    ASSERT_TRUE(Links::Totalizer->IsActive());
    int ends = 0;
    wheel->OnEnd.Subscribe([&](Quobix::Wheel::Wheel*) { ++ends; });
    // Removed first, so that finding the key afterwards proves that this click wrote it.
    PlayerPrefs::DeleteKey(HomeManager::LAST_SPIN_TIME_KEY);
    home->SpinMenuButtonClick();
    EXPECT_TRUE(wheel->IsShown());
    EXPECT_EQ(wheel->spins, 3) << "\"wof_spins\"";
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_TRUE(PlayerPrefs::HasKey(HomeManager::LAST_SPIN_TIME_KEY));
    const int xpBefore = PlayerData::Instance()->Xp();
    ASSERT_TRUE(PlayShowing(ends));
    ASSERT_EQ(WheelReport::Showings().size(), 1u);
    const auto results = WheelReport::Showings()[0].results;
    ASSERT_EQ(results.size(), 3u);
    // The spins land at random, so the expected sums are built from the reported slices. Results
    // 0, 3 and 4 would give 10 + 0 + 50 = 60 experience and 0 + 10 + 0 = 10 points. The skin
    // slice, number 7, adds to neither.
    const int xpOf[8] = {10, 0, 25, 0, 50, 0, 100, 0};
    const int pointsOf[8] = {0, 5, 0, 10, 0, 20, 0, 0};
    int xp = 0, points = 0;
    for (int i : results) {
        xp += xpOf[i];
        points += pointsOf[i];
    }
    EXPECT_EQ(WheelReport::Showings()[0].paidWith, 1);
    EXPECT_EQ(PlayerData::Instance()->Xp() - xpBefore, xp);
    // The reward passes through the rank manager and must be used up; 0 here together with the
    // higher total shows that it was moved, not copied.
    EXPECT_EQ(ranks->XpReward(), 0) << "cashed in on the home screen";
    EXPECT_EQ(EventManager::HeldBonusPoints(), 0);
    EXPECT_EQ(EventManager::BonusPoints(), points);
    // The home's handler takes itself off after paying. If it stayed, the next showing would pay
    // twice.
    EXPECT_TRUE(wheel->OnEnd.size() == 1u) << "only the test's own handler is left";
}

TEST_F(HomeWheelTest, AWheelThatCannotOpenLeavesTheButtonGoneAndTheEndHandlerWaitingOnce) {
    // Every slice is worth the same, so the payout is known wherever the wheel stops.
    LoadModel(Uniform("xp", 10));
    MakeHome();
    // Deleted from the test's own data folder, not from the source tree, from which it is copied
    // back below.
    std::filesystem::remove(dir + "/content/Event/Textures/xp_icon_0.png");
    button->gameObject()->SetActive(true);
    home->SpinMenuButtonClick();
    // Calls the handler directly, which works although the first call has already hidden the
    // button. A second subscription would show up in the handler count.
    home->SpinMenuButtonClick();
    EXPECT_FALSE(wheel->IsShown());
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_TRUE(PlayerPrefs::HasKey(HomeManager::LAST_SPIN_TIME_KEY));
    EXPECT_EQ(wheel->OnEnd.size(), 1u) << "the home's handler, once however often tapped";
    // The picture is back: the next opening's end pays once.
    std::filesystem::copy_file(std::string(VORL_SOURCE_DIR) + "/content/Event/Textures/xp_icon_0.png",
                               dir + "/content/Event/Textures/xp_icon_0.png");
    home->SpinMenuButtonClick();
    ASSERT_TRUE(wheel->IsShown());
    int ends = 0;
    // Subscribed only after the count of 1 was checked, so that check saw the home's handler
    // alone.
    wheel->OnEnd.Subscribe([&](Quobix::Wheel::Wheel*) { ++ends; });
    const int xpBefore = PlayerData::Instance()->Xp();
    ASSERT_TRUE(PlayShowing(ends));
    // Three spins of 10 give 30. Had both failed openings left a handler behind, the same showing
    // would pay more than once.
    EXPECT_EQ(PlayerData::Instance()->Xp() - xpBefore, 30) << "three slices of 10, paid once";
    EXPECT_EQ(wheel->OnEnd.size(), 1u);
}
