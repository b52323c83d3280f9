// The battle royale: its rules (end, places and stars, ranking key, kill counters), the
// manager in a small scene (20 vorls, layers, kills without respawn, the end and its
// report) and the result screen's styling.
#include <gtest/gtest.h>

#include "engine/text/Localization.h"
#include "engine/ui/Text.h"
#include "game/foundation/ColorUtils.h"
#include "game/match/bots/BotBattleRoyale.h"
#include "game/match/modes/battleroyalegame/BattleRoyaleRules.h"
#include "game/match/modes/battleroyalegame/GameManager.h"
#include "game/match/modes/battleroyalegame/UIGameOverBattleRoyale.h"
#include "game/match/modes/battleroyalegame/UIManager.h"
#include "tests/game/match/modes/ModeMatchTest.h"

using namespace engine;
using namespace vorl::battleroyalegame;
using Rules = BattleRoyaleRules;

// Tests the battle royale from its bare rules up to a played match. The rule and style tests call
// static functions with plain values and need no scene. The match tests build a small mode scene
// in Start, wait for the match to begin and then feed ProcessKill by hand, so the outcome does not
// depend on how the bots play. The end is read in several places that must agree: the manager, the
// result screen, the match report and the kit.
TEST(BattleRoyaleRules, EndRulesPlacesAndStars) {
    struct Case {
        const char* name;
        bool userAlive;
        std::vector<int> levelsLeft;
        Rules::Outcome outcome;
        int place, stars;
    };
    // When the user is swallowed, the place is the number of vorls left, since all of those rank
    // ahead: 4 left means place 4, counted from 0, and 8 stars. While the user lives, levelsLeft
    // includes the user, so a single entry is a victory. A match that goes on has place -1.
    const Case cases[] = {
        {"the user swallowed the last bot", true, {7}, Rules::Outcome::Victory, 0, 30},
        {"every vorl left at level 20", true, std::vector<int>(9, 20), Rules::Outcome::Victory, 0, 30},
        {"one vorl left below 20", true, {20, 20, 19}, Rules::Outcome::GoesOn, -1, 0},
        {"swallowed with 19 left", false, std::vector<int>(19, 3), Rules::Outcome::Eaten, 19, 0},
        {"swallowed with 4 left", false, std::vector<int>(4, 3), Rules::Outcome::Eaten, 4, 8},
        {"swallowed with 1 left", false, {9}, Rules::Outcome::Eaten, 1, 20},
        {"swallowed with 12 left", false, std::vector<int>(12, 3), Rules::Outcome::Eaten, 12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rules::End end = Rules::CheckGameOver(c.userAlive, c.levelsLeft);
        EXPECT_EQ(end.outcome, c.outcome);
        EXPECT_EQ(end.place, c.place);
        EXPECT_EQ(end.stars, c.stars);
    }
    // Places outside the table are held to its ends: -3 pays like first place and 99 pays nothing.
    EXPECT_EQ(Rules::GetStarRewardByRank(-3), 30);
    EXPECT_EQ(Rules::GetStarRewardByRank(99), 0);
}

TEST(BattleRoyaleRules, LevelRanksBeforePointsAndKillsCountOutsideTheCoolDown) {
    // Points only break ties within a level, so even 9999 of them do not lift level 5 over level
    // 6.
    EXPECT_GT(Rules::RankingKey(6, 0), Rules::RankingKey(5, 9999));
    EXPECT_GT(Rules::RankingKey(5, 10), Rules::RankingKey(5, 9));
    Rules::Kills k;
    // Two kills 3 s apart fall in one cool-down: the consecutive count reaches 2, while killCount
    // and the streak stay at 1. The kill at 40, 17 s after the last, lies outside it and raises
    // both to 2.
    k = Rules::AddKill(k, 20.f);
    k = Rules::AddKill(k, 23.f);  // 3 s later
    EXPECT_EQ(k.consecutiveKillCount, 2);
    EXPECT_EQ(k.killCount, 1);
    EXPECT_EQ(k.killStreakCount, 1);
    k = Rules::AddKill(k, 40.f);
    EXPECT_EQ(k.killCount, 2);
    EXPECT_EQ(k.killStreakCount, 2);
    EXPECT_EQ(Rules::BotLayerIndex(13), 1);
    // For 30, the bound grows from half the value at index 0 to the full value at index 4.
    EXPECT_EQ(Rules::BotRankBound(30, 0), 15);
    EXPECT_EQ(Rules::BotRankBound(30, 4), 30);
}

TEST(BattleRoyaleScreens, PlaceStylesByRank) {
    struct Case {
        int rank;
        const char* hex;
        int size;
    };
    // The first three places have a style each; 4 and 19 share one, which shows that lower places
    // are not told apart.
    for (const Case& c : {Case{0, "FCE864", 50}, Case{1, "E1EDE6", 45}, Case{2, "EEA66A", 40}, Case{4, "CBCBCB", 35},
                          Case{19, "CBCBCB", 35}}) {
        const auto style = UIGameOverBattleRoyale::StyleOfPlace(c.rank);
        EXPECT_EQ(ColorUtils::ColorToHex(style.color), c.hex) << c.rank;
        EXPECT_EQ(style.fontSize, c.size) << c.rank;
    }
}

namespace {

// Adds the battle royale's manager and result screen to the booted test game. Both pointers stay
// null until Start has run.
class BattleRoyaleMatchTest : public ModeMatchTest {
protected:
    GameManager* gm = nullptr;
    UIManager* ui = nullptr;

    void Start() {
        // Mode id and scene builder have to be set before Boot, which copies them when it
        // registers the scenes.
        modeId = "BattleRoyale";
        modeScene = [](Scene&) {
            auto* m = GameObject::Create("GameManager")->AddComponent<GameManager>();
            // The manager makes its vorls from this template, so it is set while the scene is
            // being built, before the match begins.
            m->references.vorlTemplate = TestVorl();
            GameObject* canvas = GameObject::Create("Canvas");
            auto* u = canvas->AddComponent<UIManager>();
            u->gameRoot = GameObject::Create("GameRoot", canvas->transform());
            GameObject* over = GameObject::Create("GameOver", canvas->transform());
            u->references.gameOverObject = over;
            auto* screen = over->AddComponent<UIGameOverBattleRoyale>();
            screen->title = GameObject::Create("Title", over->transform())->AddComponent<Text>();
            screen->rankText = GameObject::Create("Place", over->transform())->AddComponent<Text>();
            screen->rewardText = GameObject::Create("Stars", over->transform())->AddComponent<Text>();
            screen->killerText = GameObject::Create("Killer", over->transform())->AddComponent<Text>();
            // The UI manager gets both the object to show and the screen component on it; the
            // tests read the texts through the latter.
            u->references.gameOver = screen;
        };
        Boot();
        // The instances exist only once Boot has opened the mode scene.
        gm = GameManager::InstanceMode.get();
        ui = UIManager::Instance.get();
        ASSERT_NE(gm, nullptr);
    }
    // Needs a finished Start, because it goes through the UI manager's pointer.
    UIGameOverBattleRoyale* Screen() const { return ui->references.gameOver.get(); }
};

}  // namespace

TEST_F(BattleRoyaleMatchTest, TwentyVorlsOnTheirLayersAndAHuntLeftOverIsForgotten) {
    // The count is static and outlives a match, so a leftover value is planted before the scene is
    // built.
    BotBattleRoyale::nbTargetPlayer = 2;  // an earlier match ended mid-hunt
    Start();
    EXPECT_EQ(BotBattleRoyale::nbTargetPlayer, 0) << "the count of bots hunting the user starts from 0";
    WaitForStart(gm);
    ASSERT_EQ(gm->CurrentVorls().size(), 20u);
    int bots = 0;
    for (const auto& v : gm->CurrentVorls()) {
        // The user is passed over because the bot component and the starting level are checked for
        // bots only.
        if (v->IsLocalPlayer()) continue;
        ++bots;
        EXPECT_NE(v->GetComponent<BotBattleRoyale>(), nullptr);
        EXPECT_EQ(v->Level(), 1);
    }
    EXPECT_EQ(bots, 19);
    EXPECT_FALSE(gm->ShouldShowExtraTime) << "no clock, no offer";
    // Before anyone scores the user heads the ranking and nobody wears the crown.
    gm->UpdateRanking();
    for (const auto& v : gm->CurrentVorls()) EXPECT_FALSE(v->references.crownObject->activeSelf());
}

TEST_F(BattleRoyaleMatchTest, SwallowedVorlsStayOutAndTheLastOneLeftWins) {
    Start();
    WaitForStart(gm);
    Vorl* user = gm->CurrentVorl();
    user->SetLevel(5);
    // The ids are gathered first, since swallowed vorls leave CurrentVorls and the list shrinks
    // during the kills.
    std::vector<int> bots;
    for (const auto& v : gm->CurrentVorls())
        if (!v->IsLocalPlayer()) bots.push_back(v->PlayerId());
    // Stops one short: 18 of the 19 bots are swallowed, which leaves the user and one bot and
    // keeps the match going.
    for (size_t i = 0; i + 1 < bots.size(); ++i) gm->ProcessKill(0, bots[i]);
    EXPECT_EQ(gm->CurrentVorls().size(), 2u);
    EXPECT_FALSE(gm->HasGameEnded());
    // Long enough for a respawn to show if there were one, and it also carries the next kill past
    // the cool-down.
    Seconds(10);
    EXPECT_TRUE(gm->GetVorl(bots[0])->IsDead()) << "no respawn";
    // With the last bot gone the user is alone, which ends the match at once as a victory.
    gm->ProcessKill(0, bots.back());
    ASSERT_TRUE(gm->HasGameEnded());
    EXPECT_EQ(gm->FinalPlace(), 0);
    EXPECT_EQ(gm->Reward(), 30);
    EXPECT_EQ(Screen()->rankText->fontSize(), 50);
    EXPECT_FALSE(Screen()->killerText->gameObject()->activeSelf()) << "no killer line on a victory";
    EXPECT_EQ(Screen()->rewardText->text(), "30");
    ASSERT_EQ(MatchReport::Matches().size(), 1u);
    const auto& m = MatchReport::Matches()[0];
    // The report lists the swallowed vorls too, not just the one still standing.
    EXPECT_EQ(m.players.size(), 20u);
    EXPECT_EQ(*m.respawned, 0);
    EXPECT_FALSE(*m.eaten);
    EXPECT_EQ(*m.kills, 2) << "18 kills within the cool-down count once, the last one 10 s later again";
    ASSERT_FALSE(kit.finished.empty());
    EXPECT_FALSE(kit.finished.back().completed);
    EXPECT_EQ(kit.finished.back().position, 0);
}

TEST_F(BattleRoyaleMatchTest, EatenWithFourLeftShowsTheKillerAndPaysEightStars) {
    // Loads the one text the killer line needs; {0} is where the killer's coloured name goes.
    Localization::LoadText(R"({"TXT_GAME_EATEN_BY": "Swallowed by {0}"})", "English", "test");
    Localization::SetLanguage("English");
    Start();
    WaitForStart(gm);
    std::vector<Vorl*> bots;
    // Pointers are kept from before the kills, so swallowed bots can still be named afterwards.
    for (const auto& v : gm->CurrentVorls())
        if (!v->IsLocalPlayer()) bots.push_back(v.get());
    // The last bot swallows bots 0 to 14, so 19 - 15 = 4 bots are left beside the user. Swallowing
    // the user next gives place 4 and 8 stars.
    for (int i = 0; i < 15; ++i) gm->ProcessKill(bots[19 - 1]->PlayerId(), bots[i]->PlayerId());
    Vorl* killer = bots[18];
    killer->SetLevel(8);
    gm->ProcessKill(killer->PlayerId(), 0);
    ASSERT_TRUE(gm->HasGameEnded());
    EXPECT_EQ(gm->FinalPlace(), 4);
    EXPECT_EQ(gm->Reward(), 8);
    EXPECT_EQ(Screen()->rankText->fontSize(), 35);
    EXPECT_EQ(ColorUtils::ColorToHex(Screen()->rankText->color()), "CBCBCB");
    const std::string line = Screen()->killerText->text();
    // The name is wrapped in a colour tag with the main colour of the killer's skin, so the whole
    // tagged piece is searched for, not the name alone.
    EXPECT_NE(line.find("<color=#" + ColorUtils::ColorToHex(killer->CurrentSkinParameters().mainColor) + ">" +
                        killer->Pseudo() + "</color>"),
              std::string::npos)
        << line << " / " << ColorUtils::ColorToHex(killer->CurrentSkinParameters().mainColor) << " / " << killer->Pseudo();
    // The end report carries the real result, not the base's constants.
    ASSERT_FALSE(kit.finished.empty());
    EXPECT_TRUE(kit.finished.back().completed);
    EXPECT_EQ(kit.finished.back().position, 4);
    EXPECT_EQ(*MatchReport::Matches()[0].killerId, killer->PlayerId());
    // Captures and kills after the end are ignored.
    gm->ProcessKill(bots[17]->PlayerId(), bots[16]->PlayerId());
    // Bot 16 was among the four left at the end, so it would be dead now if the late kill had
    // counted.
    EXPECT_FALSE(bots[16]->IsDead());
    // Texts and language are static, so they are emptied again for the tests that follow.
    Localization::Clear();
    Localization::SetLanguage("");
}
