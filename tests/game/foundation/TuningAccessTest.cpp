// The one access path to the tuning records: the shipped defaults until the loader
// wakes, then the loader's records, then the defaults again once it is gone.
#include <gtest/gtest.h>

#include "game/foundation/ABTestLoader.h"
#include "game/foundation/KitCalls.h"
#include "game/foundation/Tuning.h"
#include "tests/game/foundation/FoundationFixture.h"

namespace {
// Answers for GeneralConfig's type name alone and returns nothing for other records, so after a
// load those keep their constructor values.
struct RemoteRank : KitCalls::Backend {
    std::optional<nlohmann::json> RemoteItem(const std::string& typeName) override {
        if (typeName == GeneralConfig::TypeName) return nlohmann::json{{"DisableRank", true}};
        return std::nullopt;
    }
};
}  // namespace

class TuningAccess : public FoundationTest {
protected:
    RemoteRank kit;
    void SetUp() override {
        // The base fixture is set up first. The defaults are then rebuilt because
        // Tuning::Defaults() is shared state that an earlier test may have changed.
        FoundationTest::SetUp();
        KitCalls::SetBackend(&kit);
        Tuning::Defaults() = TuningSet();
    }
    void TearDown() override {
        FoundationTest::TearDown();
        // kit is a member of the fixture, so the backend pointer has to be cleared before the
        // fixture is destroyed, or it would dangle.
        KitCalls::SetBackend(nullptr);
    }
};

TEST_F(TuningAccess, ReadersGetTheDefaultsThenTheLoadedRecordThenTheDefaults) {
    // Comparing addresses shows which record the readers are given; two separate records with
    // equal values would not pass.
    EXPECT_EQ(&Tuning::Get<GeneralConfig>(), &Tuning::Defaults().generalConfig);
    EXPECT_FALSE(Tuning::Get<GeneralConfig>().DisableRank);
    EXPECT_TRUE(Tuning::Get<HalfTimeConfig>().UseHalfTime);

    auto* loader = engine::GameObject::Create("ABTestLoader")->AddComponent<ABTestLoader>();
    EXPECT_EQ(&Tuning::Get<GeneralConfig>(), &loader->generalConfig) << "registered when it wakes";
    EXPECT_EQ(&Tuning::Get<ScoreConfig>(), &loader->scoreConfig);
    EXPECT_FALSE(Tuning::Get<GeneralConfig>().DisableRank) << "constructor defaults before the kit answers";

    loader->LoadAllConfigs();
    EXPECT_TRUE(Tuning::Get<GeneralConfig>().DisableRank) << "the kit's remote value, through the same path";
    EXPECT_TRUE(Tuning::Get<GeneralConfig>().ReviveWithRV) << "fields the item lacks keep their defaults";
    // The kit has no item for this record, so the seven multipliers come from its defaults.
    EXPECT_EQ(Tuning::Get<CatchUpConfig>().RealMultipliers().size(), 7u);

    engine::GameObject::Destroy(loader->gameObject());
    // The destroyed loader lets go of the records once a frame has run, so the defaults are
    // checked after it.
    Frames(1);
    EXPECT_EQ(&Tuning::Get<GeneralConfig>(), &Tuning::Defaults().generalConfig);
    // The remote true was written into the loader's own record and never reached the defaults.
    EXPECT_FALSE(Tuning::Get<GeneralConfig>().DisableRank);
}

TEST_F(TuningAccess, ASecondLoaderDoesNotTakeTheRecordsOver) {
    auto* first = engine::GameObject::Create("ABTestLoader")->AddComponent<ABTestLoader>();
    // Capturing starts after the first loader has woken, so the warning can only come from the
    // second.
    engine::LogCapture log;
    engine::GameObject::Create("ABTestLoader 2")->AddComponent<ABTestLoader>();
    EXPECT_EQ(&Tuning::Get<GeneralConfig>(), &first->generalConfig);
    EXPECT_TRUE(log.Contains("There is more than one manager of this type in this scene : ABTestLoader",
                             engine::LogLevel::Warning));
}
