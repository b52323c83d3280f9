// Bot steering: which object a bot goes for, when it gives a target up, when it flees,
// hunts and rests, and how it moves.
#include <cmath>
#include <functional>
#include <set>

#include "BotFixture.h"
#include "game/match/bots/BotBattleRoyale.h"
#include "game/match/bots/BotLevels.h"

using engine::Vector3;

namespace {
// Distance on the ground plane; height is left out because bots move at a constant height.
float Planar(const Vector3& a, const Vector3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

TEST_F(BotTest, SearchesTakeANearObjectWithSlackAndTheFurthestOne) {
    Vorl* v = AddVorl<BotTimerHard>({0, 0, 0}, 1);
    auto* bot = Bot<BotTimerHard>(v);
    FallingObjectBehaviour* a = AddObject({2, 0, 0});
    FallingObjectBehaviour* b = AddObject({0, 0, 3});
    FallingObjectBehaviour* far = AddObject({60, 0, 0});
    std::set<engine::Transform*> nearPicks;
    // The near pick is random among close candidates, so one seed proves little. Forty seeds must
    // stay within the two near objects, at 2 and 3 units, while the furthest pick must be the
    // object at 60 for each seed.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        engine::Transform* n = bot->FindClosestTarget();
        ASSERT_TRUE(n == a->transform() || n == b->transform()) << "seed " << seed;
        nearPicks.insert(n);
        EXPECT_EQ(bot->FindFurthestTarget(), far->transform()) << "seed " << seed;
    }
    // Both near objects lie within the slack of the closest one.
    EXPECT_EQ(nearPicks.size(), 2u);
}

TEST_F(BotTest, NoCandidateGivesNoTargetAndDrawsNothing) {
    Vorl* v = AddVorl<BotTimerHard>({0, 0, 0}, 1);
    auto* bot = Bot<BotTimerHard>(v);
    AddObject({5, 0, 0}, 3);  // too big for level 1
    // The generator's state is compared around the searches: a draw made without any candidate
    // would shift every later random choice.
    const auto before = engine::Random::state();
    EXPECT_EQ(bot->FindClosestTarget(), nullptr);
    EXPECT_EQ(bot->FindFurthestTarget(), nullptr);
    const auto after = engine::Random::state();
    EXPECT_EQ(before.x, after.x);
    EXPECT_EQ(before.w, after.w);
}

// The target test: small objects lying high (on a roof, in the air) are no targets; a
// bot aims only at objects its level allows.
TEST_F(BotTest, TargetTestFollowsHeightAndLevel) {
    // Height matters for small objects: bot size 4 is refused at height 3 even for level 20 but
    // accepted at 2.5, while size 5 is accepted at 3. Separately, the bot's level must reach the
    // object's bot size.
    struct Case {
        int botSize;
        float height;
        int level;
        bool target;
    };
    const Case cases[] = {
        {4, 3.0f, 20, false}, {4, 2.5f, 4, true}, {3, 3.0f, 5, false}, {5, 3.0f, 5, true},
        {5, 3.0f, 4, false},  {6, 0.f, 5, false}, {6, 0.f, 6, true},
    };
    for (const Case& c : cases) {
        engine::FrameLoop::Reset();
        BaseGameManager::Instance.Reset();
        // Replaces the fixture's manager, since AddVorl registers through that member. The match
        // is not started, because the searches are called directly and no frame runs.
        manager = engine::GameObject::Create("Manager")->AddComponent<BotTestManager>();
        Vorl* v = AddVorl<BotTimerHard>({0, 0, 0}, c.level);
        FallingObjectBehaviour* o = AddObject({3, c.height, 0}, c.botSize);
        auto* bot = Bot<BotTimerHard>(v);
        // A refused object gives a null result, so the comparison turns "no target" into false for
        // both searches.
        EXPECT_EQ(bot->FindClosestTarget() == o->transform(), c.target)
            << "bot size " << c.botSize << " at " << c.height << ", level " << c.level;
        EXPECT_EQ(bot->FindFurthestTarget() == o->transform(), c.target);
    }
}

TEST_F(BotTest, TargetBelowTheMapIsDroppedBeforeMoving) {
    Vorl* v = AddVorl<BotTimerHard>({0, 0, 0}, 1);
    auto* bot = Bot<BotTimerHard>(v);
    FallingObjectBehaviour* o = AddObject({3, 0, 0});
    // One frame lets the bot pick the object as its target before it is moved away.
    Frames(1);
    ASSERT_EQ(bot->target.get(), o->transform());
    const Vector3 before = v->transform()->position();

    o->transform()->set_position({3, -301, 0});
    Frames(1);
    EXPECT_EQ(bot->target.get(), nullptr);
    // The bot must not take a step in the frame in which it drops the target, or it would chase an
    // object that is out of play.
    EXPECT_EQ(v->transform()->position(), before);
    EXPECT_TRUE(o->IsDestroyed());
    ASSERT_EQ(manager->captures.size(), 1u);
    EXPECT_EQ(manager->captures[0], -1);  // out of play without a swallow
}

TEST_F(BotTest, TargetJustAboveTheLimitIsKept) {
    Vorl* v = AddVorl<BotTimerHard>({0, 0, 0}, 1);
    auto* bot = Bot<BotTimerHard>(v);
    FallingObjectBehaviour* o = AddObject({3, 0, 0});
    Frames(1);
    // Exactly -300 still counts as on the map; together with the -301 of the previous test this
    // fixes the comparison as strict.
    o->transform()->set_position({3, -300, 0});
    Frames(1);
    EXPECT_EQ(bot->target.get(), o->transform());
    EXPECT_FALSE(o->IsDestroyed());
}

// A vorl of another size within 5 units makes the fleeing levels run to a far object
// for their flight's hold; a vorl of the same size, or the hard level, changes nothing.
TEST_F(BotTest, FleeingFromAVorlOfAnotherSize) {
    // One row per bot level. lo and hi bound the flight's hold in seconds and are used only when
    // the bot flees.
    struct Case {
        const char* name;
        std::function<BotVorlController*(Vorl*)> add;
        std::function<bool(BotVorlController*)> runAway;
        int otherLevel;
        bool flees;
        float lo, hi;
    };
    auto easy = [](Vorl* v) -> BotVorlController* { return v->gameObject()->AddComponent<BotTimerEasy>(); };
    auto medium = [](Vorl* v) -> BotVorlController* { return v->gameObject()->AddComponent<BotTimerMedium>(); };
    auto extreme = [](Vorl* v) -> BotVorlController* { return v->gameObject()->AddComponent<BotTimerExtreme>(); };
    auto hard = [](Vorl* v) -> BotVorlController* { return v->gameObject()->AddComponent<BotTimerHard>(); };
    // Each fleeing level has its own runAway member, so the reader casts to the concrete type.
    // This holds only while a row pairs an add function with the reader for the same type; a
    // mismatch would be undefined behaviour.
    auto easyRun = [](BotVorlController* b) { return static_cast<BotTimerEasy*>(b)->runAway; };
    auto mediumRun = [](BotVorlController* b) { return static_cast<BotTimerMedium*>(b)->runAway; };
    auto extremeRun = [](BotVorlController* b) { return static_cast<BotTimerExtreme*>(b)->runAway; };
    auto never = [](BotVorlController*) { return false; };
    const Case cases[] = {
        {"easy", easy, easyRun, 5, true, 5, 10},
        {"medium", medium, mediumRun, 5, true, 2, 5},
        {"extreme", extreme, extremeRun, 5, true, 2, 5},
        {"easy, same size", easy, easyRun, 1, false, 0, 0},
        {"hard", hard, never, 5, false, 0, 0},
    };
    for (const Case& c : cases) {
        engine::FrameLoop::Reset();
        BaseGameManager::Instance.Reset();
        manager = engine::GameObject::Create("Manager")->AddComponent<BotTestManager>();
        manager->SetStarted(true);
        // No bot type is given, because the row's add function attaches the controller afterwards.
        Vorl* v = AddVorl({0, 0, 0}, 1);
        BotVorlController* bot = c.add(v);
        FallingObjectBehaviour* nearObject = AddObject({2, 0, 0});
        FallingObjectBehaviour* farObject = AddObject({80, 0, 0});
        // Three units away, inside the flight distance of 5; the level alone decides whether the
        // sizes differ.
        AddVorl({0, 0, 3}, c.otherLevel);
        Frames(1);  // first pick
        ASSERT_TRUE(bot->target) << c.name;
        // The first frame makes an ordinary pick; the flight is looked for in the second, once a
        // target is held.
        Frames(1);
        EXPECT_EQ(c.runAway(bot), c.flees) << c.name;
        if (c.flees) {
            EXPECT_EQ(bot->target.get(), farObject->transform()) << c.name;
            const float hold = bot->changeTargetTimer - Now();
            // The lower bound is loosened by 0.05 s, a little more than one frame of 0.033 s,
            // since time may pass between setting the timer and reading it.
            EXPECT_GE(hold, c.lo - 0.05f) << c.name;
            EXPECT_LE(hold, c.hi) << c.name;
        } else if (bot->target.get() != farObject->transform()) {
            // Some levels may pick the far object without fleeing, so far is accepted and anything
            // else must be the near one.
            EXPECT_EQ(bot->target.get(), nearObject->transform()) << c.name;
        }
    }
}

// The hold of every level's first pick, by the kind of object picked.
TEST_F(BotTest, FirstPickHoldsPerLevel) {
    struct Case {
        const char* name;
        std::function<BotVorlController*(Vorl*)> add;
        float nearLo, nearHi, farLo, farHi;  // far: the level's far pick (none: -1)
    };
    const Case cases[] = {
        {"easy", [](Vorl* v) -> BotVorlController* { return v->gameObject()->AddComponent<BotTimerEasy>(); }, 5, 10, 10, 15},
        {"medium", [](Vorl* v) -> BotVorlController* { return v->gameObject()->AddComponent<BotTimerMedium>(); }, 5, 10, 5, 10},
        {"hard", [](Vorl* v) -> BotVorlController* { return v->gameObject()->AddComponent<BotTimerHard>(); }, 5, 10, -1, -1},
        {"event", [](Vorl* v) -> BotVorlController* { return v->gameObject()->AddComponent<BotTimerEvent>(); }, 5, 10, -1, -1},
        {"extreme", [](Vorl* v) -> BotVorlController* { return v->gameObject()->AddComponent<BotTimerExtreme>(); }, 5, 10, -1, -1},
        {"battle royale", [](Vorl* v) -> BotVorlController* { return v->gameObject()->AddComponent<BotBattleRoyale>(); }, 5, 10, 10, 15},
    };
    for (const Case& c : cases) {
        engine::FrameLoop::Reset();
        BaseGameManager::Instance.Reset();
        manager = engine::GameObject::Create("Manager")->AddComponent<BotTestManager>();
        manager->SetStarted(true);
        FallingObjectBehaviour* nearObject = AddObject({1, 0, 0});
        FallingObjectBehaviour* farObject = AddObject({300, 0, 0});
        std::vector<BotVorlController*> bots;
        // Sixteen bots give the random choice between near and far several chances to show both.
        // They share one place and level 1, so no difference in size starts a flight.
        for (int i = 0; i < 16; ++i) bots.push_back(c.add(AddVorl({0, 0, 0}, 1)));
        Frames(1);
        int picks = 0;
        for (BotVorlController* b : bots) {
            if (!b->target) continue;  // an event bot's chest search finds none here
            ++picks;
            const float hold = b->changeTargetTimer - Now();
            const bool isNear = b->target.get() == nearObject->transform();
            if (!isNear) {
                ASSERT_EQ(b->target.get(), farObject->transform()) << c.name;
                // A far pick by a level marked -1 fails here, before its hold is compared with
                // bounds that do not exist.
                ASSERT_GE(c.farLo, 0) << c.name << " never goes far";
            }
            EXPECT_GE(hold, (isNear ? c.nearLo : c.farLo) - 0.05f) << c.name;
            EXPECT_LE(hold, isNear ? c.nearHi : c.farHi) << c.name;
        }
        // Guards against an empty pass: had every bot been skipped, none of the checks above would
        // have run.
        EXPECT_GT(picks, 0) << c.name;
    }
}

TEST_F(BotTest, OverAggressiveMediumBotsAlwaysGoNear) {
    FallingObjectBehaviour* nearObject = AddObject({1, 0, 0});
    AddObject({300, 0, 0});
    std::vector<BotTimerMedium*> bots;
    // Medium bots can also pick far objects, so one near pick would prove nothing; thirty near
    // picks out of thirty make chance an unlikely cause.
    for (int i = 0; i < 30; ++i) {
        Vorl* v = AddVorl<BotTimerMedium>({0, 0, 0}, 1);
        auto* b = Bot<BotTimerMedium>(v);
        // Set before the first frame, so that it already applies to the first pick.
        b->isOverAgressive = true;
        bots.push_back(b);
    }
    Frames(1);
    for (auto* b : bots) EXPECT_EQ(b->target.get(), nearObject->transform());
}

TEST_F(BotTest, HardBotGivesTheTargetUpWhenItsTimeIsOver) {
    Vorl* v = AddVorl<BotTimerHard>({0, 0, 0}, 1);
    auto* bot = Bot<BotTimerHard>(v);
    // At 9 * 0.65 = 5.85 units per second, even a hold of 10 s covers only about 58 units, so the
    // time must run out first.
    AddObject({200, 0, 0});  // too far to reach in the hold
    Frames(1);
    ASSERT_TRUE(bot->target);
    const float end = bot->changeTargetTimer;
    while (Now() <= end + 0.1f && bot->target) Frames(1);
    EXPECT_FALSE(bot->target);
    // The target must not be given up before its time; the small margin allows for float rounding.
    EXPECT_GT(Now(), end - 0.001f);
}

// After a hunt an extreme bot rests before its next search: longer after the user.
TEST_F(BotTest, ExtremeBotRestsAfterAHunt) {
    // lo and hi bound the rest in seconds. The last row hunts the user too but expects the short
    // rest, so the death of the hunted vorl outweighs its being the user.
    struct Case {
        const char* name;
        bool huntedIsUser;
        bool huntedDies;
        float lo, hi;
    };
    const Case cases[] = {
        {"user, timed out", true, false, 10, 15},
        {"bot, timed out", false, false, 3, 5},
        {"hunted died", true, true, 2, 5},
    };
    for (const Case& c : cases) {
        engine::FrameLoop::Reset();
        BaseGameManager::Instance.Reset();
        manager = engine::GameObject::Create("Manager")->AddComponent<BotTestManager>();
        manager->SetStarted(true);
        Vorl* hunted = AddVorl({4, 0, 0}, 1, c.huntedIsUser);
        // Level 5 against level 1, with no objects about, leaves the hunted vorl as the only thing
        // to go for.
        Vorl* v = AddVorl<BotTimerExtreme>({0, 0, 0}, 5);
        auto* bot = Bot<BotTimerExtreme>(v);
        Frames(1);
        ASSERT_EQ(bot->targetVorl.get(), hunted) << c.name;
        const float hold = bot->changeTargetTimer - Now();
        EXPECT_GE(hold, 5 - 0.05f) << c.name;
        EXPECT_LE(hold, 10) << c.name;
        // Dies without a respawn, so the hunter cannot find it alive again.
        if (c.huntedDies) hunted->Die(false);
        // 400 frames are 13.3 s, longer than the longest hunt of 10 s, so the loop ends by itself
        // only if the hunt was never released.
        for (int i = 0; i < 400 && bot->targetVorl; ++i) Frames(1);
        ASSERT_FALSE(bot->targetVorl) << c.name;
        // agressiveTimer holds a point in time, so the rest is what lies between it and now.
        const float rest = bot->agressiveTimer - Now();
        EXPECT_GE(rest, c.lo - 0.05f) << c.name;
        EXPECT_LE(rest, c.hi) << c.name;
    }
}

// A closer object beats a hunt, of a bot or of the user; a vorl closer than any object is hunted.
TEST_F(BotTest, ExtremeBotPrefersACloserObjectToAHunt) {
    // vorlAt is the smaller vorl's distance, to be compared with the object at 2 units: 10 loses
    // to it and 1 wins.
    struct Case {
        const char* name;
        bool user;
        float vorlAt;
        bool hunts;
    };
    const Case cases[] = {
        {"bot further than the object", false, 10, false},
        {"user further than the object", true, 10, false},
        {"user closer than the object", true, 1, true},
    };
    for (const Case& c : cases) {
        engine::FrameLoop::Reset();
        BaseGameManager::Instance.Reset();
        manager = engine::GameObject::Create("Manager")->AddComponent<BotTestManager>();
        manager->SetStarted(true);
        Vorl* smaller = AddVorl({c.vorlAt, 0, 0}, 1, c.user);
        FallingObjectBehaviour* o = AddObject({0, 0, 2});
        auto* bot = Bot<BotTimerExtreme>(AddVorl<BotTimerExtreme>({0, 0, 0}, 5));
        Frames(1);
        EXPECT_EQ(bot->targetVorl.get(), c.hunts ? smaller : nullptr) << c.name;
        // The two kinds of target exclude each other: while a vorl is hunted the object target is
        // empty, and the other way round.
        EXPECT_EQ(bot->target.get(), c.hunts ? nullptr : o->transform()) << c.name;
    }
}

TEST_F(BotTest, NothingSteersBeforeTheStartOrWhilePausedExceptBattleRoyale) {
    manager->SetStarted(false);
    Vorl* hard = AddVorl<BotTimerHard>({0, 0, 0}, 1);
    // Ten units aside and with an object of its own; the same level as the other bot keeps their
    // sizes equal.
    Vorl* royale = AddVorl<BotBattleRoyale>({0, 0, 10}, 1);
    AddObject({5, 0, 0});
    AddObject({5, 0, 10});
    Frames(3);
    EXPECT_FALSE(Bot<BotTimerHard>(hard)->target);
    EXPECT_FALSE(Bot<BotBattleRoyale>(royale)->target);

    manager->SetStarted(true);
    manager->GameIsPaused = true;
    Frames(3);
    EXPECT_FALSE(Bot<BotTimerHard>(hard)->target);
    // A battle royale bot does not heed the pause: it has picked a target and left its starting
    // place, while the hard bot still has none.
    EXPECT_TRUE(Bot<BotBattleRoyale>(royale)->target);
    EXPECT_NE(royale->transform()->position(), Vector3(0, 0, 10));

    // The end of the match does stop the battle royale bot, so its position must stay fixed from
    // here on.
    manager->SetEnded(true);
    const Vector3 at = royale->transform()->position();
    Frames(3);
    EXPECT_EQ(royale->transform()->position(), at);
}

// The step goes at sensitivity x speed per second, measured in 3D, and keeps the bot's height.
TEST_F(BotTest, MoveStepKeepsHeightAndSpeed) {
    struct Case {
        const char* name;
        std::function<BotVorlController*(Vorl*)> add;
        float sensitivity;
    };
    const Case cases[] = {
        {"hard", [](Vorl* v) -> BotVorlController* { return v->gameObject()->AddComponent<BotTimerHard>(); }, 9},
        {"battle royale", [](Vorl* v) -> BotVorlController* { return v->gameObject()->AddComponent<BotBattleRoyale>(); }, 10},
    };
    for (const Case& c : cases) {
        engine::FrameLoop::Reset();
        BaseGameManager::Instance.Reset();
        manager = engine::GameObject::Create("Manager")->AddComponent<BotTestManager>();
        manager->SetStarted(true);
        Vorl* v = AddVorl({0, 0, 0}, 1);
        BotVorlController* bot = c.add(v);
        AddObject({10, 2, 0});
        // The first frame only supplies the target; the step is measured over the next one.
        Frames(1);  // the pick
        ASSERT_TRUE(bot->target) << c.name;
        const Vector3 p0 = v->transform()->position();
        Frames(1);
        const float dt = 1.f / 30;
        // The object lies 10 away and 2 up, so a 3D step is partly spent on height that the bot
        // then does not gain. For the hard bot, 9 * 0.65 / 30 = 0.195 in 3D leaves about 0.191 on
        // the ground.
        const float slant = 10.f / std::sqrt(104.f);  // share of a 3D step that lies in the plane
        EXPECT_FLOAT_EQ(v->transform()->position().y, 0.f) << c.name;
        EXPECT_NEAR(Planar(v->transform()->position(), p0), c.sensitivity * 0.65f * dt * slant, 1e-4f) << c.name;
        EXPECT_FLOAT_EQ(bot->Sensitivity(), c.sensitivity) << c.name;
    }
}

TEST_F(BotTest, DeadEasyBotRoamsToAFarObjectAndHardBotKeepsSteering) {
    Vorl* easy = AddVorl<BotTimerEasy>({0, 0, 0}, 1);
    Vorl* hard = AddVorl<BotTimerHard>({0, 0, 20}, 1);
    AddObject({1, 0, 0});
    FallingObjectBehaviour* far = AddObject({150, 0, 0});
    // Neither bot respawns, so what follows is the behaviour of a dead bot.
    easy->Die(false);
    hard->Die(false);
    Frames(2);
    auto* e = Bot<BotTimerEasy>(easy);
    EXPECT_EQ(e->farTarget.get(), far->transform());
    // The roaming target lives in farTarget; the ordinary target must stay empty meanwhile,
    // although an object lies one unit away.
    EXPECT_FALSE(e->target);
    EXPECT_NEAR(e->changeTargetTimer - Now(), 5.f, 0.05f);
    // Death alone does not clear or block the hard bot's target.
    EXPECT_TRUE(Bot<BotTimerHard>(hard)->target);
}

TEST_F(BotTest, EventBotWithoutChestsLogsAndFindsNone) {
    Vorl* v = AddVorl<BotTimerEvent>({0, 0, 0}, 1);
    auto* bot = Bot<BotTimerEvent>(v);
    AddObject({2, 0, 0});
    // Created before the search so that it catches the messages, and kept for the whole test.
    // Messages add up, so the check that no chest was chosen must come before the second search.
    engine::LogCapture logs;
    EXPECT_EQ(bot->FindNextChest(), nullptr);
    EXPECT_TRUE(logs.Contains("[BotTimerEvent:FindNextChest] Bot Looking for chest!"));
    EXPECT_TRUE(logs.Contains("[BotTimerEvent:FindNextChest] Found 0 chests"));
    EXPECT_FALSE(logs.Contains("GOING FOR CHEST"));

    FallingObjectBehaviour* chest = AddObject({6, 0, 0}, 1, BotTimerEvent::CHEST_TAG);
    // The tag decides, not the distance: the plain object at 2 units is nearer than the chest at
    // 6.
    EXPECT_EQ(bot->FindNextChest(), chest->transform());
    EXPECT_TRUE(logs.Contains("Found 1 chests"));
    EXPECT_TRUE(logs.Contains("GOING FOR CHEST"));
}

TEST_F(BotTest, BattleRoyaleAggressivityGrowsOverNinetySeconds) {
    Vorl* v = AddVorl<BotBattleRoyale>({0, 0, 0}, 1);
    auto* bot = Bot<BotBattleRoyale>(v);
    EXPECT_FLOAT_EQ(bot->GetAggressivityRatio(), 0.f);
    // 45 s at 30 frames per second: 45 / 90 = 0.5.
    Frames(45 * 30);
    EXPECT_NEAR(bot->GetAggressivityRatio(), 0.5f, 0.01f);
    // 95 s in all, past the ninety, so the ratio must stop at 1 instead of reaching 1.06.
    Frames(50 * 30);
    EXPECT_FLOAT_EQ(bot->GetAggressivityRatio(), 1.f);
}

// The user comes first in the list: a priority search stops at the user even when a
// bot is closer, unless two bots already hunt the user.
TEST_F(BotTest, BattleRoyalePrioritySearchPrefersTheUserUntilTwoHuntIt) {
    struct Case {
        int hunters;
        bool priority;
        bool user;
    };
    const Case cases[] = {{0, true, true}, {1, true, true}, {2, true, false}, {0, false, false}};
    // Added before the others, because the priority search depends on the user standing first in
    // the list.
    Vorl* user = AddVorl({30, 0, 0}, 1, true);
    AddVorl<BotBattleRoyale>({5, 0, 0}, 1);
    // Level 6 against level 1, so both the user at 30 units and the bot at 5 are smaller and may
    // be hunted.
    Vorl* v = AddVorl<BotBattleRoyale>({0, 0, 0}, 6);
    auto* bot = Bot<BotBattleRoyale>(v);
    for (const Case& c : cases) {
        // The shared count is written directly, which stands for that many hunters without having
        // to stage their hunts.
        BotBattleRoyale::nbTargetPlayer = c.hunters;
        Vorl* found = bot->FindClosestVorl(c.priority, 0);
        ASSERT_TRUE(found);
        EXPECT_EQ(found == user, c.user) << c.hunters << " hunters, priority " << c.priority;
    }
    // A range too short for anybody.
    EXPECT_EQ(bot->FindClosestVorl(true, 20.f), nullptr);
}

TEST_F(BotTest, BattleRoyaleHuntCountStartsAgainWithEachMatch) {
    BotBattleRoyale::nbTargetPlayer = 2;  // left over from an earlier match
    // The count is static and outlives a match, so the first battle royale bot to join must clear
    // it. Otherwise the leftover 2 would keep bots off the user from the start.
    AddVorl<BotBattleRoyale>({0, 0, 0}, 1);
    EXPECT_EQ(BotBattleRoyale::nbTargetPlayer, 0);
    BotBattleRoyale::nbTargetPlayer = 1;
    // A later bot must leave the count alone, or the hunt already running would be forgotten.
    AddVorl<BotBattleRoyale>({5, 0, 0}, 1);
    EXPECT_EQ(BotBattleRoyale::nbTargetPlayer, 1);
}

TEST_F(BotTest, BattleRoyaleHuntOfTheUserIsCountedAndReleased) {
    Vorl* user = AddVorl({3, 0, 0}, 1, true);
    Vorl* v = AddVorl<BotBattleRoyale>({0, 0, 0}, 6);
    auto* bot = Bot<BotBattleRoyale>(v);
    // Set after the bot was added, so the test starts from a known count whatever the set-up did.
    BotBattleRoyale::nbTargetPlayer = 0;
    bot->agressiveTimer = Now() - 1;  // armed and due
    // Called directly, so the hunt starts at once and the aggressivity ratio is still 0.
    bot->SetTargetVorl();
    ASSERT_EQ(bot->targetVorl.get(), user);
    EXPECT_EQ(BotBattleRoyale::nbTargetPlayer, 1);
    EXPECT_NEAR(bot->changeTargetTimer - Now(), 5.f, 0.01f);  // lerp(5, 30, 0)
    user->Die(false);
    // The next frame notices the death and must release both the target and its place in the
    // count. A place left behind would make the user look hunted for the rest of the match.
    Frames(1);
    EXPECT_FALSE(bot->targetVorl);
    EXPECT_EQ(BotBattleRoyale::nbTargetPlayer, 0);
}
