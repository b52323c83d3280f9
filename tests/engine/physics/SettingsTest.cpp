/*
 * Checks the project settings that physics filtering rests on: layer names and masks, tags, and
 * the matrix of which layers collide. Settings are loaded from JSON text or a file, then read back
 * through LayerMask and ProjectSettings. They are shared global state, so the fixture's reset
 * between tests is what keeps one test's layers out of the next.
 */
#include "PhysicsFixture.h"

#include <filesystem>

using namespace engine;

class Settings : public PhysicsTest {};

TEST_F(Settings, BuiltInLayersAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);  // unnamed slots are not found by an empty name
    EXPECT_EQ(LayerMask::GetMask("Default", "Water"), (1 << 0) | (1 << 4));
    // An unknown name adds no bit; its index of -1 must not end up in a shift.
    EXPECT_EQ(LayerMask::GetMask("Default", "Nope"), 1);
    EXPECT_EQ(LayerMask::LayerToName(4), "Water");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    EXPECT_TRUE(ProjectSettings::LayersCollide(3, 31));
}

TEST_F(Settings, LoadsLayersTagsAndASymmetricMatrix) {
    ASSERT_TRUE(ProjectSettings::LoadFromJson(R"({
        "layers": ["Default", "", "", "", "", "", "", "", "OnGround", "InVorl0", "Ground"],
        "tags": ["FallingObject", "PipeCore"],
        "collisionMatrix": {"InVorl0": {"Ground": false}, "OnGround": {"Ground": true}}
    })"));
    // The place in the array is the layer's index: OnGround is 8, InVorl0 is 9 and Ground is 10.
    // The matrix names InVorl0 against Ground one way only, yet the pair must be apart in both
    // orders.
    EXPECT_EQ(LayerMask::NameToLayer("InVorl0"), 9);
    EXPECT_FALSE(ProjectSettings::LayersCollide(9, 10));
    EXPECT_FALSE(ProjectSettings::LayersCollide(10, 9));
    EXPECT_TRUE(ProjectSettings::LayersCollide(8, 10));
    EXPECT_TRUE(ProjectSettings::LayersCollide(8, 9));  // absent entries collide
    EXPECT_EQ(ProjectSettings::CollisionMask(9) & (1u << 10), 0u);
    EXPECT_TRUE(ProjectSettings::IsTagDefined("PipeCore"));
    EXPECT_TRUE(ProjectSettings::IsTagDefined("Untagged"));
}

TEST_F(Settings, FaultsAreLoggedAndSkipped) {
    struct Case {
        const char* json;
        const char* logFragment;
    } cases[] = {
        {R"({"layers": "nope"})", "neither an array nor an object"},
        {R"({"layers": {"40": "X"}})", "not an index 0..31"},
        {R"({"layers": [1]})", "not a text"},
        {R"({"collisionMatrix": {"Nope": {"Default": false}}})", "unknown layer \"Nope\""},
        {R"({"collisionMatrix": {"Default": {"Water": "no"}}})", "not true or false"},
        {R"({"collisionMatrix": {"Default": {"Water": true}, "Water": {"Default": false}}})", "disagree"},
        {R"({"layers": ["A", "A"]})", "used by layers 0 and 1"},
        {R"({"tags": [3]})", "not a non-empty text"},
    };
    for (const Case& c : cases) {
        ProjectSettings::ResetToDefaults();
        // A new capture for each round, so that an error logged by an earlier case cannot satisfy
        // this one.
        LogCapture log;
        EXPECT_FALSE(ProjectSettings::LoadFromJson(c.json)) << c.json;
        EXPECT_TRUE(log.Contains(c.logFragment, LogLevel::Error)) << c.json;
    }
    // Disagreeing mirror entries leave the pair apart.
    LogCapture quiet;
    // The last round touched only tags after its reset, so Default and Water are still layers 0
    // and 4 here. A load that returns false can still take effect: this pair ends up apart.
    ProjectSettings::LoadFromJson(R"({"collisionMatrix": {"Default": {"Water": true}, "Water": {"Default": false}}})");
    EXPECT_FALSE(ProjectSettings::LayersCollide(0, 4));
    EXPECT_TRUE(ProjectSettings::LayersCollide(0, 5));
}

TEST_F(Settings, CorruptOrMissingFileKeepsTheCurrentLayers) {
    ProjectSettings::SetLayerName(8, "Mine");
    LogCapture log;
    EXPECT_FALSE(ProjectSettings::LoadFromJson("{ not json"));
    EXPECT_FALSE(ProjectSettings::LoadFromFile("/nonexistent/ProjectSettings.json"));
    EXPECT_EQ(LayerMask::NameToLayer("Mine"), 8);
    // One error for the text that does not parse and one for the absent file; neither failure may
    // log twice or drop the layer named above.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(Settings, TheShippedSettingsLoadCleanly) {
    std::string path = std::string(VORL_SOURCE_DIR) + "/content/settings/ProjectSettings.json";
    // Checked first so that a wrong path fails here and is not mistaken for bad content.
    ASSERT_TRUE(std::filesystem::exists(path));
    LogCapture log;
    EXPECT_TRUE(ProjectSettings::LoadFromFile(path));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}
