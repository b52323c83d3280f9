// The shipped home scene's unlock pop-ups of the map extras: opened by the home after a
// rank-up at the configured ranks, springing in, and closed only once they have arrived.
#include <gtest/gtest.h>

#include <map>

#include "content/BuildList.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"
#include "game/foundation/Links.h"
#include "game/home/HomeManager.h"
#include "game/match/extras/ContentUnlockPopup.h"
#include "kit/Kit.h"
#include "tests/support/DataDirTest.h"

namespace {

// Answers integer keys from the ints map and gives the caller's default for a key that is not in
// it. Strings always come back as the default, and Initialised is true from the start, so no test
// has to call Init or wait for an event.
struct FlatConfig : Links::IConfigManager {
    engine::Event<> init;
    engine::Event<std::string> error;
    std::map<std::string, int> ints;
    engine::Event<>& OnInit() override { return init; }
    engine::Event<std::string>& OnError() override { return error; }
    void Init() override {}
    bool Initialised() override { return true; }
    bool HasConfigProperty(const std::string& k) override { return ints.count(k) > 0; }
    std::string GetConfigPropertyString(const std::string&, const std::string& d) override { return d; }
    int GetConfigPropertyInt(const std::string& k, int d) override { return ints.count(k) ? ints[k] : d; }
};

class HomeUnlockPopupsTest : public DataDirTest {
protected:
    HomeUnlockPopupsTest() : DataDirTest("vorl-unlock") {}
    FlatConfig config;

    void BeforeEach() override {
        DataDirTest::BeforeEach();
        engine::Application::set_isHeadless(true);
        engine::Application::set_dataPath(content::ContentDir());
        kit::KitSettings settings = kit::KitSettings::Load(content::ContentDir() + "/kit/KitSettings.json");
        // Replaces the cohort read from the settings file. The pop-ups depend on it: the second
        // test switches it to "default" and expects none to open.
        settings.cohort = "liveops0";
        kit::Kit::Configure(settings);
        content::RegisterBuildList();
        engine::SceneManager::LoadScene(0);
        // Steps at most 300 frames until the home exists. Running out of frames is not reported
        // here, which is why each test asserts the instance before using it.
        for (int i = 0; i < 30 * 10 && !HomeManager::Instance(); ++i) Frames(1);
        // The link hands out the address of a fixture member, so it has to be reset in AfterEach
        // before the fixture goes away.
        Links::ConfigManager.Set([this] { return static_cast<Links::IConfigManager*>(&config); });
    }
    void AfterEach() override {
        Links::ResetAll();
        kit::Kit::Reset();
        DataDirTest::AfterEach();
    }
    // Takes the first button among the direct children of "Content"; a button nested deeper is not
    // found. A null pop-up, a missing "Content" or no button all give null.
    static engine::Button* CloseOf(engine::GameObject* popup) {
        engine::Transform* t = popup ? popup->transform()->Find("Content") : nullptr;
        for (engine::Transform* c : t ? t->children() : std::vector<engine::Transform*>{})
            if (auto* b = c->gameObject()->GetComponent<engine::Button>()) return b;
        return nullptr;
    }
};

}  // namespace

TEST_F(HomeUnlockPopupsTest, TheRankOfAnExtraOpensItsPopupWhichClosesOnlyOnceItHasSprungIn) {
    HomeManager* home = HomeManager::Instance();
    ASSERT_TRUE(home);
    // A new player is at rank 0: the fever balls unlock there, the others later.
    config.ints = {{"factory_unlock_level", 4}, {"fever_unlock_level", 0}, {"cork_unlock_level", 6}};
    // Rank 0 meets the fever level of 0 but not 4 or 6, so exactly one of the three pop-ups may
    // open.
    home->ProcessPostRankUp();
    engine::GameObject* fever = home->references.feverUnlockPopup.get();
    ASSERT_TRUE(fever);
    EXPECT_TRUE(fever->activeSelf());
    EXPECT_FALSE(home->references.factoryUnlockPopup->activeSelf());
    EXPECT_FALSE(home->references.corkUnlockPopup->activeSelf());

    auto* popup = fever->GetComponent<Quobix::Extra::ContentUnlockPopup>();
    ASSERT_TRUE(popup) << "the pop-up springs its content in";
    ASSERT_TRUE(popup->innerTransform);
    engine::Button* close = CloseOf(fever);
    ASSERT_TRUE(close);
    EXPECT_EQ(popup->innerTransform->localScale().x, 0.f) << "it springs in from nothing";
    // Three frames are too few for the content to arrive, so the press that follows must be
    // ignored.
    Frames(3);
    close->Press();
    EXPECT_TRUE(fever->activeSelf()) << "not closed while its content is still coming";
    // Forty more frames let the scale settle at 1; the same button then closes the pop-up.
    Frames(40);
    EXPECT_NEAR(popup->innerTransform->localScale().x, 1.f, 1e-3f);
    close->Press();
    EXPECT_FALSE(fever->activeSelf());
}

// The cohort is changed after the home has loaded, so the check has to happen when the rank-up is
// processed. The ints map stays empty here, which leaves any level asked for at the caller's
// default.
TEST_F(HomeUnlockPopupsTest, OutsideTheCohortNoPopupOpens) {
    kit::KitSettings settings = kit::Kit::settings();
    settings.cohort = "default";
    kit::Kit::Configure(settings);
    HomeManager* home = HomeManager::Instance();
    ASSERT_TRUE(home);
    home->ProcessPostRankUp();
    for (auto* p : {&home->references.factoryUnlockPopup, &home->references.feverUnlockPopup,
                    &home->references.corkUnlockPopup})
        EXPECT_FALSE((*p)->activeSelf());
}
