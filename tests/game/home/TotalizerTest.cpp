// The treasure event's counter: milestones from the reward table in row order, the fill
// rule and its edge cases, held points flying in, collecting experience or a skin, the
// saved collected state, and the remote values it refuses.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/PlayerPrefsSp.h"
#include "game/Config/Model/CMReward.h"
#include "game/home/HomeManager.h"
#include "game/home/Milestone.h"
#include "game/home/Totalizer.h"
#include "game/home/TotalizerData.h"
#include "game/ui/QixPulse.h"
#include "game/ui/QixSlider.h"
#include "tests/game/home/WheelFixture.h"

using namespace engine;
using Quobix::Events::EventManager;
using ::UI::Totalizer::Milestone;
using ::UI::Totalizer::MilestoneStatus;
using ::UI::Totalizer::Totalizer;

namespace {

// The wheel's fixture supplies the loaded model, the reward rows and the ranks; this one adds a
// home with the counter on its canvas.
class TotalizerTest : public WheelTest {
protected:
    Totalizer* counter = nullptr;
    HomeManager* home = nullptr;

    // Builds what both templates make. Locked, unlocked and collected are separate objects, so a
    // test can see the state from which one is active.
    static GameObject* BuildMilestone(Transform* parent, const char* name) {
        RectTransform* r = engine::UI::CreateRect(name, parent, {50, 50});
        GameObject* go = r->gameObject();
        go->AddComponent<Quobix::UI::QixPulse>();
        auto* m = go->AddComponent<Milestone>();
        m->bigIcon = engine::UI::CreateImage("BigIcon", go->transform());
        m->smallIcon = engine::UI::CreateImage("SmallIcon", go->transform());
        m->text = engine::UI::CreateText("Requirement", go->transform(), "");
        m->locked = engine::UI::CreateRect("Locked", go->transform())->gameObject();
        m->unlocked = engine::UI::CreateRect("Unlocked", go->transform())->gameObject();
        m->collected = engine::UI::CreateRect("Collected", go->transform())->gameObject();
        return go;
    }
    // The counter is built but not started: a test sets the model and the points first and then
    // calls Init, which reads them.
    Totalizer* MakeCounter() {
        World::Batch batch;
        Canvas* canvas = engine::UI::CreateCanvas("HomeCanvas");
        // The home sits on the canvas above the counter. Collected experience goes through it, and
        // destroying the counter's parent takes both away, as leaving the home would.
        home = canvas->gameObject()->AddComponent<HomeManager>();
        RectTransform* root = engine::UI::CreateRect("Totalizer", canvas->transform(), {400, 100});
        counter = root->gameObject()->AddComponent<Totalizer>();
        Image* fill = engine::UI::CreateImage("Fill", root->transform(), nullptr, Color::white(), {300, 20});
        counter->sliderFill = fill->gameObject()->AddComponent<Quobix::UI::QixSlider>();
        counter->milestoneContainer = engine::UI::CreateRect("Milestones", root->transform(), {300, 20})->transform();
        counter->basicMilestoneTemplate = Prefab{"Basic", [](Transform* p) { return BuildMilestone(p, "Basic"); }};
        counter->fancyMilestoneTemplate = Prefab{"Fancy", [](Transform* p) { return BuildMilestone(p, "Fancy"); }};
        counter->expTarget = engine::UI::CreateRect("RankIcon", canvas->transform());
        counter->currencyExplosionFromTransform = engine::UI::CreateRect("From", root->transform());
        counter->currencyExplosionToTransform = engine::UI::CreateRect("To", root->transform());
        RectTransform* b = engine::UI::CreateRect("Burst", root->transform());
        counter->currencyExplosion = b->gameObject()->AddComponent<Quobix::UI::QixCurrencyExplosion>();
        return counter;
    }
    // The shipped kinds: two experience milestones and a skin.
    static Json Treasure() {
        // After the id come the points required, the reward type (0 for experience, 1 for a skin),
        // the amount or the skin's index, the picture, and the name of the setting that gives the
        // milestone its look.
        return Json::array({Reward("blue", 10, 0, 50, "coins", "Blue"), Reward("gold", 30, 0, 150, "chest", "Gold"),
                            Reward("skin", 60, 1, 14, "", "Skin")});
    }
    Milestone* Find(const std::string& id) {
        // Empty references are passed over. An id that is not found gives null, which the callers
        // use directly, so a missing milestone ends the test hard.
        for (auto& m : counter->milestones)
            if (m && m->MilestoneId() == id) return m.get();
        return nullptr;
    }
};

}  // namespace

TEST_F(TotalizerTest, TheFillRunsLinearlyBetweenMilestonesAtEqualDistancesAndNeverDividesByZero) {
    MakeCounter();
    struct Case {
        std::vector<int> sections;
        int points;
        float fill;
    };
    // Three milestones make sections of 1/3 each, whatever their distance in points. For 20 points
    // over 10,30,60, the first section is full and the second half full, (20 - 10) / (30 - 10), so
    // the fill is 1/3 + 1/6 = 0.5. A first milestone at 0, or two at the same value, leaves a
    // section with no points in it, where the plain division would be by 0.
    const Case cases[] = {
        {{10, 30, 60}, 20, 0.5f},      {{10, 30, 60}, 0, 0.f},    {{10, 30, 60}, 10, 1.f / 3},
        {{10, 30, 60}, 45, 5.f / 6},   {{10, 30, 60}, 60, 1.f},   {{10, 30, 60}, 500, 1.f},
        {{}, 0, 0.f},                  {{}, 40, 0.f},             {{0, 10}, 0, 0.f},
        {{0, 10}, 5, 0.75f},           {{10, 10, 20}, 10, 1.f / 3},
    };
    for (const Case& c : cases) {
        counter->sections = c.sections;
        // The test writes the two fields that Init would set, so the rule can be checked without a
        // reward table. An empty list gets 0 in place of 1 / 0.
        counter->normalizedSectionLength = c.sections.empty() ? 0.f : 1.f / static_cast<float>(c.sections.size());
        const float f = counter->GetNormalizedFillAmount(c.points);
        EXPECT_FALSE(std::isnan(f));
        EXPECT_NEAR(f, c.fill, 1e-5f) << c.points << " points over " << c.sections.size() << " milestones";
    }
}

TEST_F(TotalizerTest, MilestonesFollowTheRowsTheirTemplatesAndTheSavedState) {
    Json rows = Treasure();
    // A row whose setting is unknown goes between two good ones, to show that it is dropped with a
    // warning and the rows after it keep their order.
    rows.insert(rows.begin() + 1, Reward("odd", 20, 0, 5, "coins", "Purple"));
    LoadModel(Json::array(), rows);
    PlayerPrefsSp::SetBool("UNLOCKED_gold", true);  // no "TOT_HAS_SAVE": not read
    EventManager::SetBonusPoints(30);
    MakeCounter();
    // The capture starts just before Init, so the warnings it finds come from building the
    // milestones.
    LogCapture log;
    counter->Init();
    ASSERT_EQ(counter->milestones.size(), 3u);
    EXPECT_TRUE(log.Contains("[Totalizer:BuildTotalizer] No setting for Purple", LogLevel::Warning));
    EXPECT_EQ(counter->sections, (std::vector<int>{10, 30, 60}));
    EXPECT_EQ(counter->milestones[0]->gameObject()->name(), "Milestone_blue");
    EXPECT_EQ(counter->milestones[1]->gameObject()->name(), "Milestone_gold");
    // The requirement is "at least": 30 points reach the gold milestone.
    EXPECT_EQ(Find("blue")->Status(), MilestoneStatus::Unlocked);
    EXPECT_EQ(Find("gold")->Status(), MilestoneStatus::Unlocked);
    EXPECT_EQ(Find("skin")->Status(), MilestoneStatus::Locked);
    // The pulse marks a reward that waits to be collected: it runs on an unlocked milestone and
    // rests on a locked one.
    EXPECT_TRUE(Find("gold")->Pulse()->enabled());
    EXPECT_FALSE(Find("skin")->Pulse()->enabled());
    EXPECT_TRUE(Find("skin")->locked->activeSelf());
    EXPECT_EQ(Find("skin")->bigIcon->transform()->localScale().x, 2.f) << "a skin's picture at double scale";
    const SkinParameters* skin14 = SkinManager::Instance()->GetSkinWithIndex(14);
    ASSERT_TRUE(skin14);
    EXPECT_EQ(Find("skin")->bigIcon->color(), skin14->skinColor) << "the skin's disc in its colour, not white";
    EXPECT_EQ(Find("blue")->bigIcon->color(), engine::Color::white());
    EXPECT_EQ(Find("blue")->bigIcon->sprite()->name, "coins");
    // 30 points end the second of three equal sections, which is 2/3, the same spot where the gold
    // milestone stands.
    EXPECT_NEAR(counter->sliderFill->CurrentFill(), 2.f / 3, 1e-5f);
    bool saved = false;
    EXPECT_TRUE(PlayerPrefsSp::GetBool("TOT_HAS_SAVE", saved) && saved) << "the first build writes the save";
    // The old true is overwritten with false even though gold is unlocked, so the key stands for
    // collected, not for reached.
    EXPECT_TRUE(PlayerPrefsSp::GetBool("UNLOCKED_gold", saved) && !saved);
    // Milestones sit at equal distances: the gold one ends the second third.
    EXPECT_NEAR(Find("gold")->GetComponent<RectTransform>()->anchorMin().x, 2.f / 3, 1e-5f);
}

TEST_F(TotalizerTest, TappingCollectsExperienceOrASkinOnceAndTheStateIsSaved) {
    LoadModel(Json::array(), Json::array({Reward("blue", 10, 0, 50, "coins", "Blue"),
                                          Reward("skin", 20, 1, 14, "", "Skin"), Reward("odd", 30, 7, 1, "", "Gold")}));
    // 35 points reach the three milestones at 10, 20 and 30, so none of the taps below fails for
    // want of points.
    EventManager::SetBonusPoints(35);
    PlayerData::Instance()->SetSkinUnlocked(14);  // already unlocked: still collected
    MakeCounter();
    counter->Init();
    // Experience is compared as a difference from this value, so the test does not depend on what
    // the player starts with.
    const int xp = PlayerData::Instance()->Xp();
    Find("blue")->DidPressMe();
    EXPECT_EQ(PlayerData::Instance()->Xp() - xp, 50) << "through the home's AddXpExternal";
    EXPECT_EQ(ranks->XpReward(), 0) << "cashed in with the rank animation";
    EXPECT_EQ(Find("blue")->Status(), MilestoneStatus::Collected);
    EXPECT_FALSE(Find("blue")->Pulse()->enabled());
    EXPECT_FALSE(Find("blue")->text->gameObject()->activeSelf());
    Find("blue")->DidPressMe();
    EXPECT_EQ(PlayerData::Instance()->Xp() - xp, 50) << "collected once";
    Find("skin")->DidPressMe();
    EXPECT_EQ(Find("skin")->Status(), MilestoneStatus::Collected);
    LogCapture log;
    Find("odd")->DidPressMe();
    EXPECT_TRUE(log.Contains("[QixTotalizer:Init] Dont have setting for reward type 7", LogLevel::Warning));
    EXPECT_EQ(Find("odd")->Status(), MilestoneStatus::Unlocked) << "an unknown reward is never collected";
    // The report lists the collected milestones in the order of the taps. The second tap on blue
    // and the refused reward leave no entry.
    EXPECT_EQ(WheelReport::Collected(), (std::vector<std::string>{"blue", "skin"}));

    // The next visit reads the collected state back.
    GameObject::DestroyImmediate(counter->transform()->parent()->gameObject());
    // A new home and counter know nothing of the old ones, so the states below can only come from
    // the save.
    MakeCounter();
    counter->Init();
    EXPECT_EQ(Find("blue")->Status(), MilestoneStatus::Collected);
    EXPECT_EQ(Find("odd")->Status(), MilestoneStatus::Unlocked);
}

TEST_F(TotalizerTest, HeldPointsJoinTheBonusPointsAtOnceAndFlyInAfterHalfASecond) {
    LoadModel(Json::array(), Treasure());
    // 5 points reach no milestone, while 5 + 35 = 40 passes gold at 30. The status of gold
    // therefore tells whether the bar still shows the old points or already the new ones.
    EventManager::SetBonusPoints(5);
    EventManager::SetHeldBonusPoints(35);
    MakeCounter();
    counter->Init();
    // In the same step: leaving the home before the flight loses nothing.
    EXPECT_EQ(EventManager::HeldBonusPoints(), 0);
    EXPECT_EQ(EventManager::BonusPoints(), 40);
    EXPECT_EQ(counter->currencyExplosion->count(), 0) << "the burst waits 0.5 s";
    // 16 frames at 30 a second are about 0.53 s, just past the wait, so the burst has begun but
    // has not yet landed.
    Frames(16);
    EXPECT_EQ(counter->currencyExplosion->count(), 20) << "35 points fly as 20 icons";
    EXPECT_EQ(Find("gold")->Status(), MilestoneStatus::Locked) << "the bar follows after its wait";
    // Two more seconds cover the flight and the bar's own wait. The total must still be 40
    // afterwards: the flight is for show and adds no points of its own.
    Frames(60);
    EXPECT_EQ(Find("gold")->Status(), MilestoneStatus::Unlocked);
    EXPECT_EQ(EventManager::BonusPoints(), 40);
}

TEST_F(TotalizerTest, LeavingTheHomeDuringTheHeldPointsWaitKeepsThePoints) {
    LoadModel(Json::array(), Treasure());
    EventManager::SetHeldBonusPoints(12);
    MakeCounter();
    counter->Init();
    // About 0.17 s, well inside the half second before the burst.
    Frames(5);
    GameObject::Destroy(counter->transform()->parent()->gameObject());
    // Time enough for a delayed step of the destroyed counter to run, if one were left, and change
    // the points.
    Frames(60);
    EXPECT_EQ(EventManager::BonusPoints(), 12);
    EXPECT_EQ(EventManager::HeldBonusPoints(), 0);
    MakeCounter();
    counter->Init();
    // The held points were emptied when they were added, so a second Init finds 0 to add.
    EXPECT_EQ(EventManager::BonusPoints(), 12) << "nothing counted twice";
    EXPECT_EQ(Find("blue")->Status(), MilestoneStatus::Unlocked);
}

TEST_F(TotalizerTest, BadRemoteValuesAreRefusedEachLogged) {
    LoadModel(Json::array(), Json::array({Reward("minus", 10, 0, -40, "../../etc/x", "Blue"),
                                          Reward("lost", 20, 1, 500, "", "Skin"), Reward("ok", 30, 0, 5, "coins", "Gold")}));
    // 15 points reach the milestone with the negative amount, so it can be tapped below, while the
    // one at 30 stays locked.
    EventManager::SetBonusPoints(15);
    MakeCounter();
    LogCapture log;
    counter->Init();
    ASSERT_EQ(counter->milestones.size(), 2u) << "the skin outside the catalogue is skipped";
    EXPECT_TRUE(log.Contains("names the skin 500, which is not in the catalogue; it is skipped", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("gives the negative experience -40; it counts as 0", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("is not a plain file name", LogLevel::Warning));
    EXPECT_FALSE(Find("minus")->bigIcon->enabled()) << "a bad picture name counts as missing";
    const int xp = PlayerData::Instance()->Xp();
    // The tap goes through the normal collecting path; with the amount counted as 0 the player's
    // experience neither rises nor falls by 40.
    Find("minus")->DidPressMe();
    EXPECT_EQ(PlayerData::Instance()->Xp(), xp);
    // The skipped row leaves no gap: the two remaining milestones get sections of one half each.
    EXPECT_EQ(counter->sections, (std::vector<int>{10, 30}));
}

TEST_F(TotalizerTest, TheLinkReachesTheCounterOfTheHome) {
    // The link is set up before any counter exists. It must answer "not active" then and find the
    // counter made later, without being linked again.
    Totalizer::Link();
    EXPECT_FALSE(Links::Totalizer->IsActive());
    LoadModel(Json::array(), Treasure());
    MakeCounter();
    EXPECT_TRUE(Links::Totalizer->IsActive());
    EventManager::SetHeldBonusPoints(4);
    // Init through the link does the same work as the direct call: it builds the milestones and
    // moves the held points at once.
    Links::Totalizer->Init(counter->gameObject());
    EXPECT_EQ(counter->milestones.size(), 3u);
    EXPECT_EQ(EventManager::BonusPoints(), 4);
    Links::Totalizer->DisplayWithAnimation(false);
    // The counter slides to its hidden place over some frames, so the position is read after the
    // movement has had time to end.
    Frames(10);
    EXPECT_NEAR(counter->GetComponent<RectTransform>()->anchoredPosition().x, Totalizer::HIDDEN_X, 1e-3f);
}
