// The pile-up screen: themes, the smash count-up and bar, the doubling video, the unlock,
// and what the continue button reports whatever the taps.
#include <cmath>

#include "HomeFixture.h"
#include "engine/motion/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/foundation/App.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/PlayerData.h"
#include "game/home/HomeReport.h"
#include "game/home/JunkyardAnimationGroup.h"
#include "game/home/JunkyardUI.h"
#include "game/home/SkinManager.h"
#include "game/match/MapManager.h"

using engine::GameObject;

namespace {

// Answers every rewarded video with `watched`.
struct VideoKit : KitCalls::Backend {
    // The answer handed to the screen, set by the test before the tap. The kit belongs to the
    // fixture object, so it keeps its value and its count across a TearDown and SetUp inside one
    // test.
    bool watched = false;
    int videos = 0;
    // The answer comes before this call returns, so whatever the screen does with it has already
    // happened when the tap is over. That is why the tests check the buttons straight after the
    // tap, with no frame between.
    void ShowRewardedVideo(const std::string&, std::function<void(bool)> done) override {
        ++videos;
        done(watched);
    }
};

}  // namespace

class JunkyardTest : public HomeTest {
protected:
    VideoKit kit;
    JunkyardUI* ui = nullptr;
    SkinManager* skins = nullptr;

    void BeforeEach() override {
        KitCalls::SetBackend(&kit);  // before the loader, which would take the kit's records
        HomeTest::BeforeEach();
        HomeReport::Clear();
    }
    // The backend is taken away first because the kit is a member of this fixture: a pointer left
    // behind would outlive it and point to a dead object in the next test.
    void AfterEach() override {
        KitCalls::SetBackend(nullptr);
        HomeReport::Clear();
        HomeTest::AfterEach();
    }

    // Four skins, the first one starting unlocked; the screen of the last match's mass.
    void Open(const std::string& prices, double total, double collected, const std::string& map = "City",
              int unlockedByPrice = 0) {
        // Prices, total, map and unlocked skins are all set before the screen is made, and the one
        // frame at the end starts the catalogue and the screen together on these values. With
        // prices 500,1000 and a total of 900, the start unlocks skin 101 (500 < 900) and stops at
        // 1000, so the screen opens with 102 as the next skin.
        UseCurrency(prices);
        PlayerData::Instance()->SetTotalMass(total);
        PlayerData::Instance()->CollectedMass = collected;
        auto* maps = GameObject::Create("Maps")->AddComponent<MapManager>();
        auto record = std::make_shared<MapParameters>();
        record->id = map;
        maps->SetCurrentMap(record);
        skins = GameObject::Create("Skins")->AddComponent<SkinManager>();
        for (int i = 0; i < 4; ++i) {
            auto s = std::make_shared<SkinParameters>();
            s->skinIndex = 100 + i;
            skins->Skins.push_back(s);
        }
        PlayerData::Instance()->SetSkinUnlocked(100);
        // The skins unlocked here and the index below must agree: the index picks the next price,
        // the unlocked flags pick the next skin. With 1, skin 101 is open and the second price
        // belongs to 102.
        for (int i = 1; i <= unlockedByPrice; ++i) PlayerData::Instance()->SetSkinUnlocked(100 + i);
        SkinManager::SetCurrentUnlockedIndex(unlockedByPrice);

        // No frame runs between this line and the last one of the method, so the fields are filled
        // by the time the screen starts.
        ui = GameObject::Create("Junkyard")->AddComponent<JunkyardUI>();
        for (auto* slot : {&ui->_smashButton, &ui->_duplicateButton, &ui->_noThanksButton, &ui->_continueButton,
                           &ui->_skinPopupObject, &ui->_skinUnlockBar})
            *slot = GameObject::Create("Part");
        // Hidden by hand, so that seeing it later proves the pile's event showed it.
        ui->_smashButton->SetActive(false);
        ui->_skinPopupObject->SetActive(false);
        ui->_skinFillImage = GameObject::Create("Fill")->AddComponent<engine::Image>();
        ui->_nextSkinUnlock = GameObject::Create("Next")->AddComponent<engine::Image>();
        ui->_currencyCounter = GameObject::Create("Counter")->AddComponent<engine::Text>();
        ui->_topVorl = GameObject::Create("Top")->AddComponent<engine::SpriteRenderer>();
        // Every theme gets its own small and big pile, so a test can tell which theme and which
        // size were chosen from what is active.
        for (auto* group : {&ui->_CityAnim, &ui->_PirateAnim, &ui->_SciFiAnim}) {
            auto* g = GameObject::Create("Theme")->AddComponent<JunkyardAnimationGroup>();
            g->_smallAnim = GameObject::Create("Small");
            g->_bigAnim = GameObject::Create("Big");
            *group = g;
        }
        auto* anim = GameObject::Create("Pile")->AddComponent<engine::Animator>();
        auto c = std::make_shared<engine::AnimatorController>();
        c->defaultState = "Idle";
        engine::AnimatorState idle{.name = "Idle"};
        // This event is what leads from the idle pile to the smash button; without it the wait for
        // that button would run out.
        idle.events = {{0.5f, "ANIMCALLBACK_ShowSmashIt"}};
        c->states = {idle, {.name = "Fall"}, {.name = "Clone"}};
        // The trigger names must match the ones the screen fires. The states they lead to are what
        // the tests read back as proof that the smash or the doubling began.
        c->transitions = {{.to = "Fall", .trigger = "JunkFall"}, {.to = "Clone", .trigger = "JunkClone"}};
        anim->SetController(c);
        ui->_junkAnim = anim;
        Frames(1);
    }

    // Runs frames until `button` is shown (at most `seconds`); false when it never was.
    bool WaitFor(const engine::Ref<GameObject>& button, double seconds = 10) {
        // A second counts as 30 frames, so the default 10 seconds give up after 300. The loop
        // stops on the first frame that shows the button, which lets the tests act at the earliest
        // moment a player could.
        for (int i = 0; i < static_cast<int>(seconds * 30) && !button->activeSelf(); ++i) Frames(1);
        return button->activeSelf();
    }
    // A player's tap: only a shown button takes it.
    bool Tap(const engine::Ref<GameObject>& button, void (JunkyardUI::*handler)()) {
        // A hidden button returns false without calling the handler, so an ASSERT_TRUE around a
        // tap also checks that the button was there to be tapped.
        if (!button->activeSelf()) return false;
        (ui->*handler)();
        return true;
    }
    std::string Counter() const { return ui->_currencyCounter->text(); }
    bool Unlocked(int index) const { return PlayerData::Instance()->IsSkinUnlocked(index); }
};

// 300 collected, 900 before, previous price 500, next 1,000: decline, video skipped or
// watched, and every skin already unlocked.
TEST_F(JunkyardTest, SmashCountsUpThenDeclineOrVideoDecidesTheTotalAndTheUnlock) {
    enum class Choice { Decline, Skipped, Watched };
    struct Case {
        const char* what;
        const char* prices;
        Choice choice;
        double after;
        bool rvUsed, skinUnlocked;
        int videos;
    };
    // The smash adds 300 to 900, giving 1200, and a watched video adds the same 300 again, giving
    // 1500. With the single price 100, the start passes it and then the price used past the end of
    // the list, so no skin is left to unlock.
    const Case cases[] = {
        {"decline", "500,1000", Choice::Decline, 1200, false, true, 0},
        {"video skipped", "500,1000", Choice::Skipped, 1200, false, true, 1},
        {"video watched", "500,1000", Choice::Watched, 1500, true, true, 1},
        {"no next skin", "100", Choice::Decline, 1200, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one test body, so the home is torn down and set up again by hand;
        // otherwise the total, the unlocked skins and the report of one row would leak into the
        // next.
        TearDown();
        SetUp();
        kit.watched = c.choice == Choice::Watched;
        kit.videos = 0;
        Open(c.prices, 900, 300);
        const bool hasNext = ui->nextSkin != nullptr;
        EXPECT_EQ(hasNext, c.skinUnlocked);
        if (hasNext) {
            // The bar runs from the previous price to the next: (900 - 500) / (1000 - 500) = 0.8.
            EXPECT_FLOAT_EQ(ui->_skinFillImage->fillAmount(), 0.8f);
            // After the smash the same sum gives (1200 - 500) / 500 = 1.4. Progress itself does
            // not cut the value at 1; the picture's fill does show 1, as checked after the
            // count-up.
            EXPECT_FLOAT_EQ(JunkyardUI::Progress(900 + 300, 500, 1000), 1.4f);
        }
        EXPECT_EQ(Counter(), "900K");
        EXPECT_FALSE(ui->_duplicateButton->activeSelf());
        EXPECT_FALSE(ui->_continueButton->activeSelf());

        ASSERT_TRUE(WaitFor(ui->_smashButton)) << "the pile's event shows the smash button";
        ASSERT_TRUE(Tap(ui->_smashButton, &JunkyardUI::CALLBACK_SmashItClick));
        EXPECT_EQ(ui->_junkAnim->CurrentState(), "Fall");
        EXPECT_FALSE(ui->_smashButton->activeSelf());
        // The decline button appears once the count-up is over, so waiting for it is also the wait
        // for the final text and bar.
        ASSERT_TRUE(WaitFor(ui->_noThanksButton));
        EXPECT_EQ(Counter(), "1.20T");
        // The collected mass is in the player's total before any choice is made, so declining has
        // nothing left to add.
        EXPECT_DOUBLE_EQ(PlayerData::Instance()->TotalMass(), 1200);
        if (hasNext) EXPECT_FLOAT_EQ(ui->_skinFillImage->fillAmount(), 1.f) << "1.4 shows full";
        else EXPECT_GE(ui->_skinFillImage->fillAmount(), 0.2f);

        if (c.choice == Choice::Decline) {
            ASSERT_TRUE(Tap(ui->_noThanksButton, &JunkyardUI::CALLBACK_NoThanks));
        } else {
            ASSERT_TRUE(Tap(ui->_duplicateButton, &JunkyardUI::CALLBACK_DoubleGold));
        }
        // Both offers go whichever one was tapped, so the second can't be taken after the first.
        EXPECT_FALSE(ui->_noThanksButton->activeSelf());
        EXPECT_FALSE(ui->_duplicateButton->activeSelf());
        // A watched video starts another count-up, from 1200 to 1500, and the continue button has
        // to wait for it. A skipped one ends like a decline, though the video was asked for.
        if (c.choice == Choice::Watched) {
            EXPECT_EQ(ui->_junkAnim->CurrentState(), "Clone");
            EXPECT_FALSE(ui->_continueButton->activeSelf()) << "the second count-up runs first";
            ASSERT_TRUE(WaitFor(ui->_continueButton));
            EXPECT_EQ(Counter(), "1.50T");
        } else {
            EXPECT_TRUE(ui->_continueButton->activeSelf()) << "continue at once";
        }
        EXPECT_EQ(kit.videos, c.videos);
        EXPECT_EQ(ui->_skinPopupObject->activeSelf(), c.skinUnlocked);
        if (hasNext) {
            // Skin 100 starts open, 101 went for 500 at the start and 102 goes for 1000 after the
            // smash. The total would also pass the price of 100 used past the list, yet 103 stays
            // locked.
            EXPECT_TRUE(Unlocked(102));
            EXPECT_FALSE(Unlocked(103)) << "one skin at most on this screen";
        }
        ASSERT_TRUE(Tap(ui->_continueButton, &JunkyardUI::CALLBACK_LoadGame));
        ASSERT_EQ(HomeReport::PileUps().size(), 1u);
        const HomeReport::PileUp& p = HomeReport::PileUps()[0];
        EXPECT_DOUBLE_EQ(p.collected, 300);
        EXPECT_DOUBLE_EQ(p.before, 900);
        EXPECT_DOUBLE_EQ(p.after, c.after);
        EXPECT_EQ(p.rvUsed, c.rvUsed);
        EXPECT_EQ(p.skinUnlocked, c.skinUnlocked);
        EXPECT_DOUBLE_EQ(PlayerData::Instance()->TotalMass(), c.after);
    }
}

// The quickest player: decline the moment it shows, continue the moment it shows. The
// mass is added, saved and reported once all the same.
TEST_F(JunkyardTest, FastDeclineThenContinueReportsTheMassAddedOnce) {
    Open("500,1000", 900, 300);
    ASSERT_TRUE(WaitFor(ui->_smashButton));
    ASSERT_TRUE(Tap(ui->_smashButton, &JunkyardUI::CALLBACK_SmashItClick));
    ASSERT_TRUE(WaitFor(ui->_noThanksButton));
    ASSERT_TRUE(Tap(ui->_noThanksButton, &JunkyardUI::CALLBACK_NoThanks));
    ASSERT_TRUE(Tap(ui->_continueButton, &JunkyardUI::CALLBACK_LoadGame));
    // The button is still shown after the first tap, so the handler really runs twice; the single
    // report below shows that the second run adds no other.
    ASSERT_TRUE(Tap(ui->_continueButton, &JunkyardUI::CALLBACK_LoadGame)) << "a second tap";
    // Five seconds of frames give a count-up or an animation still under way the time to change
    // the total or send a second report.
    Frames(150);
    ASSERT_EQ(HomeReport::PileUps().size(), 1u);
    EXPECT_DOUBLE_EQ(HomeReport::PileUps()[0].after, 1200);
    EXPECT_TRUE(HomeReport::PileUps()[0].skinUnlocked);
    EXPECT_DOUBLE_EQ(PlayerData::Instance()->TotalMass(), 1200);
    EXPECT_TRUE(Unlocked(102));
}

// Two skins at the same price, the first reached exactly on an earlier pile-up: the bar
// is full, not NaN, before and after the smash.
TEST_F(JunkyardTest, EqualPricesGiveAFullBar) {
    // The two prices leave a span of 0. A plain division would give infinity here, and NaN for a
    // total of exactly 500, which is 0 / 0.
    EXPECT_FLOAT_EQ(JunkyardUI::Progress(700, 500, 500), 1.f);
    // A total of 500 does not strictly pass the second 500, so the start leaves skin 102 locked,
    // with 500 as both its previous and its next price.
    Open("500,500,900", 500, 50, "City", 1);
    ASSERT_NE(ui->nextSkin, nullptr);
    EXPECT_DOUBLE_EQ(ui->previousSkinPrice, ui->nextSkinPrice);
    EXPECT_FLOAT_EQ(ui->_skinFillImage->fillAmount(), 1.f);
    ASSERT_TRUE(WaitFor(ui->_smashButton));
    ui->CALLBACK_SmashItClick();
    Frames(30);
    EXPECT_FALSE(std::isnan(ui->_skinFillImage->fillAmount()));
    EXPECT_FLOAT_EQ(ui->_skinFillImage->fillAmount(), 1.f);
}

// The pile takes the map's theme and its size from the mass collected.
TEST_F(JunkyardTest, ThemeFollowsTheMapAndTheBigPileTheMass) {
    struct Case {
        const char* map;
        double collected;
        int theme;  // 0 city, 1 pirate, 2 sci-fi
        bool big;
    };
    // The big pile needs more than 500: a mass of 500 still gives the small one and 501 the big
    // one. The map "Farm" takes the third theme.
    const Case cases[] = {{"Pirates", 600, 1, true}, {"City", 500, 0, false}, {"Farm", 501, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.map);
        TearDown();
        SetUp();
        Open("500,1000", 0, c.collected, c.map);
        JunkyardAnimationGroup* groups[] = {ui->_CityAnim.get(), ui->_PirateAnim.get(), ui->_SciFiAnim.get()};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(groups[i]->gameObject()->activeSelf(), i == c.theme) << i;
        EXPECT_EQ(groups[c.theme]->_bigAnim->activeSelf(), c.big);
        EXPECT_EQ(groups[c.theme]->_smallAnim->activeSelf(), !c.big);
    }
}
