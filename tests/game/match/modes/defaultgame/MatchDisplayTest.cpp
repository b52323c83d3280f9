// The in-match display: texts and timings of the clock, loading, countdown, alerts,
// floating texts, death panel, off-screen arrows, and the timed match's screens.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/text/Localization.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/match/UICountdown.h"
#include "game/match/UIDeath.h"
#include "game/match/UIFloatingText.h"
#include "game/match/UIIndicatorManager.h"
#include "game/match/UILoading.h"
#include "game/match/UIRemainingTime.h"
#include "game/match/UITimer.h"
#include "game/match/modes/defaultgame/UIManager.h"

using namespace engine;

namespace {

// Fixture for the display tests. Nothing the tests create is destroyed by them, so they lean on
// the frame loop reset before and after each one, and on a language table that is cleared and
// filled anew. Time is simulated: it moves only when Seconds or FrameLoop::RunFrame is called.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        FrameLoop::Reset();
        Localization::Clear();
        // The suffix for the seconds starts with a space because the alert puts its number
        // straight before it: 30 becomes "30 s left". The {0} in the killer line is where the
        // coloured name goes.
        Localization::LoadText(R"({"TXT_LOADING": "Loading", "TXT_GAME_GO": "GO!", "TXT_GAME_SECOND": " s left",
                                   "TXT_GAME_EATEN_BY": "Eaten by {0}"})",
                               "English");
        // Japanese gets just the start word, so a test that switches to it can expect a
        // translation for that key alone.
        Localization::LoadText(R"({"TXT_GAME_GO": "スタート！"})", "Japanese");
        // Chosen after both loads, so that English is current whatever loading a table does to the
        // choice.
        Localization::SetLanguage("English");
    }
    // The language table is process-wide, so it is emptied here, or a test outside this fixture
    // could read the texts left behind.
    void TearDown() override {
        FrameLoop::Reset();
        Localization::Clear();
        Log::SetConsole(true);
    }
    // Runs simulated time in frames of 1/30 s. Adding 0.5 before the cast rounds to the nearest
    // frame: 2.9 s gives 87.5, cut to 87 frames. No real waiting happens, so the checks on timing
    // do not depend on the machine.
    static void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 30 + 0.5); i < n; ++i) FrameLoop::RunFrame(1.0 / 30);
    }
    // Builds a label the way a canvas child is laid out: the RectTransform goes on first, then the
    // Text. The returned pointer is not owned by the caller.
    static Text* MakeText(const std::string& name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<RectTransform>();
        return go->AddComponent<Text>();
    }
};

}  // namespace

TEST(MatchTexts, ClockShowsMinutesAndSecondsOfASpan) {
    // Hours are dropped, not carried into the minutes: 3725 is 3600 + 125 and shows the same as
    // 125. A negative span keeps its sign in the seconds beside two digits, while the minutes stay
    // 00, since -5 / 60 truncates to zero.
    const std::pair<int, const char*> cases[] = {{125, "02:05"}, {5, "00:05"}, {120, "02:00"}, {0, "00:00"},
                                                 {3600, "00:00"}, {3725, "02:05"}, {-5, "00:-05"}};
    for (auto [s, text] : cases) EXPECT_EQ(UITimer::Format(s), text) << s;
}

TEST(MatchTexts, LoadingTextRoundsThePercent) {
    // 45.5 percent rounds up to 46; cutting the fraction off would show 45.
    EXPECT_EQ(UILoading::LoadingText("Loading", 0.455f), "Loading... 46%");
    EXPECT_EQ(UILoading::LoadingText("Loading", 1.f), "Loading... 100%");
    EXPECT_EQ(UILoading::LoadingText("Loading", 0.f), "Loading... 0%");
}

TEST(MatchTexts, KillLabelsByStreak) {
    // The key's number is the streak less one, so the first kill is KILL_0 and the sixth KILL_5.
    // From the seventh on one shared key is used; 12 is there to show that the numbering does not
    // pick up again.
    const std::pair<int, const char*> cases[] = {{1, "TXT_GAME_KILL_0"}, {2, "TXT_GAME_KILL_1"},
                                                 {6, "TXT_GAME_KILL_5"}, {7, "TXT_GAME_SERIAL_KILL"},
                                                 {12, "TXT_GAME_SERIAL_KILL"}};
    for (auto [count, key] : cases) EXPECT_EQ(UIFloatingText::KillLabelKey(count), key) << count;
}

TEST(MatchTexts, KillerNameIsColouredInUpperCaseHex) {
    // Half intensity is 0.5 x 255 = 127.5 and rounds up to 128, hex 80. Truncating would give 7F.
    EXPECT_EQ(UIDeath::ColoredName("Blip", Color(1, 0.5f, 0)), "<color=#FF8000>Blip</color>");
    // A zero channel still has to take two digits, or the tag would hold fewer than six and not be
    // a valid colour.
    EXPECT_EQ(UIDeath::ColoredName("Zed", Color(0, 0, 0)), "<color=#000000>Zed</color>");
    // The first argument picks between the game-over heading and the one for a player about to
    // return; the second switches to Japanese. No language table is loaded here, so these headings
    // do not come from one.
    EXPECT_EQ(UIDeath::HeadingText(true, false), "Game Over!");
    EXPECT_EQ(UIDeath::HeadingText(false, false), "Ressurection\nin.");
    EXPECT_EQ(UIDeath::HeadingText(true, true), "ゲームオーバー！");
}

TEST(MatchTexts, ArrowsShowOnlyForTargetsOutsideTheView) {
    // The viewport runs from 0 to 1 on both axes. An arrow's anchor is the target's point clamped
    // to 0.05..0.95 across and 0.1..0.95 up, so the lower margin is wider than the others: (-0.2,
    // -3) ends at (0.05, 0.1), while (0.5, 2) keeps its x and ends at (0.5, 0.95).
    struct Case {
        // The third number is the depth, positive in every case here: targets behind the camera
        // are not part of this test.
        Vector3 v;
        bool visible;
        // Left empty for hidden arrows, whose anchor is not compared.
        Vector2 anchor;
    } cases[] = {
        {{0.5f, 0.5f, 10}, false, {}},
        {{1.f, 0.3f, 10}, false, {}},  // exactly on the edge counts as in view
        {{1.5f, 0.5f, 10}, true, {0.95f, 0.5f}},
        {{-0.2f, -3.f, 10}, true, {0.05f, 0.1f}},
        {{0.5f, 2.f, 10}, true, {0.5f, 0.95f}},
    };
    for (const Case& c : cases) {
        auto p = UIIndicator::Place(c.v);
        EXPECT_EQ(p.visible, c.visible) << c.v.x << "," << c.v.y;
        if (p.visible) {
            EXPECT_FLOAT_EQ(p.anchor.x, c.anchor.x);
            EXPECT_FLOAT_EQ(p.anchor.y, c.anchor.y);
        }
    }
}

// Follows one countdown through a number, the start word in both languages, and the hide. The font
// size is part of the check because the Japanese start word has a size of its own.
TEST_F(DisplayTest, CountdownShowsNumbersThenTheStartWordLargerInJapanese) {
    GameObject* go = GameObject::Create("Countdown");
    auto* cd = go->AddComponent<UICountdown>();
    // The content is a child of the component's object: Hide is expected to switch off this child,
    // and the test says nothing about the parent.
    cd->content = GameObject::Create("Content", go->transform());
    cd->countdownText = MakeText("Text", cd->content->transform());
    // The size the label is designed with. It is set before the first SetCountdown so that the
    // English start word can be seen to leave it alone.
    cd->countdownText->set_fontSize(90);
    cd->Show();
    cd->SetCountdown(3);
    EXPECT_EQ(cd->countdownText->text(), "3");
    // Zero is not printed as a number; it stands for the start word.
    cd->SetCountdown(0);
    EXPECT_EQ(cd->countdownText->text(), "GO!");
    EXPECT_EQ(cd->countdownText->fontSize(), 90);
    Localization::SetLanguage("Japanese");
    // The same count is given again because the test relies on SetCountdown to look the word up in
    // the language now chosen, not on the label changing by itself.
    cd->SetCountdown(0);
    EXPECT_EQ(cd->countdownText->text(), "スタート！");
    EXPECT_EQ(cd->countdownText->fontSize(), UICountdown::JAPANESE_GO_FONT_SIZE);
    cd->Hide();
    // Nine frames, enough for the hide to finish; the content is not expected to be off before
    // that.
    Seconds(0.3);
    EXPECT_FALSE(cd->content->activeSelf());
}

TEST_F(DisplayTest, RemainingTimeAlertShowsAndGoesAfterThreeSeconds) {
    GameObject* go = GameObject::Create("Alert");
    auto* a = go->AddComponent<UIRemainingTime>();
    a->content = GameObject::Create("Content", go->transform());
    a->remainingTimeText = MakeText("Text", a->content->transform());
    // Starts switched off, so that ShowRemainingTime has to turn its own object on.
    go->SetActive(false);
    a->ShowRemainingTime(30);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(a->remainingTimeText->text(), "30 s left");
    // 87 frames in, the alert must still stand. The 12 frames after that bring the total to 3.3 s,
    // which leaves about 0.3 s beyond the three seconds for it to go.
    Seconds(2.9);
    EXPECT_TRUE(a->content->activeSelf());
    Seconds(0.4);
    EXPECT_FALSE(a->content->activeSelf());
}

// The manager owns two alerts: a worded one for the earlier marks and a clock for the last
// seconds. The test pins 10 to the first and 5 to the second; where between them the change lies
// is not fixed here.
TEST_F(DisplayTest, ScreenControllerRoutesAlertsByTheSecondsLeft) {
    GameObject* canvas = GameObject::Create("Canvas");
    auto* ui = canvas->AddComponent<vorl::defaultgame::UIManager>();
    GameObject* alertObj = GameObject::Create("Alert", canvas->transform());
    auto* alert = alertObj->AddComponent<UIRemainingTime>();
    alert->content = GameObject::Create("Content", alertObj->transform());
    alert->remainingTimeText = MakeText("Text", alert->content->transform());
    GameObject* finalObj = GameObject::Create("Final", canvas->transform());
    auto* final = finalObj->AddComponent<UITimer>();
    final->timeText = MakeText("Text", finalObj->transform());
    // The manager reaches its alerts through these references, so both are wired before the first
    // call.
    ui->references.remainingTimeAlert = alert;
    ui->references.finalRemainingTimeAlert = final;
    // Both begin off, so that an alert found active was switched on by the call under test.
    alertObj->SetActive(false);
    finalObj->SetActive(false);

    ui->AlertRemainingTime(10);
    EXPECT_TRUE(alertObj->activeSelf());
    // Checks the routing itself: the worded alert must not bring the clock along.
    EXPECT_FALSE(finalObj->activeSelf());
    ui->AlertRemainingTime(5);
    EXPECT_TRUE(finalObj->activeSelf());
    // The last seconds use the clock's format, not the worded "s left" line.
    EXPECT_EQ(final->timeText->text(), "00:05");
    // No frame runs between this call and the checks, so HideAlerts must switch both objects off
    // at once, without a fade.
    ui->HideAlerts();
    EXPECT_FALSE(alertObj->activeSelf());
    EXPECT_FALSE(finalObj->activeSelf());
}

// The death panel and the game-over leaderboard.
#include "engine/render/GrayscaleEffect.h"
#include "game/foundation/Tuning.h"
#include "game/home/Skin.h"
#include "game/match/CameraManager.h"
#include "game/match/Vorl.h"
#include "game/match/modes/defaultgame/UIGameOverTimer.h"

namespace {

// Adds a camera with a grey effect, the manager that fades it, and the texts for scores and
// endings. The base SetUp must run first, since it clears the language table that this one adds
// to.
class ScreensTest : public DisplayTest {
protected:
    // Belongs to the camera object; SetUp points it at a new effect for every test.
    GrayscaleEffect* grey = nullptr;
    void SetUp() override {
        DisplayTest::SetUp();
        // A second load for the same language adds keys and keeps the earlier ones: the death
        // panel test still reads "Eaten by" from the base table.
        Localization::LoadText(R"({"TXT_GAME_POINT": " pt", "TXT_GAME_POINTS": " pts",
                                   "TXT_GAME_OVER_TIME_OUT": "TIME UP", "TXT_GAME_OVER_EATEN": "EATEN"})",
                               "English");
        GameObject* cam = GameObject::Create("Main Camera");
        grey = cam->AddComponent<GrayscaleEffect>();
        auto* cm = GameObject::Create("CameraManager")->AddComponent<CameraManager>();
        // The manager fades the effect through this reference, and the death panel's Show and Hide
        // are seen to act on the same effect.
        cm->references.grayscale = grey;
        // Off at the start, so that a test finding it enabled knows the panel or the manager did
        // it.
        grey->set_enabled(false);
    }
    void TearDown() override {
        // The default tuning is shared by the whole process and one test below turns the video
        // revive off in it; without this the change would reach later tests.
        Tuning::Defaults().generalConfig = GeneralConfig();
        DisplayTest::TearDown();
    }
    // Builds the panel with the widgets the tests read and hands it back switched off, so Show has
    // to activate it. The panel is wired completely before it is switched off.
    UIDeath* MakeDeath() {
        GameObject* go = GameObject::Create("Death");
        auto* d = go->AddComponent<UIDeath>();
        GameObject* content = GameObject::Create("Content", go->transform());
        d->contentGroup = content->AddComponent<CanvasGroup>();
        d->killerText = MakeText("Killer", content->transform());
        d->gameOver = MakeText("Heading", content->transform());
        d->revengeText = MakeText("Revive", content->transform());
        d->rvRevivebutton = GameObject::Create("ReviveButton", content->transform());
        go->SetActive(false);
        return d;
    }
    // A vorl with just the data a leaderboard row needs: name, points, and whether it is the
    // user's.
    Vorl* MakeVorl(const std::string& name, int points, bool local) {
        auto* v = GameObject::Create(name)->AddComponent<Vorl>();
        v->SetPseudo(name);
        v->SetPoints(points);
        v->SetIsLocalPlayer(local);
        return v;
    }
};

}  // namespace

TEST_F(ScreensTest, DeathPanelOffersTheReviveOrNamesTheKillerAndGreysTheView) {
    UIDeath* d = MakeDeath();
    // With the untouched default config the panel takes the revive branch: heading and button are
    // on, and the killer's line is off.
    d->Show();
    EXPECT_TRUE(d->gameObject()->activeSelf());
    EXPECT_EQ(d->gameOver->text(), "Game Over!");
    EXPECT_TRUE(d->rvRevivebutton->activeSelf());
    EXPECT_TRUE(d->revengeText->gameObject()->activeSelf());
    EXPECT_FALSE(d->killerText->gameObject()->activeSelf());
    EXPECT_TRUE(grey->enabled());
    // Time enough for the fade in to reach full strength; the effect is already enabled before it,
    // from the moment of Show.
    Seconds(0.35);
    EXPECT_FLOAT_EQ(grey->strength(), 1.f);

    d->Hide();
    // The panel goes at once, while the grey view takes some frames more to fade out and then
    // switches itself off.
    EXPECT_FALSE(d->gameObject()->activeSelf());
    Seconds(0.35);
    EXPECT_FALSE(grey->enabled()) << "off once the fade is over";

    // Without a tuning loader the match reads the standing records.
    Tuning::Defaults().generalConfig.ReviveWithRV = false;
    FrameLoop::RunFrame(1.0 / 30);
    // The setting is read at each Show, so the same panel now takes the other branch: no button,
    // and the killer's line in its place.
    d->Show();

    EXPECT_EQ(d->gameOver->text(), "Ressurection\nin.");
    EXPECT_FALSE(d->rvRevivebutton->activeSelf());
    EXPECT_TRUE(d->killerText->gameObject()->activeSelf());
    // Called after Show has made the line visible. The coloured name fills the {0} of the
    // translated text, markup included.
    d->SetKillerName("Blip", Color(1, 0.5f, 0));
    EXPECT_EQ(d->killerText->text(), "Eaten by <color=#FF8000>Blip</color>");
}

TEST_F(ScreensTest, GreyViewTurnedOnWhileFadingOutStartsAgainFromZero) {
    CameraManager* cm = CameraManager::Instance.get();
    cm->ToggleGrayscale(true);
    // Longer than the fade, so the fade out below begins from full strength.
    Seconds(0.4);
    cm->ToggleGrayscale(false);
    // Three frames stop it part of the way, with the fade out still running when the next toggle
    // comes.
    Seconds(0.1);
    cm->ToggleGrayscale(true);
    // Checked with no frame in between: the new fade in starts from zero and not from the strength
    // the old one had reached.
    EXPECT_FLOAT_EQ(grey->strength(), 0.f);
    // Long enough to outlast what was left of the fade out. Were that still running beside the new
    // fade, its last step would disable the effect here.
    Seconds(0.5);
    EXPECT_TRUE(grey->enabled()) << "the stopped fade-out does not switch it off";
    EXPECT_FLOAT_EQ(grey->strength(), 1.f);
}

// Covers the board in two steps: SetLeaderboard fills the rows from the vorls, then Show sets the
// title and fades things in. The event group has to stay closed throughout.
TEST_F(ScreensTest, LeaderboardRowsShowScoresStarsAndTheUsersRowAndHideTheRest) {
    GameObject* go = GameObject::Create("GameOver");
    auto* board = go->AddComponent<vorl::defaultgame::UIGameOverTimer>();
    board->title = MakeText("Title", go->transform());
    // Seven rows for three vorls, so that four are left over to be hidden.
    for (int i = 0; i < 7; ++i) {
        GameObject* row = GameObject::Create("Row", go->transform());
        vorl::defaultgame::UIGameOverTimer::GameOverRank r;
        r.canvasGroup = row->AddComponent<CanvasGroup>();
        r.scoreText = MakeText("Score", row->transform());
        r.pseudoText = MakeText("Pseudo", row->transform());
        r.starText = MakeText("Stars", row->transform());
        r.localPlayerBackground = GameObject::Create("Local", row->transform());
        board->ranks.push_back(r);
    }
    GameObject* groups = GameObject::Create("Groups", go->transform());
    board->continueGroup = groups->AddComponent<CanvasGroup>();
    board->eventGroup = GameObject::Create("Event", go->transform())->AddComponent<CanvasGroup>();
    board->continueNormalObject = GameObject::Create("Continue", groups->transform());
    board->continueRVObject = GameObject::Create("ContinueRV", groups->transform());

    // Given in falling order of points, so row i is place i; the test does not ask the board to
    // sort.
    std::vector<Vorl*> vorls = {MakeVorl("Lead", 12, false), MakeVorl("Me", 1, true), MakeVorl("Zero", 0, false)};
    board->SetLeaderboard(vorls);
    // The plural starts above one: zero takes the singular " pt" just as one does.
    const char* scores[] = {"12 pts", "1 pt", "0 pt"};
    // The stars belong to the place, not to the score, so third place gets 5 even with no points.
    const char* stars[] = {"20", "10", "5"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(board->ranks[i].canvasGroup->gameObject()->activeSelf());
        EXPECT_EQ(board->ranks[i].scoreText->text(), scores[i]);
        EXPECT_EQ(board->ranks[i].starText->text(), stars[i]);
        // The highlight follows the local-player flag, set here on the second vorl alone.
        EXPECT_EQ(board->ranks[i].localPlayerBackground->activeSelf(), i == 1);
    }
    EXPECT_EQ(board->ranks[1].pseudoText->text(), "Me");
    for (int i = 3; i < 7; ++i) EXPECT_FALSE(board->ranks[i].canvasGroup->gameObject()->activeSelf());

    // No rewarded video ready: the plain continue, fading in after the rows.
    board->Show(false);
    // This title goes with the false passed to Show, the ending by the clock; the fixture holds
    // another text for being eaten.
    EXPECT_EQ(board->title->text(), "TIME UP");
    EXPECT_TRUE(board->continueNormalObject->activeSelf());
    EXPECT_FALSE(board->continueRVObject->activeSelf());
    // The button's group is active from the start but transparent and deaf to clicks, so it cannot
    // be pressed before it can be seen.
    EXPECT_FLOAT_EQ(board->continueGroup->alpha, 0.f);
    EXPECT_FALSE(board->continueGroup->interactable);
    EXPECT_FALSE(board->eventGroup->interactable);
    // 72 frames in it still refuses clicks; after 12 more, 2.8 s in total, it is opaque and
    // usable.
    Seconds(2.4);
    EXPECT_FALSE(board->continueGroup->interactable);
    Seconds(0.4);
    EXPECT_FLOAT_EQ(board->continueGroup->alpha, 1.f);
    EXPECT_TRUE(board->continueGroup->interactable);
    EXPECT_FALSE(board->eventGroup->interactable) << "no event offer without the live event";
    // The last row is one of those hidden for lack of a vorl, yet its alpha still ends at 1: the
    // fade runs over hidden rows too.
    EXPECT_FLOAT_EQ(board->ranks[6].canvasGroup->alpha, 1.f);
}

#include "game/match/ChestIndicator.h"

// Place takes a viewport point with its depth and the screen's width and height, and returns a
// position in the units of that size, kept 50 from the edges.
TEST_F(DisplayTest, ChestIconHidesOnScreenAndClampsToTheEdgesOtherwiseAlsoBehindTheCamera) {
    auto* chest = GameObject::Create("Chest")->AddComponent<ChestIndicator>();
    const float w = 540, h = 960;
    EXPECT_FALSE(chest->Place({0.5f, 0.5f, 10}, w, h).visible);
    auto right = chest->Place({1.4f, 0.5f, 10}, w, h);
    ASSERT_TRUE(right.visible);
    // 1.4 is past the right side, so x stops at 540 - 50 = 490, while y stays at half the height,
    // 480.
    EXPECT_FLOAT_EQ(right.position.x, w - 50);
    EXPECT_FLOAT_EQ(right.position.y, h * 0.5f);
    // The target's depth of 10 must not carry over into the icon's position.
    EXPECT_FLOAT_EQ(right.position.z, 0);
    // Behind the camera, on the left of the view: shown on the right edge.
    auto behind = chest->Place({0.2f, 0.5f, -4}, w, h);
    ASSERT_TRUE(behind.visible);
    // Behind the camera left and right change places: 0.2 lies on the left of the view, but the
    // way to turn is right, so x is 490 again.
    EXPECT_FLOAT_EQ(behind.position.x, w - 50);
    // Behind and dead centre: no positive divisor is left; still placed at an edge.
    auto centre = chest->Place({1.f, 1.f, -4}, w, h);
    ASSERT_TRUE(centre.visible);
    // The answer has to be an actual point, here the lower left margin on both axes. A division by
    // zero giving NaN would fail this comparison.
    EXPECT_FLOAT_EQ(centre.position.x, 50);
    EXPECT_FLOAT_EQ(centre.position.y, 50);
}

#include "game/match/UIFrenzyPanel.h"

TEST_F(DisplayTest, FrenzyPanelMarksKillsAndHidesThemDuringTheFrenzy) {
    auto* panel = GameObject::Create("Frenzy")->AddComponent<UIFrenzyPanel>();
    for (int i = 0; i < UIFrenzyPanel::KILL_ITEMS; ++i) {
        UIFrenzyPanel::KillItem k;
        k.root = GameObject::Create("Kill", panel->transform());
        // The mark sits on the root object itself, so switching the root off hides it as well.
        k.mark = k.root->AddComponent<Image>();
        panel->frenzyKillListItems.push_back(k);
    }
    panel->Show();  // no tuning loader: nothing changes
    EXPECT_FALSE(panel->IsFrenzyMode);
    // Used to bring the list into its normal state: with no frenzy on, the kill marks are visible.
    panel->OnEndFrenzyMode();
    for (auto& k : panel->frenzyKillListItems) EXPECT_TRUE(k.root->activeSelf());
    panel->OnKilledOpponent(2);
    // The count is one-based, so kill 2 colours item 1. Item 0 keeps the empty colour because a
    // call marks its own item and does not fill in those before it.
    EXPECT_EQ(panel->frenzyKillListItems[1].mark->color(), panel->killedColor);
    EXPECT_EQ(panel->frenzyKillListItems[0].mark->color(), panel->emptyColor);
    panel->OnKilledOpponent(4);  // past the marks: ignored
    panel->OnStartFrenzyMode();
    for (auto& k : panel->frenzyKillListItems) EXPECT_FALSE(k.root->activeSelf());
    // The panel keeps the name of the animation trigger it last fired, which lets the test check
    // the animation without an animator.
    EXPECT_EQ(panel->lastTrigger, "StartFrenzy");
}

// Readability of the match's labels.
#include "game/foundation/ColorUtils.h"
#include "game/match/modes/ScreenLabels.h"

// The flag tells ReadableOn what is behind the text: false for a dark plate, which asks for a
// luminance of at least 0.55, and true for a light one, which asks for at most 0.3.
TEST(MatchTexts, SkinColoursAreLightenedOnlyAsFarAsNeededToReadOnADarkPlate) {
    struct Case {
        engine::Color in;
        bool changed;
    } cases[] = {
        {engine::Color(0.05f, 0.05f, 0.3f, 1), true},   // dark blue
        {engine::Color(0.4f, 0.1f, 0.1f, 1), true},     // dark red
        {engine::Color(1.f, 0.9f, 0.2f, 1), false},     // yellow reads as it is
        {engine::Color(0.6f, 1.f, 0.6f, 0.5f), false},  // light green
    };
    for (const Case& c : cases) {
        const engine::Color out = ColorUtils::ReadableOn(c.in, false);
        EXPECT_GE(ColorUtils::Luminance(out), 0.55f - 1e-4f);
        // Compared exactly, since the change may touch the colour but not its alpha.
        EXPECT_EQ(out.a, c.in.a);
        // A colour that had to change must land on the limit itself, not merely above it: that
        // keeps as much of the skin's own hue as can be read. One already above the limit must
        // come back identical.
        if (c.changed) EXPECT_NEAR(ColorUtils::Luminance(out), 0.55f, 1e-3f);
        else EXPECT_EQ(out, c.in);
    }
    // The other direction: white is far too bright for a light plate and has to be darkened to the
    // limit.
    EXPECT_LE(ColorUtils::Luminance(ColorUtils::ReadableOn(engine::Color::white(), true)), 0.3f + 1e-4f);
}

// FitName moves a name box to a free place near its arrow and returns how far the arrow must move
// vertically to get clear too. The test applies that shift itself and then checks both boxes.
TEST(MatchTexts, IndicatorNamesStayOnScreenAndOffTheInterfaceAndEachOther) {
    using Box = UIIndicatorManager::Box;
    // A box is a centre and half sizes, so this one spans 0 to 540 across and 0 to 960 up.
    const Box screen{270, 480, 270, 480};
    // Spans 170..370 by 895..945. The arrow of the first case spans 896..928 inside it, so to get
    // clear below it must go down by at least 33.
    const Box clock{270, 920, 100, 25};
    const Box kills{120, 920, 100, 20};
    struct Case {
        const char* what;
        Box arrow;
        // Everything the name and the arrow must keep off. In the last case it holds a box equal
        // to the arrow itself, which therefore has to move by its full height of 32 at least.
        std::vector<Box> blocked;
    } cases[] = {
        {"under the clock", {270, 912, 16, 16}, {clock, kills}},
        {"at the left edge, a long name", {27, 600, 16, 16}, {}},
        {"at the bottom edge", {300, 96, 16, 16}, {}},
        {"on top of another name", {30, 700, 16, 16}, {Box{60, 670, 50, 10}, Box{30, 700, 16, 16}}},
    };
    for (const Case& c : cases) {
        // The half sizes are the input; the centre is overwritten by FitName. A name 120 wide over
        // an arrow at x = 27 would begin at -33, so the second case needs its centre pushed right
        // to 60 or more.
        Box name{0, 0, 60, 10};
        const float shift = UIIndicatorManager::FitName(name, c.arrow, screen, c.blocked);
        Box arrow = c.arrow;
        // Only the height changes: an arrow's x tells the direction to the target and is kept.
        arrow.cy += shift;
        EXPECT_GE(name.cx - name.hw, 0.f) << c.what;
        EXPECT_LE(name.cx + name.hw, 540.f) << c.what;
        EXPECT_GE(name.cy - name.hh, 0.f) << c.what;
        EXPECT_LE(name.cy + name.hh, 960.f) << c.what;
        for (const Box& b : c.blocked) {
            EXPECT_FALSE(name.Overlaps(b)) << c.what;
            // The name alone being clear is not enough, as the arrow would otherwise still cover
            // the label it was placed under.
            EXPECT_FALSE(arrow.Overlaps(b)) << c.what << ": the arrow";
        }
    }
}

// A crowded match (the battle royale's nineteen bots) piles arrows along one edge: more
// names than the edge has room for. Every name shown is clear of the interface, of the
// other names and of the arrows shown; the ones left over are hidden, not stacked.
TEST(MatchTexts, IndicatorNamesOfACrowdAtAnEdgeStayOffEachOther) {
    using Box = UIIndicatorManager::Box;
    const Box screen{270, 480, 270, 480};
    // The clock and the kill counter, which no name or arrow may cover at either edge.
    const std::vector<Box> interface = {Box{270, 920, 100, 25}, Box{120, 920, 100, 20}};
    struct Edge {
        const char* what;
        // At the top the row of arrows lies within the height of the interface boxes; at the
        // bottom it meets the other arrows and names instead.
        float y;
    } edges[] = {{"top", 912}, {"bottom", 96}};
    for (const Edge& e : edges) {
        std::vector<Box> arrows, names;
        // Indexes 0 to 15 share the point x = 270; the last three go to 60, 260 and 460.
        for (int i = 0; i < 19; ++i) {
            // Vorls behind the camera point from one spot; the others spread along the edge.
            const float x = i < 16 ? 270.f : 60.f + 200.f * static_cast<float>(i - 16);
            arrows.push_back({x, e.y, 16, 16});
            // The centre is a placeholder, as PlaceNames chooses it; what counts is the size of
            // 110 by 20.
            names.push_back({0, 0, 55, 10});
        }
        const auto placed = UIIndicatorManager::PlaceNames(arrows, names, screen, interface);
        // The loops below use one index for arrows and placements, so there must be a placement
        // for every arrow, hidden ones included.
        ASSERT_EQ(placed.size(), arrows.size());
        // Starts with the interface and grows by each name shown, so a name is compared with the
        // interface and with the names before it, and every pair of names is met once.
        std::vector<Box> labels = interface, shownArrows;
        int shownNames = 0;
        for (size_t i = 0; i < placed.size(); ++i) {
            if (!placed[i].showName) continue;
            ++shownNames;
            const Box& n = placed[i].name;
            EXPECT_GE(n.cy - n.hh, 0.f) << e.what << " " << i;
            EXPECT_LE(n.cy + n.hh, 960.f) << e.what << " " << i;
            for (const Box& l : labels) EXPECT_FALSE(n.Overlaps(l)) << e.what << " " << i;
            labels.push_back(n);
        }
        // A second pass, because an arrow must be clear of all names shown, those placed after it
        // included. Its own name is among them.
        for (size_t i = 0; i < placed.size(); ++i) {
            // Arrow and name have separate flags, so each is checked on its own.
            if (!placed[i].showArrow) continue;
            Box a = arrows[i];
            a.cy += placed[i].shift;
            for (const Box& l : labels) EXPECT_FALSE(a.Overlaps(l)) << e.what << " " << i << ": the arrow";
        }
        // Hiding every name would pass all the checks above; this asks for a useful result as
        // well.
        EXPECT_GE(shownNames, 3) << e.what << ": the edge still names some of the crowd";
    }
}

TEST(MatchTexts, LabelCheckFindsCoveringAndCutLabels) {
    // A label is a name, its text, then left, bottom, right and top, with an optional panel number
    // at the end.
    std::vector<ScreenLabels::Label> labels = {
        {"Timer", "01:20", 200, 900, 340, 940},
        {"Name", "Bot", 300, 910, 360, 930},  // covers the clock
        {"Kills", "0 GULPS", 10, 900, 120, 930},
        {"Edge", "Waixtrook", -20, 500, 60, 520},  // runs off the left edge
        {"Touching", "x", 120, 900, 150, 930},     // shares an edge only
    };
    const auto overlaps = ScreenLabels::Overlaps(labels);
    // An assert, since the next line reads the first element. Labels 0 and 1 share x from 300 to
    // 340; labels 2 and 4 meet at x = 120 without any common area and are not reported.
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_EQ(overlaps[0], (std::pair<size_t, size_t>{0, 1}));
    // The fourth label starts at x = -20, outside a screen of 540 by 960.
    EXPECT_EQ(ScreenLabels::Cut(labels, 540, 960), std::vector<size_t>{3});
    // The skin banner drops in over the clock on its own panel: only its own labels may not
    // cover each other, and it may not run off the screen either.
    std::vector<ScreenLabels::Label> banner = {
        {"Timer", "01:20", 200, 900, 340, 940},
        {"AnimalName", "Rabbit captured!", 150, 880, 390, 920, 1},
        {"Title", "SKIN UNLOCKED", 160, 890, 380, 930, 1},
        {"Condition", "Swallow 10 cars", 150, 950, 390, 990, 1},
    };
    const auto bannerOverlaps = ScreenLabels::Overlaps(banner);
    ASSERT_EQ(bannerOverlaps.size(), 1u);
    // The timer lies under both of the banner's upper labels, but on a different panel, so the one
    // pair reported is the name and the title. Both are numbered 1 and share 160..380 by 890..920.
    EXPECT_EQ(bannerOverlaps[0], (std::pair<size_t, size_t>{1, 2}));
    // Panels make no difference to being cut: the last label reaches up to 990 on a screen 960
    // high.
    EXPECT_EQ(ScreenLabels::Cut(banner, 540, 960), std::vector<size_t>{3});
}

#include "engine/ui/UIBuilder.h"

TEST_F(DisplayTest, LabelsOfACanvasSwitchedOffAreNotOnScreen) {
    engine::Canvas* overlay = engine::UI::CreateCanvas("Overlay");
    engine::UI::CreateText("Title", overlay->transform(), "PRIZE WHEEL");
    // Collects anew at each call, so the two lists reflect the canvas before and after it is
    // switched off.
    auto names = [] {
        std::vector<std::string> out;
        for (const auto& l : ScreenLabels::Collect()) out.push_back(l.text);
        return out;
    };
    const auto shown = names();
    // Confirms first that the label can be found at all; otherwise its absence below would prove
    // nothing.
    EXPECT_NE(std::find(shown.begin(), shown.end(), "PRIZE WHEEL"), shown.end());
    // This disables the canvas component while the object stays active, so Collect has to look at
    // the canvas and not just at active objects.
    overlay->set_enabled(false);
    const auto hidden = names();
    EXPECT_EQ(std::find(hidden.begin(), hidden.end(), "PRIZE WHEEL"), hidden.end());
}
