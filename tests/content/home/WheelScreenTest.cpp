// The shipped wheel and event counter: the slice under the pointer is the one the wheel
// reads, a spin lasts 4 to 6 s at 30 frames a second, flying icons stay visible, and the
// shipped model's slices and milestones fit them with every picture they name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "content/BuildList.h"
#include "content/home/TotalizerScreen.h"
#include "content/home/WheelScreen.h"
#include "content/skins/SkinCatalogue.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBuilder.h"
#include "game/home/Totalizer.h"
#include "game/home/Wheel.h"
#include "game/home/WheelSlice.h"
#include "game/ui/QixCurrencyExplosion.h"
#include "tests/support/EngineTest.h"

using namespace engine;
using Quobix::Wheel::Wheel;

namespace {

// Builds the wheel afresh for each test and checks it against the rules the game relies on.
// Geometry is measured from the built transforms, spin length is worked out by replaying the speed
// steps without running a frame, and the reward tables are read straight from the shipped JSON.
// The counter test leaves the fixture's wheel alone and builds its own canvas.
class WheelScreenTest : public EngineTest {
protected:
    Wheel* wheel = nullptr;
    void BeforeEach() override {
        World::Batch batch;
        wheel = content::BuildWheel(10);
    }
};

// Walks the top-level tables and hands back the items of the one with this name. An unknown name
// gives an empty array, which the callers' checks on size or types then turn into a failure; a
// file that cannot be read makes the parse throw.
nlohmann::json ShippedTable(const std::string& name) {
    std::ifstream in(content::ContentDir() + "/StreamingAssets/Data/ConfigModel/config_model_1.json");
    const auto doc = nlohmann::json::parse(in);
    for (const auto& t : doc)
        if (t["name"] == name) return t["items"];
    return nlohmann::json::array();
}

}  // namespace

TEST_F(WheelScreenTest, TheSliceUnderThePointerIsTheOneTheWheelReads) {
    ASSERT_EQ(wheel->slices.size(), 8u);
    const Vector3 pointer = wheel->tickerTransform->position();
    // Fifty angles, 0.5 to 358.2 degrees. With eight slices of 45 degrees, each slice is sampled
    // about six times, near its edges as well as its middle.
    for (float z = 0.5f; z < 360; z += 7.3f) {
        wheel->wheelTransform->set_localEulerAngles({0, 0, z});
        int nearest = -1;
        float best = 1e9f;
        for (int i = 0; i < 8; ++i) {
            // World positions are compared, so the turn of the disc and the layout of the icons
            // both count; the closest icon stands for the slice a player sees at the pointer.
            const Vector3 icon = wheel->slices[static_cast<size_t>(i)]->image->transform()->position();
            const float d = glm::length(icon - pointer);
            if (d < best) {
                best = d;
                nearest = i;
            }
        }
        EXPECT_EQ(nearest, Wheel::SliceIndexAt(z, 8)) << "disc at " << z;
    }
}

TEST_F(WheelScreenTest, ASpinLastsFourToSixSecondsAndFlyingIconsKeepTheirOpacity) {
    // Frames speeding up to the top, then slowing down to a stop.
    float speed = 0;
    int frames = 0;
    bool slowing = false;
    for (;; ++frames) {
        if (!slowing) {
            speed += wheel->speedIncrement;
            // The top is passed before slowing starts, so the peak may lie up to one increment
            // above maxSpeed. Both steps must be positive for the loop to end.
            slowing = speed > wheel->maxSpeed;
        } else {
            speed -= wheel->speedDecrement;
            if (speed < 0.01f) break;
        }
    }
    // The break skips the last ++frames, hence the + 1. Four to six seconds are 120 to 180 frames.
    const float seconds = static_cast<float>(frames + 1) / 30.f;
    EXPECT_GE(seconds, 4.f);
    EXPECT_LE(seconds, 6.f);
    auto* burst = wheel->currencyExplosion.get();
    ASSERT_TRUE(burst);
    for (float t : {0.f, 0.5f, 1.f}) EXPECT_FLOAT_EQ(burst->alphaCurve.Evaluate(t), 1.f);
    EXPECT_TRUE(burst->unscaledTime);
    EXPECT_EQ(burst->transform()->GetSiblingIndex(), burst->transform()->parent()->childCount() - 1)
        << "drawn over everything else";
}

TEST_F(WheelScreenTest, TheShippedSlicesAndMilestonesFitWithEveryPictureTheyName) {
    const auto slices = ShippedTable("WheelReward");
    ASSERT_EQ(slices.size(), 8u);
    std::set<int> indexes;
    // These two icons are looked for on disk even if no row names them.
    std::set<std::string> kinds, pictures{"xp_icon_0", "vorl_icon_0"};
    const auto& skins = content::skins::Catalogue();
    auto inCatalogue = [&](int index) {
        for (const auto& s : skins)
            if (s->skinIndex == index) return true;
        return false;
    };
    for (const auto& row : slices) {
        indexes.insert(row["index"].get<int>());
        kinds.insert(row["type"].get<std::string>());
        // A skin row's value is a skinIndex rather than an amount, so it must exist in the
        // catalogue; other rows bring an icon name to check at the end.
        if (row["type"] == "skin") EXPECT_TRUE(inCatalogue(row["value"].get<int>())) << row.dump();
        else pictures.insert(row["icon"].get<std::string>());
        EXPECT_GE(row["value"].get<int>(), 0);
    }
    // Together with the count of eight rows this rules out duplicates: two rows with index 3 would
    // leave only seven entries in the set.
    EXPECT_EQ(indexes, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7})) << "each index once";
    EXPECT_EQ(kinds, (std::set<std::string>{"xp", "vorl", "skin"}));
    const auto milestones = ShippedTable("Reward");
    std::set<int> types;
    for (const auto& row : milestones) {
        types.insert(row["type"].get<int>());
        // Type 0 pays an amount and names a picture; in type 1 the same rewardId field holds a
        // skinIndex.
        if (row["type"] == 0) {
            EXPECT_GT(row["rewardId"].get<int>(), 0) << "experience worth having: " << row.dump();
            pictures.insert(row["rewardIcon"].get<std::string>());
        } else {
            EXPECT_TRUE(inCatalogue(row["rewardId"].get<int>())) << row.dump();
        }
        const std::string templ = row["prefabId"];
        EXPECT_TRUE(templ == "Blue" || templ == "Gold" || templ == "Skin") << templ;
    }
    EXPECT_EQ(types, (std::set<int>{0, 1}));
    for (const auto& name : pictures)
        EXPECT_TRUE(std::filesystem::exists(content::ContentDir() + "/Event/Textures/" + name + ".png")) << name;
}

TEST_F(WheelScreenTest, TheCounterHasItsBarTemplatesAndBurst) {
    GameObject* counter = nullptr;
    {
        // The batch ends with this block, before the counter's parts are looked at.
        World::Batch batch;
        Canvas* canvas = engine::UI::CreateCanvas("HomeCanvas");
        counter = content::BuildTotalizer(canvas->transform(), engine::UI::CreateRect("Rank", canvas->transform()));
    }
    auto* t = counter->GetComponent<::UI::Totalizer::Totalizer>();
    ASSERT_TRUE(t);
    EXPECT_FALSE(counter->activeSelf()) << "shown by the home while the event is on";
    EXPECT_TRUE(t->sliderFill && t->milestoneContainer && t->expTarget && t->currencyExplosion);
    EXPECT_TRUE(t->basicMilestoneTemplate && t->fancyMilestoneTemplate);
    EXPECT_FLOAT_EQ(t->currencyExplosion->alphaCurve.Evaluate(1.f), 1.f);
}
