// The user's vorl on the test map with real physics, steered through the joystick axes:
// it swallows the size-1 objects on its path, grows, then takes the size-2 object it had
// passed over, and swallows a smaller vorl placed inside it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/BuildList.h"
#include "content/test/match/SandboxGameManager.h"
#include "content/test/match/TestMap.h"
#include "content/match/VorlTemplate.h"
#include "game/match/VorlTrigger.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/match/FallingObject.h"
#include "game/foundation/Tuning.h"
#include "game/match/Vorl.h"
#include "game/match/VorlRules.h"

using content::match::SandboxGameManager;
using engine::GameObject;

namespace {

struct Tracked {
    std::string name;
    engine::Ref<FallingObject> fo;
};

Tracked Track(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    return {name, go ? go->GetComponent<FallingObject>() : nullptr};
}

}  // namespace

// The stick pushed forward by the parameter: a steady pace and a brisk one.
class MatchScenario : public ::testing::TestWithParam<float> {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        engine::FrameLoop::Reset();
        engine::Physics::Reset();
        ASSERT_TRUE(engine::ProjectSettings::LoadFromFile(content::ContentDir() + "/settings/ProjectSettings.json"));
        Tuning::Defaults() = TuningSet();
        BaseGameManager::Instance.Reset();
        engine::Input::ClearAxisOverrides();
        content::RegisterBuildList();
        engine::SceneManager::LoadScene(content::match::SANDBOX_SCENE);
        Seconds(0.5f);  // the scene loads at the end of the first frame; objects settle
        manager = GameObject::FindObjectOfType<SandboxGameManager>();
        ASSERT_NE(manager, nullptr);
        user = manager->CurrentVorl();
        ASSERT_NE(user, nullptr);
    }
    void TearDown() override {
        engine::Input::ClearAxisOverrides();
        engine::FrameLoop::Reset();
        engine::Physics::Reset();
        engine::SceneManager::ClearBuildList();
        engine::ProjectSettings::ResetToDefaults();
        BaseGameManager::Instance.Reset();
        engine::Log::SetConsole(true);
    }
    static void Seconds(float s) {
        const int frames = static_cast<int>(s * 30.f + 0.5f);
        for (int i = 0; i < frames; ++i) engine::FrameLoop::RunFrame(1.0 / 30);
    }
    // Steers with the vertical axis until the user's vorl passes z (either way).
    void DriveTo(float z, float axis, float maxSeconds) {
        engine::Input::SetAxisOverride("Vertical", axis);
        for (int i = 0; i < static_cast<int>(maxSeconds * 30.f); ++i) {
            engine::FrameLoop::RunFrame(1.0 / 30);
            const float at = user->CurrentPosition().z;
            if ((axis > 0 && at >= z) || (axis < 0 && at <= z)) break;
        }
        engine::Input::SetAxisOverride("Vertical", 0.f);
    }
    SandboxGameManager* manager = nullptr;
    Vorl* user = nullptr;
};

TEST_P(MatchScenario, SwallowsItsPathGrowsThenTakesBiggerObjectsAndASmallerVorl) {
    const float stick = GetParam();
    ASSERT_TRUE(manager->HasGameStarted());
    EXPECT_EQ(user->Level(), 1);
    std::vector<Tracked> small;
    for (int k = 0; k < content::match::PATH_SMALL_COUNT; ++k) small.push_back(Track("Path" + std::to_string(k)));
    Tracked big = Track("PathBig");
    for (const auto& t : small) ASSERT_TRUE(t.fo) << t.name;
    ASSERT_TRUE(big.fo);

    // Out along the path: over the size-2 object, through the twelve small ones.
    const float end = content::match::PATH_SMALL_FIRST_Z +
                      content::match::PATH_SMALL_STEP * (content::match::PATH_SMALL_COUNT - 1) + 2.f;
    DriveTo(end, stick, 20.f);
    EXPECT_GE(user->CurrentPosition().z, end);
    EXPECT_NEAR(user->CurrentPosition().x, 0.f, 0.01f);
    Seconds(5.f);  // the last ones fall through the shaft and go 3 s after their capture

    for (const auto& t : small) EXPECT_FALSE(t.fo) << t.name << " was not swallowed";
    ASSERT_TRUE(big.fo) << "a level-1 vorl swallowed a size-2 object";
    EXPECT_NEAR(big.fo->transform()->position().y, 0.f, 0.05f);
    EXPECT_EQ(big.fo->gameObject()->layer(), engine::LayerMask::NameToLayer("OnGround"));
    EXPECT_EQ(user->Level(), 2);

    // Back over the size-2 object, which the grown vorl now takes.
    DriveTo(-2.f, -stick, 20.f);
    Seconds(5.f);
    EXPECT_FALSE(big.fo) << "the size-2 object was not swallowed after the level-up";

    // Every capture went to the user; experience, level and points follow the tables.
    ASSERT_EQ(manager->captures.size(), static_cast<size_t>(content::match::PATH_SMALL_COUNT + 1));
    int level = 1, xp = 0, points = 0;
    for (const auto& [vorlId, objectPoints] : manager->captures) {
        EXPECT_EQ(vorlId, user->PlayerId());
        const int gain = VorlRules::POINTS_PER_SIZE_TABLE[objectPoints];
        const auto step = VorlRules::ApplyXp(level, xp, gain, VorlRules::XP_TABLE[level], VorlRules::XP_TABLE[level + 1]);
        level = step.level;
        xp = step.xp;
        points += gain;
    }
    EXPECT_EQ(points, 12 * 1 + 2);
    EXPECT_EQ(user->Points(), points);
    EXPECT_EQ(user->Level(), level);
    EXPECT_EQ(user->Xp(), xp);
    EXPECT_EQ(xp, 4);

    // A smaller vorl placed inside the user's is killed at the next physics steps.
    Vorl* bot = manager->SpawnBot(user->transform()->position(), 1, 1);
    ASSERT_NE(bot, nullptr);
    ASSERT_LT(bot->Size(), user->Size());
    Seconds(0.3f);
    EXPECT_TRUE(bot->IsDead());
    EXPECT_FALSE(user->IsDead());
    EXPECT_EQ(manager->kills, (std::vector<std::pair<int, int>>{{0, 1}}));
    EXPECT_EQ(manager->KillCount(), 1);

    // Five seconds later it comes back where it died, still inside the user's disc, and
    // is swallowed again; its triggers grow back from nothing without upsetting physics.
    Seconds(5.2f);
    EXPECT_EQ(manager->kills.size(), 2u);
    EXPECT_TRUE(std::isfinite(bot->transform()->position().x));
    EXPECT_FALSE(user->IsDead());
}

INSTANTIATE_TEST_SUITE_P(Stick, MatchScenario, ::testing::Values(0.4f, 0.8f));

// The template's wiring that the rules rely on, for a vorl of layer index 3.
TEST(VorlTemplate, TriggersSolidsAndLayersAreWhereTheRulesLookForThem) {
    engine::Log::SetConsole(false);
    engine::FrameLoop::Reset();
    engine::Physics::Reset();
    ASSERT_TRUE(engine::ProjectSettings::LoadFromFile(content::ContentDir() + "/settings/ProjectSettings.json"));
    Vorl* v = content::match::SpawnVorl(engine::Vector3(0), 5, 3, false);
    ASSERT_NE(v, nullptr);
    const auto& r = v->references;
    const int triggers = engine::LayerMask::NameToLayer("Vorl3");
    const int solids = engine::LayerMask::NameToLayer("AlternateVorl3");
    for (const auto& g : r.triggerObjects) {
        ASSERT_TRUE(g);
        EXPECT_EQ(g->layer(), triggers) << g->name();
        auto* c = g->GetComponent<engine::Collider>();
        ASSERT_NE(c, nullptr) << g->name();
        EXPECT_TRUE(c->isTrigger()) << g->name();
    }
    for (const auto& g : r.colliderObjects) EXPECT_EQ(g->layer(), solids) << g->name();
    // The swallow trigger two levels below the vorl; the others its children.
    ASSERT_TRUE(r.fallingObjectTrigger);
    EXPECT_EQ(r.fallingObjectTrigger->transform()->parent()->parent(), v->transform());
    EXPECT_EQ(r.fallingObjectTrigger->LayerOnEnter(), engine::LayerMask::NameToLayer("InVorl3"));
    EXPECT_EQ(r.fallingObjectTrigger->CurrentSize(), 1);
    for (const char* tag : {"PipeCore", "PipeBottom", "PipeDestroy"}) {
        GameObject* g = engine::GameObject::FindWithTag(tag);
        ASSERT_NE(g, nullptr) << tag;
        EXPECT_EQ(g->transform()->parent(), v->transform()) << tag;
    }
    EXPECT_NE(v->transform()->Find("Models"), nullptr);
    EXPECT_FALSE(r.crownObject->activeSelf());
    EXPECT_FALSE(r.deathTimerObject->activeSelf());
    // The shaft's solids scale with the diameter on every axis.
    v->SetLevel(10);
    EXPECT_NEAR(r.colliderObjects.front()->transform()->localScale().y, v->Size(), 1e-4f);
    engine::FrameLoop::Reset();
    engine::Physics::Reset();
    engine::ProjectSettings::ResetToDefaults();
    engine::Log::SetConsole(true);
}
