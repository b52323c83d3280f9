// The shipped layer settings make the swallowing rules true.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/physics/ProjectSettings.h"

using engine::ProjectSettings;

namespace {
// Checks the collision matrix and tags that the game ships with, by layer name and without
// simulating anything. Names are turned into layer numbers first and pairs of numbers are then
// looked up in the matrix. Vorls 0 to 6 are covered, each with a Vorl, an AlternateVorl and an
// InVorl layer. The settings are global, so the fixture loads the file before each test and
// restores the defaults afterwards.
int L(const std::string& name) {
    const int layer = ProjectSettings::NameToLayer(name);
    EXPECT_GE(layer, 0) << name;
    return layer;
}
// Both names go through L, so a missing layer fails the test even where no collision is expected,
// instead of passing for one.
bool Meet(const std::string& a, const std::string& b) { return ProjectSettings::LayersCollide(L(a), L(b)); }
}  // namespace

class LayerSettings : public ::testing::Test {
protected:
    // A file that loads but logs an error still fails here. The assert stops the test at once if
    // loading fails, since the rules would otherwise be checked against other settings.
    void SetUp() override {
        engine::LogCapture capture;
        ASSERT_TRUE(ProjectSettings::LoadFromFile(std::string(VORL_SOURCE_DIR) + "/content/settings/ProjectSettings.json"));
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
    }
    void TearDown() override { ProjectSettings::ResetToDefaults(); }
};

TEST_F(LayerSettings, ObjectsOnTheGroundRestAndMeetEveryVorl) {
    EXPECT_TRUE(Meet("OnGround", "Ground"));
    EXPECT_TRUE(Meet("OnGround", "OnGround"));
    EXPECT_TRUE(Meet("OnGround", "InvisibleWall"));
    for (int i = 0; i < 7; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_TRUE(Meet("OnGround", "Vorl" + n)) << i;
        EXPECT_FALSE(Meet("OnGround", "AlternateVorl" + n)) << i;
    }
}

TEST_F(LayerSettings, FallingObjectsDropIntoTheirOwnShaftOnly) {
    for (int i = 0; i < 7; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_FALSE(Meet("InVorl" + n, "Ground")) << i;
        EXPECT_TRUE(Meet("InVorl" + n, "AlternateVorl" + n)) << i;
        EXPECT_TRUE(Meet("InVorl" + n, "Vorl" + n)) << i;  // bottom and destroy triggers
        EXPECT_TRUE(Meet("InVorl" + n, "Default")) << i;   // the fall-back floor
        // Objects falling into one shaft pass through each other instead of piling up
        // at its mouth.
        EXPECT_FALSE(Meet("InVorl" + n, "InVorl" + n)) << i;
        for (int j = 0; j < 7; ++j) {
            // A vorl's own shaft is the one pair that must collide, and it is checked above.
            if (j == i) continue;
            const std::string m = std::to_string(j);
            EXPECT_FALSE(Meet("InVorl" + n, "AlternateVorl" + m)) << i << j;
            // Another vorl's trigger sees it, and leaves it to the first.
            EXPECT_TRUE(Meet("InVorl" + n, "Vorl" + m)) << i << j;
        }
    }
}

// Runs over all 49 ordered pairs, so each pair is asked both ways round and a vorl's layer is also
// checked against itself.
TEST_F(LayerSettings, VorlTriggersMeetEachOtherForKills) {
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            EXPECT_TRUE(Meet("Vorl" + std::to_string(i), "Vorl" + std::to_string(j))) << i << j;
            EXPECT_FALSE(Meet("Vorl" + std::to_string(i), "AlternateVorl" + std::to_string(j))) << i << j;
        }
    EXPECT_FALSE(Meet("Vorl0", "Ground"));
    EXPECT_FALSE(Meet("Vorl0", "InvisibleWall"));
    EXPECT_FALSE(Meet("AlternateVorl0", "Ground"));
}

TEST_F(LayerSettings, MatchTagsAreDefined) {
    for (const char* tag : {"FallingObject", "PipeCore", "PipeBottom", "PipeDestroy"})
        EXPECT_TRUE(ProjectSettings::IsTagDefined(tag)) << tag;
}
