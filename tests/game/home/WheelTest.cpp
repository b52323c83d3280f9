// The prize wheel: the reading rule, the pointer, the spin counted in frames, the three
// presentations with their timing on real time, the collect totals, one end per showing;
// and its data side: slices from the model's wheel table, pictures, the result cache,
// payment with a multiplier, and the remote values it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "tests/game/home/WheelFixture.h"

using namespace engine;
using Quobix::Events::EventManager;
using Quobix::Wheel::Wheel;
using Quobix::Wheel::WheelSlice;
using Quobix::Wheel::WheelUtils;

// Both rules are static functions of plain numbers, so no model is loaded and no wheel is built.
TEST_F(WheelTest, TheDiscAngleDecidesTheSliceAndThePointerFollowsTheSector) {
    struct Case {
        float z;
        int slice;
    };
    // a = z - 180: slice 0 below 45, then n - 1, n - 2, ... backwards.
    const Case slices[] = {{180, 0}, {200, 0}, {224.9f, 0}, {135, 1}, {179.9f, 1}, {225, 7},
                           {270, 6}, {0, 4},   {359.9f, 5}, {90, 2},  {45, 3}};
    // The rows fit this rule: bring z - 180 into 0 to 360, divide by the 45 degrees of a slice,
    // and count that many slices back from 8. For z 270 that is 90, two slices back, so 6; for z 0
    // it is 180, four back, so 4. The rows at 179.9, 180, 224.9 and 225 pin both edges of slice 0.
    for (const Case& c : slices) EXPECT_EQ(Wheel::SliceIndexAt(c.z, 8), c.slice) << "z " << c.z;
    // A single slice covers the full circle, so any angle has to give 0.
    EXPECT_EQ(Wheel::SliceIndexAt(300, 1), 0);

    struct Pointer {
        float f, angle;
    };
    // The angle is -90 times the distance past 0.75, and that distance runs on across 1 to 0: f
    // 0.99 is 0.24 past and f 0.1 is 0.35 past, giving -31.5. From 0.25 to 0.75 the pointer rests
    // at 0.
    const Pointer pointer[] = {{0.75f, 0}, {0.99f, -90 * 0.24f}, {0, -22.5f}, {0.25f, 0}, {0.5f, 0}, {0.1f, -31.5f}};
    for (const Pointer& p : pointer) EXPECT_NEAR(Wheel::PointerAngle(p.f), p.angle, 1e-4f) << "f " << p.f;
}

// Steps the spin one frame at a time instead of waiting for it, so that the exact number of frames
// can be checked.
TEST_F(WheelTest, ASpinSpeedsUpPastTheTopThenStopsInTheFrameTheSpeedFallsBelowAHundredth) {
    LoadModel(Uniform("xp", 5));
    MakeWheel();
    int results = 0;
    wheel->OnResult.Subscribe([&](Wheel*, int) { ++results; });
    ASSERT_TRUE(WheelUtils::ShowWheel(wheel, 1, false));
    wheel->OnSpinButtonClick();
    EXPECT_FALSE(wheel->spinButton->gameObject()->activeSelf());
    // Speeds by frame: +2 until above 20 (11 frames, 22), then -1 a frame until below 0.01.
    float topSpeed = 0;
    int frames = 0;
    // The cap of 1000 frames turns a spin that never stops into a failed count instead of a hang.
    while (wheel->spinning && frames < 1000) {
        Frames(1);
        ++frames;
        topSpeed = std::max(topSpeed, wheel->speed);
        // The frame that ends the spin also sets the speed to 0, so the lower bound holds just for
        // frames after which the wheel still spins.
        if (wheel->spinning) {
            EXPECT_GE(wheel->speed, 0.01f);
        }
    }
    EXPECT_GT(topSpeed, wheel->maxSpeed);
    // Ten frames reach exactly 20, which is not yet above the maximum, so an eleventh adds 2 more.
    // Braking by 1 from 22 then takes 22 frames.
    EXPECT_EQ(frames, 11 + 22) << "22 after 11 frames, then 22 frames down to 0";
    EXPECT_EQ(results, 1);
    EXPECT_EQ(wheel->speed, 0);
    EXPECT_EQ(wheel->tickerTransform->localEulerAngles().z, 0);
    // fmod keeps the sign of its input, so a negative angle is lifted by a full turn: -90 becomes
    // 270. The slice is then worked out again from where the disc really stands and compared with
    // the one the wheel reported.
    float z = std::fmod(wheel->wheelTransform->localEulerAngles().z, 360.f);
    if (z < 0) z += 360;
    EXPECT_EQ(wheel->currentSliceIndex, Wheel::SliceIndexAt(z, 8));
    // A second tap while spinning is ignored; so is one after the spins are used.
    wheel->OnSpinButtonClick();
    EXPECT_TRUE(wheel->spinning) << "a tap starts a spin only when none runs";
}

// Covers the lower edge of the spin count, and the timing of a showing that has nothing to collect
// and so needs no tap.
TEST_F(WheelTest, ZeroSpinsStillSpinOnceThenThePlainShowingEndsOneSecondAfterTheButtonHides) {
    LoadModel(Uniform("xp", 5));
    MakeWheel();
    ASSERT_TRUE(WheelUtils::ShowWheel(wheel, 0, false));
    EXPECT_TRUE(wheel->IsShown());
    int ends = 0;
    float endAt = -1;
    // The time is taken inside the handler, since the loop below notices the end only after the
    // frame is over.
    wheel->OnEnd.Subscribe([&](Wheel*) {
        ++ends;
        endAt = Time::realtimeSinceStartup();
    });
    wheel->OnSpinButtonClick();
    ASSERT_TRUE(RunUntil([&] { return !wheel->spinning; }));
    EXPECT_EQ(WheelUtils::ResultCache().size(), 1u);
    const float stoppedAt = Time::realtimeSinceStartup();
    // 1 s after an experience result the collect button slides away; 1 s later the end.
    ASSERT_TRUE(RunUntil([&] { return wheel->collectButtonTransform->anchoredPosition().y < 99.f; }, 5));
    // One unit below the resting height of 100 is enough to tell a real slide from rounding.
    const float hiddenAt = Time::realtimeSinceStartup();
    // Events are seen at frame boundaries, so the tolerance is one and a half frames, 0.05 s.
    EXPECT_NEAR(hiddenAt - stoppedAt, 1.0f, 1.5f / 30);
    ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 5));
    EXPECT_NEAR(endAt - hiddenAt, 1.0f, 1.5f / 30);
    EXPECT_FALSE(wheel->spinning) << "no second spin";
    // Two more seconds outlast the closing animation and would also reveal a second end.
    RunUntil([] { return false; }, 2);
    EXPECT_FALSE(wheel->IsShown()) << "closed after its 0.75 s";
    EXPECT_EQ(ends, 1);
}

TEST_F(WheelTest, CollectedAmountsFlyAtMostTwentyIconsAndTheTotalEndsExact) {
    struct Case {
        int amount, icons, perIcon, shownBeforeJump;
    };
    // There are at most 20 icons and each carries the whole-number share of the amount. For 45
    // that is 45 / 20 = 2, so 20 arrivals show 40 and the remaining 5 come in one jump at the end.
    // For 7 there are seven icons of 1 and no jump.
    const Case cases[] = {{7, 7, 1, 7}, {45, 20, 2, 40}, {50, 20, 2, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        // The model of the previous amount has to go before the next one is loaded.
        Quobix::Config::ConfigModelManager::Reset();
        LoadModel(Uniform("vorl", c.amount));
        MakeWheel();
        ASSERT_TRUE(WheelUtils::ShowWheel(wheel, 1, false));
        int arrivals = 0, lastShown = -1, ends = 0;
        // The increment is added by hand because the wheel has not counted this arrival yet. On
        // the last icon of 45 the wheel still holds 38, so 38 + 2 gives the 40 expected.
        burst->ObjectComplete.Subscribe([&] {
            ++arrivals;
            // Called before the wheel's own handler adds this arrival's step.
            lastShown = wheel->animationCollectAmount + wheel->animationCollectAmountIncrement;
        });
        wheel->OnEnd.Subscribe([&](Wheel*) { ++ends; });
        wheel->OnSpinButtonClick();
        // The collect button accepts taps only after the count has finished, which makes it the
        // sign that the total is final.
        ASSERT_TRUE(RunUntil([&] { return wheel->collectButton->interactable(); }));
        // Read before the tap, because the final flight uses the same burst and would raise the
        // number of arrivals.
        EXPECT_EQ(arrivals, c.icons);
        EXPECT_EQ(lastShown, c.shownBeforeJump) << "each arrival adds " << c.perIcon;
        EXPECT_EQ(wheel->collectButtonAmountText->text(), std::to_string(c.amount));
        EXPECT_EQ(wheel->collectAmount, c.amount);
        // It waits for the tap however long it takes.
        RunUntil([] { return false; }, 10);
        // Ten seconds without a tap must not end a showing that has something to collect.
        EXPECT_EQ(ends, 0);
        wheel->OnCollectButtonClick();
        EXPECT_FALSE(wheel->collectButton->interactable());
        EXPECT_EQ(burst->count(), std::min(c.amount, 20)) << "the final flight carries at most 20 icons";
        ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 10));
        // Runs past the end so that a repeated end would be counted and the closing animation can
        // finish.
        RunUntil([] { return false; }, 2);
        EXPECT_EQ(ends, 1);
        EXPECT_FALSE(wheel->IsShown());
        // The handlers above hold references to this round's local counters, so the wheel and its
        // burst must be gone before the next round.
        GameObject::DestroyImmediate(wheel->gameObject());
    }
}

// An amount of 0 is the edge of the share rule: one icon still flies, so there is an arrival to
// finish the presentation and no division by zero icons.
TEST_F(WheelTest, ACollectSliceWorthNothingFliesOneIconAddsNothingAndTheShowingEndsByItself) {
    LoadModel(Uniform("vorl", 0));
    MakeWheel();
    ASSERT_TRUE(WheelUtils::ShowWheel(wheel, 2, false));
    int arrivals = 0, ends = 0;
    burst->ObjectComplete.Subscribe([&] { ++arrivals; });
    wheel->OnEnd.Subscribe([&](Wheel*) { ++ends; });
    wheel->OnSpinButtonClick();
    ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 30)) << "nothing collected: no tap to wait for";
    // One icon for each of the two spins. A final flight to the target would have added to this
    // number, so 2 also shows that none took place.
    EXPECT_EQ(arrivals, 2);
    EXPECT_EQ(wheel->collectAmount, 0);
    EXPECT_EQ(wheel->collectButtonAmountText->text(), "0");
    EXPECT_EQ(WheelUtils::ResultCache().size(), 2u);
}

// Mixes the three kinds of slice, since each has its own presentation and any of them could stall
// if it waited on scaled time.
TEST_F(WheelTest, AShowingRunsToItsEndWhileTheGameIsPaused) {
    LoadModel(Json::array({Slice(0, "vorl", 3, "vorl"), Slice(1, "xp", 4, "xp"), Slice(2, "skin", 5, ""),
                           Slice(3, "vorl", 3, "vorl"), Slice(4, "xp", 4, "xp"), Slice(5, "skin", 5, ""),
                           Slice(6, "vorl", 3, "vorl"), Slice(7, "xp", 4, "xp")}));
    MakeWheel();
    Time::set_timeScale(0);
    // A fixed seed makes the stops repeatable from run to run.
    Random::InitState(5);
    ASSERT_TRUE(WheelUtils::ShowWheel(wheel, 3, false));
    int ends = 0;
    wheel->OnEnd.Subscribe([&](Wheel*) { ++ends; });
    wheel->OnSpinButtonClick();
    // The showing can finish in two ways. If a "vorl" slice was hit the button waits for a tap;
    // otherwise the end comes by itself. Both are accepted, so the test does not depend on which
    // slices the seed picks.
    ASSERT_TRUE(RunUntil([&] { return ends > 0 || wheel->collectButton->interactable(); }, 60));
    if (wheel->collectButton->interactable()) wheel->OnCollectButtonClick();
    ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 10));
    RunUntil([] { return false; }, 2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(WheelUtils::ResultCache().size(), 3u);
    EXPECT_FALSE(wheel->IsShown());
}

// Opening again without an end in between must replace the handlers of the earlier opening. If
// they piled up, three openings would record each spin three times.
TEST_F(WheelTest, AWheelShownAgainBeforeItsEndRecordsEachResultOnceAndEndsOnce) {
    LoadModel(Uniform("xp", 5));
    MakeWheel();
    int wheelEnds = 0;
    ASSERT_TRUE(WheelUtils::ShowWheel(wheel, 2, false));
    ASSERT_TRUE(WheelUtils::ShowWheel(wheel, 2, false));
    ASSERT_TRUE(WheelUtils::ShowWheel(wheel, 2, false));
    // Subscribed after the last opening, so it counts the end of that showing.
    wheel->OnEnd.Subscribe([&](Wheel*) { ++wheelEnds; });
    EXPECT_EQ(wheel->OnResult.size(), 1u);
    wheel->OnSpinButtonClick();
    ASSERT_TRUE(RunUntil([&] { return wheelEnds > 0; }, 30));
    EXPECT_EQ(WheelUtils::ResultCache().size(), 2u) << "two spins, two results";
    EXPECT_TRUE(wheel->OnResult.empty()) << "its end takes the handlers off";
    EXPECT_EQ(wheel->OnEnd.size(), 1u) << "only the test's own end handler is left";
    // Two results of 5 with a multiplier of 1 make 10. Paying empties the cache, so the second
    // call finds nothing to pay.
    WheelUtils::RewardResultCache(1);
    EXPECT_EQ(PlayerData::Instance()->Xp(), 10);
    WheelUtils::RewardResultCache(1);
    EXPECT_EQ(PlayerData::Instance()->Xp(), 10) << "paid once";
}

// Results are put into the cache by hand, so the sums do not depend on where a spin stops.
TEST_F(WheelTest, ThePartsWorkedExamplesOfPayment) {
    // slice 2 a "vorl" of 10, slice 5 an "xp" of 25, slice 3 an "xp" of 25, slice 7 a skin.
    LoadModel(Json::array({Slice(0, "xp", 1, "xp"), Slice(1, "vorl", 1, "vorl"), Slice(2, "vorl", 10, "vorl"),
                           Slice(3, "xp", 25, "xp"), Slice(4, "xp", 1, "xp"), Slice(5, "xp", 25, "xp"),
                           Slice(6, "vorl", 1, "vorl"), Slice(7, "skin", 14, "skin")}));
    MakeWheel();
    struct Case {
        std::vector<int> cache;
        int multiplier, xp, held;
        bool skin;
    };
    // In the first row the "vorl" slice comes twice, (10 + 10) * 2 = 40 held points, and the "xp"
    // slice once, 25 * 2 = 50. In the third the skin appears twice and is simply unlocked, while
    // the multiplier still doubles the 25 to 50.
    const Case cases[] = {
        {{2, 5, 2}, 2, 50, 40, false},
        {{3, 3}, 1, 50, 0, false},
        {{7, 7, 5}, 2, 50, 0, true},
        {{9}, 1, 0, 0, false},  // no record for the slice: skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.multiplier);
        ASSERT_TRUE(WheelUtils::ShowWheel(wheel, 1, false));
        EXPECT_TRUE(WheelUtils::IsResultCacheEmpty()) << "an opening empties the cache";
        // Experience and held points carry over from case to case, so the checks compare
        // differences and not totals.
        const int xp = PlayerData::Instance()->Xp();
        const int held = EventManager::HeldBonusPoints();
        for (int i : c.cache) WheelUtils::OnWheelResult(wheel, i);
        WheelUtils::RewardResultCache(c.multiplier);
        EXPECT_TRUE(WheelUtils::IsResultCacheEmpty());
        EXPECT_EQ(PlayerData::Instance()->Xp() - xp, c.xp);
        EXPECT_EQ(EventManager::HeldBonusPoints() - held, c.held);
        // The unlock outlasts its case, so the last row still finds skin 14 unlocked. The check
        // therefore demands the skin where a row expects it and accepts either state elsewhere.
        EXPECT_EQ(PlayerData::Instance()->IsSkinUnlocked(14), c.skin || PlayerData::Instance()->IsSkinUnlocked(14));
    }
    EXPECT_TRUE(PlayerData::Instance()->IsSkinUnlocked(14));
    // One report entry per opening, in order, so entry 0 belongs to the first case and keeps its
    // results after the cache was emptied. Its opener is "home" because ShowWheel was called
    // without a name.
    ASSERT_EQ(WheelReport::Showings().size(), 4u);
    EXPECT_EQ(WheelReport::Showings()[0].results, (std::vector<int>{2, 5, 2}));
    EXPECT_EQ(WheelReport::Showings()[0].paidWith, 2);
    EXPECT_EQ(WheelReport::Showings()[0].opener, "home");
}

TEST_F(WheelTest, EveryKindFillsItsSliceAndEachPictureIsReadOncePerOpening) {
    LoadModel(Json::array({Slice(0, "xp", 10, "xp"), Slice(1, "vorl", 5, "vorl"), Slice(2, "skin", 3, "skin"),
                           Slice(3, "xp", 25, "xp"), Slice(4, "vorl", 10, "vorl"), Slice(5, "xp", 50, "xp"),
                           Slice(6, "vorl", 20, "vorl"), Slice(7, "bonus", 1, "xp")}));
    MakeWheel();
    // A text set beforehand makes it visible whether the opening touched this slice.
    wheel->slices[7]->text->set_text("as placed");
    // The counter keeps running across openings, so its value now is the base for both checks
    // below.
    const int loads = WheelUtils::SpriteLoads();
    ASSERT_TRUE(WheelUtils::ShowWheel(wheel, 3, true, "eventMatch"));
    EXPECT_EQ(WheelUtils::SpriteLoads() - loads, 4) << "xp, vorl and the two flying icons, once each";
    struct Expect {
        int slice;
        bool collect, popup;
        uint32_t amount;
        std::string label;
        bool burst;
    };
    // For a skin the value 3 is a catalogue index and not a quantity, so the amount is 1, the
    // label is hidden and no icons burst. "xp" and "vorl" show their value, and they differ in
    // that "vorl" alone is collected.
    const Expect expect[] = {{0, false, false, 10, "10", true}, {1, true, false, 5, "5", true},
                             {2, false, true, 1, "", false},    {6, true, false, 20, "20", true}};
    for (const Expect& e : expect) {
        WheelSlice* s = wheel->slices[e.slice].get();
        EXPECT_EQ(s->Collect(), e.collect) << e.slice;
        EXPECT_EQ(s->ShowPopup(), e.popup) << e.slice;
        EXPECT_EQ(s->Amount(), e.amount) << e.slice;
        EXPECT_EQ(s->text->gameObject()->activeSelf(), !e.label.empty()) << e.slice;
        if (!e.label.empty()) {
            EXPECT_EQ(s->text->text(), e.label);
        }
        EXPECT_EQ(static_cast<bool>(s->ExplosionSprite()), e.burst) << e.slice;
        EXPECT_TRUE(s->image->gameObject()->activeSelf());
    }
    // The picture comes from the catalogue entry, so a skin adds nothing to the number of pictures
    // read.
    EXPECT_EQ(wheel->slices[2]->image->sprite(), skins->GetSkinWithIndex(3)->skinIcon);
    EXPECT_EQ(wheel->slices[7]->text->text(), "as placed") << "an unknown kind leaves its slice";
    EXPECT_EQ(wheel->collectButtonImage->sprite()->name, "vorl_icon_0");
    EXPECT_TRUE(wheel->headerImageObject->activeSelf());
    EXPECT_EQ(wheel->introText->text(), "3");
    EXPECT_EQ(wheel->spinText->text(), "3 left");
    EXPECT_EQ(WheelReport::Showings().back().opener, "eventMatch");
    ASSERT_TRUE(WheelUtils::ShowWheel(wheel, 3, false));
    // Pictures are shared among the slices of one opening but not kept for the next, so the same
    // four reads happen again.
    EXPECT_EQ(WheelUtils::SpriteLoads() - loads, 8) << "a new opening reads them again";
}

// Row 0 is always good in itself and row 1 carries the icon under test, which shows how far the
// filling got before it failed.
TEST_F(WheelTest, AMissingPictureKeepsTheWheelClosedTellsTheCallerAndSubscribesNothing) {
    struct Case {
        const char* removed;
        std::string icon;
        uint32_t firstSlice;  // what the row before the failing one left
    };
    // With xp.png gone, row 0 has already put 5 in its slice. With vorl_icon_0.png gone, row 0
    // itself fails and the slice stays at 0. The last three rows remove nothing: the icon name
    // itself is refused, even when the path it spells leads to a picture that exists.
    const Case cases[] = {{"xp.png", "xp", 5},     {"vorl_icon_0.png", "xp", 0}, {nullptr, "../Textures/xp", 5},
                          {nullptr, "", 5},        {nullptr, "a/b", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        // Both pictures are put back at the start of a round, since an earlier round may have
        // removed one and the next must fail for its own reason.
        std::filesystem::copy_file(std::string(VORL_SOURCE_DIR) + "/content/Event/Textures/xp.png",
                                   dir + "/content/Event/Textures/xp.png", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(std::string(VORL_SOURCE_DIR) + "/content/Event/Textures/vorl_icon_0.png",
                                   dir + "/content/Event/Textures/vorl_icon_0.png",
                                   std::filesystem::copy_options::overwrite_existing);
        if (c.removed) std::filesystem::remove(dir + "/content/Event/Textures/" + c.removed);
        Quobix::Config::ConfigModelManager::Reset();
        LoadModel(Json::array({Slice(0, "vorl", 5, "vorl"), Slice(1, "xp", 5, c.icon)}));
        MakeWheel();
        // Leaves a result in the cache on purpose; otherwise finding it empty after the failed
        // opening would prove nothing.
        WheelUtils::OnWheelResult(wheel, 0);
        // Capturing starts after the setup, so the error found below comes from this opening.
        LogCapture log;
        EXPECT_FALSE(WheelUtils::ShowWheel(wheel, 2, false));
        EXPECT_TRUE(log.Contains("[WheelUtils.ShowWheel] the wheel does not open", LogLevel::Error));
        EXPECT_FALSE(wheel->IsShown());
        EXPECT_TRUE(wheel->OnEnd.empty());
        EXPECT_TRUE(wheel->OnResult.empty());
        EXPECT_TRUE(WheelUtils::IsResultCacheEmpty()) << "the cache is emptied before the failure";
        EXPECT_EQ(wheel->slices[0]->Amount(), c.firstSlice) << "slices filled before the failing row keep their content";
        // A failed opening is reported too, marked as not opened.
        EXPECT_FALSE(WheelReport::Showings().back().opened);
        GameObject::DestroyImmediate(wheel->gameObject());
    }
    // No table at all: nothing to fill the slices with.
    Quobix::Config::ConfigModelManager::Reset();
    // The last round destroyed its wheel, so a new one is needed to show that the missing table
    // alone keeps it closed.
    MakeWheel();
    EXPECT_FALSE(WheelUtils::ShowWheel(wheel, 1, false));
}

// Unlike a missing picture, a bad value does not keep the wheel closed: the opening succeeds and
// the rest of the table is still used.
TEST_F(WheelTest, BadRemoteValuesCountAsNothingOrSkipTheirSliceEachLogged) {
    LoadModel(Json::array({Slice(0, "xp", -30, "xp"), Slice(1, "vorl", -4, "vorl"), Slice(2, "skin", 99, ""),
                           Slice(3, "skin", -1, "")}));
    MakeWheel();
    wheel->slices[2]->text->set_text("placed");
    LogCapture log;
    ASSERT_TRUE(WheelUtils::ShowWheel(wheel, 1, false));
    // The amount is unsigned, so -30 has to become 0 before it is stored; converted as it is, it
    // would turn into a huge number.
    EXPECT_EQ(wheel->slices[0]->Amount(), 0u);
    EXPECT_EQ(wheel->slices[0]->text->text(), "0");
    EXPECT_EQ(wheel->slices[1]->Amount(), 0u);
    EXPECT_FALSE(wheel->slices[2]->ShowPopup()) << "a skin outside the catalogue leaves its slice";
    EXPECT_EQ(wheel->slices[2]->text->text(), "placed");
    EXPECT_TRUE(log.Contains("has the negative value -30; it counts as 0", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("names the skin 99, which is not in the catalogue", LogLevel::Warning));
    const int xp = PlayerData::Instance()->Xp();
    // Feeds all four bad rows to the payment, which looks at the values itself and does not rely
    // on the opening having dealt with them.
    for (int i : {0, 1, 2, 3}) WheelUtils::OnWheelResult(wheel, i);
    // The opening has already logged the same warning about skin 99. Clearing the log makes sure
    // the one found below comes from the payment.
    log.Clear();
    // With a multiplier of 3, an unchecked -30 would take 90 experience away.
    WheelUtils::RewardResultCache(3);
    EXPECT_EQ(PlayerData::Instance()->Xp(), xp) << "a negative value takes nothing away";
    EXPECT_EQ(EventManager::HeldBonusPoints(), 0);
    EXPECT_TRUE(log.Contains("names the skin 99, which is not in the catalogue", LogLevel::Warning))
        << "a skin outside the catalogue is not paid";
}

// Goes through the Links entry points, which take no wheel from the caller, instead of calling
// WheelUtils directly.
TEST_F(WheelTest, TheLinksPayAndAnswerForTheGameOverScreen) {
    // Installs the handlers that Links::Wheel and Links::RewardWheelResults forward to, so it
    // comes before the first use of either.
    WheelUtils::Link();
    LoadModel(Uniform("vorl", 6));
    MakeWheel();
    EXPECT_TRUE(Links::Wheel->IsResultCacheEmpty());
    int ends = 0;
    ASSERT_TRUE(Links::Wheel->Show(1, true, [&] { ++ends; }));
    WheelUtils::OnWheelResult(wheel, 4);
    EXPECT_FALSE(Links::Wheel->IsResultCacheEmpty());
    Links::RewardWheelResults(2);
    // One result of 6 paid with a multiplier of 2.
    EXPECT_EQ(EventManager::HeldBonusPoints(), 12);
    EXPECT_TRUE(Links::Wheel->IsResultCacheEmpty());
    // The end is raised by hand, without a spin. The first call runs the caller's handler and the
    // second must no longer find it.
    wheel->OnEnd.Invoke(wheel);
    wheel->OnEnd.Invoke(wheel);
    EXPECT_EQ(ends, 1) << "the caller's end handler runs once per showing";
}
