// The vorl component: levels and what follows from them, experience, points, death.
#include "MatchFixture.h"
#include "game/match/Vorl.h"
#include "game/match/VorlTrigger.h"
#include "engine/ui/Image.h"
#include "game/home/Skin.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// A bare vorl: two size transforms, a swallow trigger two levels down, a core, a crown,
// a death timer and one trigger object.
struct BareVorl {
    Vorl* vorl = nullptr;
    VorlTrigger* trigger = nullptr;
    GameObject* deathTimer = nullptr;
    GameObject* core = nullptr;
    GameObject* triggerObject = nullptr;
    // Both take the vorl's size on x and z. The second one, named "Models", is also switched off
    // and on by the mode.
    engine::Transform* sizeA = nullptr;
    engine::Transform* sizeB = nullptr;
    VorlCrown* crown = nullptr;
};

// Builds the tree by hand and fills the references afterwards, since they point at objects and
// components made here. The batch stays open until the return, so the whole vorl is put together
// inside it.
BareVorl MakeVorl(bool localPlayer = false) {
    engine::World::Batch batch;
    BareVorl b;
    GameObject* root = GameObject::Create("Vorl");
    b.sizeA = GameObject::Create("Size", root->transform())->transform();
    b.sizeB = GameObject::Create("Models", root->transform())->transform();
    b.triggerObject = GameObject::Create("Swallow", b.sizeA);
    b.trigger = b.triggerObject->AddComponent<VorlTrigger>();
    b.core = GameObject::Create("PipeCore", root->transform());
    b.core->AddComponent<VorlCore>();
    GameObject* crownObject = GameObject::Create("Crown", root->transform());
    b.crown = crownObject->AddComponent<VorlCrown>();
    b.deathTimer = GameObject::Create("DeathTimer", root->transform());
    b.vorl = root->AddComponent<Vorl>();
    auto& r = b.vorl->references;
    r.sizeTransforms = {b.sizeA, b.sizeB};
    r.triggerObjects = {b.triggerObject};
    r.fallingObjectTrigger = b.trigger;
    r.core = b.core->GetComponent<VorlCore>();
    r.crownObject = crownObject;
    r.deathTimerObject = b.deathTimer;
    r.directionTransform = GameObject::Create("Direction", root->transform())->transform();
    b.vorl->SetIsLocalPlayer(localPlayer);
    // A test vorl is either the user's or a bot, not both. Death and power modes branch on this,
    // so pick the argument with care.
    b.vorl->SetIsBot(!localPlayer);
    return b;
}

// A manager that records what the vorls ask of it.
class RecordingManager : public BaseGameManager {
public:
    void RegisterFallingObject(FallingObject*) override {}
    void UnregisterFallingObject(FallingObject*) override {}
    void ProcessKill(int killer, int victim) override { kills.emplace_back(killer, victim); }
    // Sets the ended flag as well as recording the call, so code that reads the flag sees a
    // finished match.
    void GameEnd(bool eaten, int position) override {
        ends.emplace_back(eaten, position);
        _hasGameEnded = true;
    }
    std::vector<std::pair<int, int>> kills;
    std::vector<std::pair<bool, int>> ends;
};

}  // namespace

class VorlTest : public MatchTest {};

TEST_F(VorlTest, SetLevelClampsAndSizesEverything) {
    BareVorl b = MakeVorl();
    std::vector<int> events;
    b.vorl->OnLevelChanged.Subscribe([&](int level) { events.push_back(level); });

    // 25 is clamped to 20, and subscribers receive the clamped level, not the requested one.
    b.vorl->SetLevel(25);
    EXPECT_EQ(b.vorl->Level(), 20);
    EXPECT_FLOAT_EQ(b.vorl->Size(), 40.f);
    EXPECT_FLOAT_EQ(b.vorl->Speed(), 2.5f);
    EXPECT_EQ(b.trigger->CurrentSize(), 20);
    // Only x and z carry the size; the height scale stays 1.
    EXPECT_EQ(b.sizeA->localScale(), Vector3(40, 1, 40));
    EXPECT_EQ(b.sizeB->localScale(), Vector3(40, 1, 40));
    // The death timer is doubled while reviving by video is on.
    EXPECT_EQ(b.deathTimer->transform()->localScale(), Vector3(80, 2, 80));
    // The crown's ratio: top of its range.
    EXPECT_NEAR(b.crown->transform()->localScale().x, 3.25f, 1e-5);

    b.vorl->SetLevel(0);
    EXPECT_EQ(b.vorl->Level(), 1);
    EXPECT_FLOAT_EQ(b.vorl->Size(), 2.f);
    EXPECT_FLOAT_EQ(b.vorl->Speed(), 0.65f);
    b.vorl->SetLevel(1);  // unchanged level: the event fires all the same
    // One entry per SetLevel call, in order: 25 gives 20, 0 gives 1, and the repeated 1 is
    // reported again.
    EXPECT_EQ(events, (std::vector<int>{20, 1, 1}));
}

TEST_F(VorlTest, PowerModesOnlyForTheUserAndOnlyWhenEnabled) {
    Tuning::Defaults().blackVorlConfig.FrenzyModeEnabled = true;
    BareVorl user = MakeVorl(true);
    BareVorl bot = MakeVorl(false);
    for (BareVorl* b : {&user, &bot}) {
        // The mode goes in before SetLevel, which works out the size, speed and swallow size that
        // are checked below.
        b->vorl->SetMode(Vorl::VorlModeEnum::FrenzyMode);
        b->vorl->SetLevel(1);
    }
    // Level 1 with the power multipliers: 2 * 3 = 6 for the size, 0.65 * 1.1 = 0.715 for the
    // speed, and round(6 * 1 / 0.65) = 9 for the swallow size.
    EXPECT_FLOAT_EQ(user.vorl->Size(), 6.f);
    EXPECT_NEAR(user.vorl->Speed(), 0.715f, 1e-5);
    EXPECT_EQ(user.trigger->CurrentSize(), 9);
    EXPECT_FLOAT_EQ(bot.vorl->Size(), 2.f);  // bots take the plain path
    EXPECT_EQ(bot.trigger->CurrentSize(), 1);

    // Weak opponents keep size, speed and swallow size through a level change.
    user.vorl->SetMode(Vorl::VorlModeEnum::WeakOpponentMode);
    user.vorl->SetLevel(5);
    EXPECT_EQ(user.vorl->Level(), 5);
    // Still the level 1 frenzy size, although the level is now 5.
    EXPECT_FLOAT_EQ(user.vorl->Size(), 6.f);
    EXPECT_EQ(user.trigger->CurrentSize(), 9);

    // Switched off: the user's mode is not consulted.
    Tuning::Defaults().blackVorlConfig.FrenzyModeEnabled = false;
    user.vorl->SetLevel(5);
    // The weak mode is still set, but the plain line applies: 2 + 38 * 4 / 19 = 10.
    EXPECT_FLOAT_EQ(user.vorl->Size(), 10.f);
    EXPECT_EQ(user.trigger->CurrentSize(), 5);
}

TEST_F(VorlTest, ExperienceRaisesOneLevelPerCall) {
    BareVorl b = MakeVorl();
    b.vorl->AddXp(12, 10, 17);
    EXPECT_EQ(b.vorl->Level(), 2);
    EXPECT_EQ(b.vorl->Xp(), 2);
    // The 2 left over count too: 2 + 40 - 17 = 25. That already exceeds the 24 passed for the next
    // level, yet the vorl waits at level 3 for another call.
    b.vorl->AddXp(40, 17, 24);
    EXPECT_EQ(b.vorl->Level(), 3);
    EXPECT_EQ(b.vorl->Xp(), 25);

    b.vorl->SetLevel(19);
    // A fresh vorl starts with no experience, so 140 - 136 leaves exactly 4; the first one still
    // carries 25.
    BareVorl top = MakeVorl();
    top.vorl->SetLevel(19);
    top.vorl->AddXp(140, 136, -1);
    EXPECT_EQ(top.vorl->Level(), 20);
    EXPECT_EQ(top.vorl->Xp(), 4);
    // A requirement of -1 must not count as reached, or the vorl would try to rise past the top.
    top.vorl->AddXp(10, -1, -1);
    EXPECT_EQ(top.vorl->Level(), 20);
}

// The managers hand points; the vorl reads the requirements of its level from XP_TABLE.
TEST_F(VorlTest, ExperienceFromPointsUsesTheVorlsOwnTable) {
    struct Case {
        int level, gain;
        int level2, xp2;
        float fill;
    };
    const Case cases[] = {
        {1, 5, 1, 5, 0.5f},         // below the 10 needed at level 1
        {1, 12, 2, 2, 2.f / 17.f},  // one level, the surplus toward the next
        {1, 40, 2, 30, 1.f},        // one level per call
        {19, 140, 20, 4, 1.f},      // the top: the ring is full
        {20, 10, 20, 10, 1.f},
    };
    for (const Case& c : cases) {
        BareVorl b = MakeVorl();
        engine::Image* ring = GameObject::Create("Ring")->AddComponent<engine::Image>();
        b.vorl->references.xpBarImage = ring;
        // The level has to be set before AddXp, because the one-argument form looks up its
        // requirements by the current level: 10 and 17 at level 1, 136 and -1 at level 19.
        b.vorl->SetLevel(c.level);
        b.vorl->AddXp(c.gain);
        EXPECT_EQ(b.vorl->Level(), c.level2) << c.level << "+" << c.gain;
        EXPECT_EQ(b.vorl->Xp(), c.xp2) << c.level << "+" << c.gain;
        EXPECT_NEAR(ring->fillAmount(), c.fill, 1e-6f) << c.level << "+" << c.gain;
    }
}

TEST_F(VorlTest, PointsTakeTheCatchUpMultiplierOfThePosition) {
    auto& catchUp = Tuning::Defaults().catchUpConfig;
    // Starts from a fresh config, so no field changed elsewhere affects the multipliers.
    catchUp = CatchUpConfig();
    catchUp.UseCatchUp = true;
    catchUp.Mutlipliers = "1,1.5";
    // Called after the text is assigned, so that the list in use comes from "1,1.5" and not from
    // the previous text.
    catchUp.SetMultiplier();
    BareVorl b = MakeVorl();
    const std::pair<int, int> cases[] = {{1, 15}, {0, 10}, {2, 10}};
    for (auto [position, gain] : cases) {
        // Points add up, so each case starts from 0 to measure a single AddPoints call.
        b.vorl->SetPoints(0);
        b.vorl->SetPosition(position);
        b.vorl->AddPoints(10);
        EXPECT_EQ(b.vorl->Points(), gain) << position;
    }
}

TEST_F(VorlTest, BotRespawnsAfterFiveSecondsAtTheSameLevelAndPlace) {
    BareVorl b = MakeVorl();
    b.vorl->SetLevel(4);
    b.vorl->transform()->set_position(Vector3(3, 0, 7));
    // The argument asks for a respawn; BattleRoyaleDeathIsFinal passes false and stays dead.
    b.vorl->Die(true);
    EXPECT_TRUE(b.vorl->IsDead());
    EXPECT_FALSE(b.core->activeSelf());
    EXPECT_FALSE(b.triggerObject->activeSelf());
    // Dead: gains nothing, does not move, does not regrow when its level is set.
    b.vorl->AddXp(100, 24, 31);
    EXPECT_EQ(b.vorl->Xp(), 0);
    b.vorl->TranslatePosition(Vector3(1, 0, 0));
    EXPECT_EQ(b.vorl->transform()->position(), Vector3(3, 0, 7));
    Frames(10);
    // Ten frames are enough for the vorl to shrink to nothing; the height scale stays 1 here too.
    EXPECT_EQ(b.sizeA->localScale(), Vector3(0, 1, 0));
    b.vorl->SetLevel(4);
    // Setting the level of a dead vorl must not bring its size back before the respawn.
    EXPECT_EQ(b.sizeA->localScale(), Vector3(0, 1, 0));

    Frames(135);  // 4.83 s in all
    EXPECT_TRUE(b.vorl->IsDead());
    // 155 frames at 30 per second make 5.17 s, just past the five-second wait.
    Frames(10);
    EXPECT_FALSE(b.vorl->IsDead());
    EXPECT_EQ(b.vorl->Level(), 4);
    EXPECT_EQ(b.vorl->transform()->position(), Vector3(3, 0, 7));
    EXPECT_TRUE(b.core->activeSelf());
    EXPECT_TRUE(b.triggerObject->activeSelf());
    Frames(10);  // regrown over 0.2 s
    // Level 4 gives 2 + 38 * 3 / 19 = 8. Ten frames are 0.33 s, longer than the regrowth takes.
    EXPECT_NEAR(b.sizeA->localScale().x, 8.f, 1e-4);
}

TEST_F(VorlTest, UserDeathEndsTheMatchOrWaitsForTheReviveVideo) {
    struct Case {
        bool revive, watching;
        bool ends, respawns;
    };
    // With reviving on, an unanswered death ends the match, while a watched video holds back both
    // the end and the respawn. With reviving off, the user respawns as a bot does.
    const Case cases[] = {{true, false, true, false}, {true, true, false, false}, {false, false, false, true}};
    for (const Case& c : cases) {
        engine::FrameLoop::Reset();
        Tuning::Defaults().generalConfig.ReviveWithRV = c.revive;
        auto* manager = GameObject::Create("Manager")->AddComponent<RecordingManager>();
        BareVorl b = MakeVorl(true);
        b.vorl->Die(true);
        // Called after Die, because it concerns a death already under way, and before the frames
        // that would run out the wait.
        if (c.watching) b.vorl->WatchingRV();
        EXPECT_TRUE(b.deathTimer->activeSelf());
        // 160 frames are 5.33 s, beyond the five-second wait, so a missing respawn or end is not
        // just a late one.
        Frames(160);
        EXPECT_EQ(manager->ends.size(), c.ends ? 1u : 0u) << c.revive << c.watching;
        if (c.ends) {
            // GameEnd is told that the user was eaten, with -1 for the position.
            EXPECT_EQ(manager->ends[0], std::make_pair(true, -1));
        }
        EXPECT_EQ(!b.vorl->IsDead(), c.respawns) << c.revive << c.watching;
    }
}

TEST_F(VorlTest, BattleRoyaleDeathIsFinal) {
    BareVorl b = MakeVorl();
    b.vorl->Die(false);
    // 6.67 s, well past the time at which Die(true) would have brought the bot back.
    Frames(200);
    EXPECT_TRUE(b.vorl->IsDead());
}

TEST_F(VorlTest, CrownShowsOnlyOnChangeAndSizesWithTheRatio) {
    BareVorl b = MakeVorl();
    b.crown->SetSize(0.5f);
    // Height is 15 * ratio, here 7.5. The scale is 0.35 + 2.9 * ratio: 1.8 here and 3.25 at ratio
    // 1, as in the level 20 test.
    EXPECT_NEAR(b.crown->transform()->localPosition().y, 7.5f, 1e-5);
    EXPECT_NEAR(b.crown->transform()->localScale().x, 1.8f, 1e-5);
    // A negative ratio is clamped to 0, giving height 0 and the smallest scale.
    b.crown->SetSize(-1.f);
    EXPECT_EQ(b.crown->transform()->localPosition(), Vector3(0));
    EXPECT_NEAR(b.crown->transform()->localScale().x, 0.35f, 1e-6);
    b.vorl->ShowCrown(false);
    EXPECT_FALSE(b.vorl->references.crownObject->activeSelf());
    b.vorl->ShowCrown(true);
    EXPECT_TRUE(b.vorl->references.crownObject->activeSelf());
}

TEST_F(VorlTest, PowerModeSkinsFollowTheModeTable) {
    Tuning::Defaults().blackVorlConfig.FrenzyModeEnabled = true;
    BareVorl b = MakeVorl(true);
    GameObject* skins = GameObject::Create("Skins", b.vorl->transform());
    b.vorl->references.skinTransform = skins->transform();
    int made = 0;
    auto skinTemplate = [&made](const std::string& name) {
        // The inner lambda copies the name, because the parameter refers to a temporary string
        // that is gone by the time the prefab builds its object. The counter is taken by
        // reference, so both templates add to the same total.
        return engine::Prefab{name, [&made, name](engine::Transform* parent) {
                                  ++made;
                                  GameObject* go = GameObject::Create(name, parent);
                                  go->AddComponent<Skin>();
                                  return go;
                              }};
    };
    SkinParameters record;
    record.skinTemplate = skinTemplate("Normal");
    b.vorl->SetSkin(record);
    b.vorl->SetSpecialSkin(skinTemplate("Frenzy"));
    b.vorl->SetSpecialSkin(skinTemplate("Frenzy"));
    // One normal skin and one special skin; the second call with the same template adds nothing.
    EXPECT_EQ(made, 2);  // the same special template twice makes one instance
    Skin* normal = b.vorl->NormalSkin();
    Skin* special = b.vorl->SpecialSkin();
    ASSERT_NE(normal, nullptr);
    ASSERT_NE(special, nullptr);
    EXPECT_EQ(b.vorl->CurrentSkin(), normal);
    b.vorl->SetLevel(10);

    // Expected visibility after switching to a mode. Both power modes hide the normal skin, but
    // only the weak one hides the models too. The normal mode comes after each of them to prove
    // that everything is restored.
    struct Row {
        Vorl::VorlModeEnum mode;
        bool normalShown, modelsShown, specialShown;
        bool specialCurrent;
    } rows[] = {
        {Vorl::VorlModeEnum::FrenzyMode, false, true, true, true},
        {Vorl::VorlModeEnum::NormalMode, true, true, false, false},
        {Vorl::VorlModeEnum::WeakOpponentMode, false, false, true, true},
        {Vorl::VorlModeEnum::NormalMode, true, true, false, false},
    };
    for (const Row& r : rows) {
        b.vorl->SetMode(r.mode);
        // As an int, the mode can be printed in the failure message.
        const int m = static_cast<int>(r.mode);
        EXPECT_EQ(normal->gameObject()->activeSelf(), r.normalShown) << m;
        EXPECT_EQ(b.sizeB->gameObject()->activeSelf(), r.modelsShown) << m;  // "Models"
        EXPECT_EQ(special->gameObject()->activeSelf(), r.specialShown) << m;
        EXPECT_EQ(b.vorl->CurrentSkin(), r.specialCurrent ? special : normal) << m;
        if (r.specialCurrent) {
            // The special skin stands in for the normal one, so it must appear at the same size.
            EXPECT_FLOAT_EQ(special->CurrentSize(), normal->CurrentSize()) << m;
        }
    }
}
