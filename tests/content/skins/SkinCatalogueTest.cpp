// The shipped skins: enough of them, in id order, each with a template that builds a
// skin object whose parts follow the vorl's level.
#include <gtest/gtest.h>

#include <set>

#include "content/match/VorlTemplate.h"
#include "content/skins/SkinCatalogue.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/home/Skin.h"
#include "game/home/SkinManager.h"
#include "game/match/Vorl.h"
#include "tests/support/EngineTest.h"

namespace {

class SkinCatalogueTest : public EngineTest {};

}  // namespace

// Walks the catalogue once, checking each record and counting the bot and default skins for the
// totals at the end.
TEST_F(SkinCatalogueTest, RecordsAreInIdOrderWithTheStartingSetFirst) {
    const auto& skins = content::skins::Catalogue();
    ASSERT_GE(skins.size(), 26u);
    int forBots = 0, defaults = 0;
    std::set<std::string> names;
    for (size_t i = 0; i < skins.size(); ++i) {
        const SkinParameters& s = *skins[i];
        // A skin's index must equal its position, so inserting a record in the middle shifts the
        // ones behind it and fails here.
        EXPECT_EQ(s.skinIndex, static_cast<int>(i));
        EXPECT_TRUE(s.skinTemplate) << i;
        // The second member of insert's result is false for a name already in the set, so two
        // skins sharing a template name fail.
        EXPECT_TRUE(names.insert(s.skinTemplate.name).second) << s.skinTemplate.name;
        EXPECT_TRUE(s.skinIcon) << i;
        EXPECT_GT(s.xpCircleScale, 0.f);
        forBots += s.isAvailableForBots ? 1 : 0;
        defaults += s.isDefaultSkin ? 1 : 0;
        // Seasonal skins are among the unlockable ones.
        if (s.eventName != SkinParameters::EventName::None) {
            // Together with the default check below this keeps the two groups apart: seasonal
            // skins start at 13, default ones end at 12.
            EXPECT_GT(s.skinIndex, 12);
        }
        if (s.isDefaultSkin) {
            EXPECT_LE(s.skinIndex, 12);
        }
    }
    // The timed match needs six bot skins besides the user's, battle royale nineteen
    // (they repeat when fewer).
    EXPECT_GE(forBots, 7);
    // Without a default skin a new player would have none to start with.
    EXPECT_GE(defaults, 1);
}

TEST_F(SkinCatalogueTest, EveryTemplateBuildsASkinThatGrowsWithTheLevel) {
    std::vector<engine::Prefab> templates;
    // The three mode skins are not taken from the catalogue but must build and grow by the same
    // rules, so they join the list.
    for (const auto& s : content::skins::Catalogue()) templates.push_back(s->skinTemplate);
    templates.push_back(content::skins::PlayerFrenzyModeSkin());
    templates.push_back(content::skins::PlayerChaseModeSkin());
    templates.push_back(content::skins::OpponentChaseModeSkin());
    for (const auto& t : templates) {
        engine::GameObject* go = engine::Instantiate(t);
        ASSERT_NE(go, nullptr) << t.name;
        Skin* skin = go->GetComponent<Skin>();
        ASSERT_NE(skin, nullptr) << t.name;
        engine::Transform* shaft = go->transform()->Find("Shaft");
        ASSERT_NE(shaft, nullptr) << t.name;
        // Size runs from 0 to 1 and stretches the shaft from 1 to 20.
        skin->SetSize(0.f);
        EXPECT_FLOAT_EQ(shaft->localScale().y, 1.f) << t.name;
        skin->SetSize(1.f);
        EXPECT_FLOAT_EQ(shaft->localScale().y, 20.f) << t.name;
        // The lip is optional. Where there is one, its height is checked at full size, which was
        // set just above.
        if (engine::Transform* lip = go->transform()->Find("LipRoot/Lip")) {
            EXPECT_FLOAT_EQ(lip->localPosition().y, 2.6f);
        }
        // Effects wait for the vorl: none plays before PlayFX.
        for (auto* ps : go->GetComponentsInChildren<engine::ParticleSystem>(true)) EXPECT_FALSE(ps->isEmitting()) << t.name;
        // Passing true to the lookups includes inactive children, so an effect on a hidden part
        // must also start here and would be noticed if it played too early.
        skin->PlayFX();
        for (auto* ps : go->GetComponentsInChildren<engine::ParticleSystem>(true)) EXPECT_TRUE(ps->isEmitting()) << t.name;
        skin->StopFX();
        engine::GameObject::Destroy(go);
    }
}

TEST_F(SkinCatalogueTest, AVorlsSkinFollowsItsLevel) {
    SkinManager* manager = content::skins::AddSkinManager();
    Vorl* vorl = content::match::SpawnVorl({0, 0, 0}, 1, 0, false);
    ASSERT_NE(vorl, nullptr);
    vorl->SetSkin(*manager->GetSkinWithIndex(14));
    ASSERT_NE(vorl->CurrentSkin(), nullptr);
    // The shaft is looked up once and read at every level below, so a level change has to resize
    // the existing skin object and not build a new one.
    engine::Transform* shaft = vorl->CurrentSkin()->transform()->Find("Shaft");
    ASSERT_NE(shaft, nullptr);
    for (int level : {1, 5, 10, 20}) {
        vorl->SetLevel(level);
        // Levels 1 to 20 map evenly onto sizes 0 to 1. Level 5 gives 4/19, about 0.21, and a shaft
        // of 1 + 19 * 4/19 = 5, so the expected height equals the level.
        const float t = (level - 1) / 19.f;
        EXPECT_NEAR(vorl->CurrentSkin()->CurrentSize(), t, 1e-5f) << level;
        EXPECT_NEAR(shaft->localScale().y, 1.f + 19.f * t, 1e-4f) << level;
    }
}
