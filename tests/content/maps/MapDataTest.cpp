// The City map file: made by the generator from its seed, and fit for play: every
// required size present in numbers to grow on, objects apart from each other and inside
// the walls, spawn sets large and spread out.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "apps/mapgen/CityGenerator.h"
#include "content/maps/MapFile.h"
#include "content/templates/city/CityCatalogue.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "game/match/Map.h"
#include "game/match/VorlRules.h"

namespace {

// Checks the City map from three sides. The generator's output must equal the committed file byte
// for byte, the loaded map must meet the needs of play, and the parser must refuse or repair
// broken text. The play checks share one map loaded once for their suite and only read it, while
// the parser checks write small maps as text and read both the result and the captured log.
std::string CityPath() { return std::string(VORL_SOURCE_DIR) + "/content/maps/City.json"; }

// Binary mode keeps line ends as they are on disk, which the comparison with the generator's text
// depends on. A missing file gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A spawn set of 20 points as map-file text.
std::string TwentyPoints() {
    // The points run along the x axis 20 apart, from [0,0,0] to [380,0,0]; twenty is the smallest
    // set the parser accepts.
    std::string points;
    for (int i = 0; i < 20; ++i) {
        if (i) points.append(",");
        points.append("[").append(std::to_string(i * 20)).append(",0,0]");
    }
    return points;
}

// A battle-royale bot is made up to 5 units off on each axis before it is placed.
constexpr float SPAWN_JITTER = 9.f * 1.41422f;

// The ground an object covers, as a rectangle along the map's axes; height plays no part.
struct Footprint {
    float minX, maxX, minZ, maxZ;
};

// The template must be a known kind, as the lookup is used unchecked; callers that cannot be sure
// test it first.
Footprint FootprintOf(const content::maps::ObjectData& o) {
    const auto* k = content::city::FindKind(o.templateName);
    const auto e = content::city::ExtentAt(*k, o.fields.sizeRequired);
    // Rotation is rounded to quarter turns, and an odd number of them swaps width and depth: an
    // object 4 wide and 2 deep at 90 degrees covers 2 by 4. Comparing with 0 also catches -90,
    // where the remainder is -1.
    const bool turned = std::lround(o.rotationY / 90.f) % 2 != 0;
    const float hw = (turned ? e.depth : e.width) * 0.5f, hd = (turned ? e.width : e.depth) * 0.5f;
    return {o.position.x - hw, o.position.x + hw, o.position.z - hd, o.position.z + hd};
}

// The map is large, so it is loaded once and kept on the heap until the suite ends. Tests must not
// change it, or later ones would see the change.
class CityMapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::Log::SetConsole(false);
        data = new content::maps::MapData(*content::maps::LoadMapFile(CityPath()));
        engine::Log::SetConsole(true);
    }
    static void TearDownTestSuite() { delete data; }
    static content::maps::MapData* data;
};
content::maps::MapData* CityMapTest::data = nullptr;

}  // namespace

TEST(CityGeneratorTest, CommittedFileIsTheGeneratorsOutput) {
    const std::string made = mapgen::WriteMap(mapgen::GenerateCity({}));
    EXPECT_EQ(made, ReadFile(CityPath())) << "regenerate with: vorl-mapgen --out content/maps/City.json";
    // A second run in the same process must give the same text, so no state may carry over from
    // one run to the next.
    EXPECT_EQ(made, mapgen::WriteMap(mapgen::GenerateCity({})));
    mapgen::CityOptions other;
    // Another seed must change the map, which shows that the seed is really used.
    other.seed = 7;
    EXPECT_NE(made, mapgen::WriteMap(mapgen::GenerateCity(other)));
}

TEST_F(CityMapTest, EveryRequiredSizeIsThereInNumbersToGrowOn) {
    std::map<int, int> count, xp;
    for (const auto& o : data->objects) {
        // A size that no object has reads as 0 from the map later on, and so fails its check.
        ++count[o.fields.sizeRequired];
        xp[o.fields.sizeRequired] += VorlRules::PointsForObject(o.fields.points);
    }
    // Sizes 1 to 15 need ten objects each, the large sizes 16 to 20 only four.
    for (int s = 1; s <= 20; ++s) EXPECT_GE(count[s], s <= 15 ? 10 : 4) << "size " << s;
    // Seven vorls can all leave every level on what that level may swallow.
    int available = 0, needed = 0;
    // Both sums run from level 1, so a surplus at small sizes helps later levels. If levels 1 and
    // 2 asked for 10 and 20 points, objects of sizes 1 and 2 together would have to give 7 x 30 =
    // 210. Level 19 is the last one to leave.
    for (int level = 1; level < 20; ++level) {
        available += xp[level];
        needed += VorlRules::XP_TABLE[static_cast<size_t>(level)];
        EXPECT_GE(available, 7 * needed) << "level " << level;
    }
}

TEST_F(CityMapTest, ObjectsFitTheirVorlStandApartAndInsideTheWalls) {
    // The map is centred on the origin, so the walls stand at plus and minus half the extent.
    const float half = data->extent * 0.5f;
    std::vector<Footprint> fps;
    for (const auto& o : data->objects) {
        const auto* k = content::city::FindKind(o.templateName);
        // Fatal, because FootprintOf below would follow the null pointer.
        ASSERT_NE(k, nullptr) << o.templateName;
        // At level 3 the opening is 6 wide: a 4 by 4 footprint has a diagonal of 5.66 and fits,
        // one of 5 by 5 has 7.07 and does not.
        const auto e = content::city::ExtentAt(*k, o.fields.sizeRequired);
        // The footprint's diagonal fits the opening of the level that may swallow it (2 x level wide).
        EXPECT_LT(std::hypot(e.width, e.depth), 2.f * o.fields.sizeRequired) << o.templateName;
        EXPECT_EQ(o.position.y, 0.f);
        const Footprint f = FootprintOf(o);
        EXPECT_GT(f.minX, -half);
        EXPECT_LT(f.maxX, half);
        EXPECT_GT(f.minZ, -half);
        EXPECT_LT(f.maxZ, half);
        fps.push_back(f);
    }
    // Each pair is tested once. The comparisons are strict, so objects that merely touch, one
    // ending at x = 4 where the next begins, do not count. One total gives one failure instead of
    // a line for every pair.
    int overlaps = 0;
    for (size_t i = 0; i < fps.size(); ++i)
        for (size_t j = i + 1; j < fps.size(); ++j)
            if (fps[i].minX < fps[j].maxX && fps[j].minX < fps[i].maxX && fps[i].minZ < fps[j].maxZ &&
                fps[j].minZ < fps[i].maxZ)
                ++overlaps;
    EXPECT_EQ(overlaps, 0);
}

TEST_F(CityMapTest, SpawnSetsAreLargeSpreadAndClear) {
    ASSERT_GE(data->spawnSets.size(), 2u);
    for (const auto& set : data->spawnSets) {
        EXPECT_GE(set.size(), 20u);
        for (size_t i = 0; i < set.size(); ++i) {
            // Points keep 5 units off the walls: with an extent of 500, x and z must stay within
            // 245.
            EXPECT_LT(std::abs(set[i].x), data->extent * 0.5f - 5);
            EXPECT_LT(std::abs(set[i].z), data->extent * 0.5f - 5);
            // Two points of one set must be more than 12.7 apart, so that the random shift at
            // spawning does not put two vorls on one spot.
            for (size_t j = i + 1; j < set.size(); ++j)
                EXPECT_GT(std::hypot(set[i].x - set[j].x, set[i].z - set[j].z), SPAWN_JITTER);
            for (const auto& o : data->objects) {
                const Footprint f = FootprintOf(o);
                // The footprint is widened by 1 on every side. A point at x = 9.5 is too close to
                // an object that starts at x = 10, provided its z lies in range too.
                EXPECT_FALSE(set[i].x > f.minX - 1 && set[i].x < f.maxX + 1 && set[i].z > f.minZ - 1 &&
                             set[i].z < f.maxZ + 1)
                    << o.templateName << " on a spawn point";
            }
        }
    }
}

TEST(MapFileTest, BadFilesAreRefusedWithAClearLine) {
    engine::Log::SetConsole(false);
    struct Case {
        const char* name;
        std::string text;
        const char* log;
    };
    // Sound pieces for the cases below, so that a case can leave out or spoil just the part it is
    // about.
    const std::string points = TwentyPoints();
    const std::string ground = R"("ground":{"center":[0,-0.5,0],"size":[500,1,500]})";
    const Case cases[] = {
        {"not JSON", "{\"id\": \"City\", ", "is not a JSON object"},
        {"truncated", ReadFile(CityPath()).substr(0, 5000), "is not a JSON object"},
        {"no ground", "{\"id\":\"X\",\"spawnSets\":[[" + points + "]]}", "has no usable ground"},
        {"small spawn set", "{" + ground + ",\"spawnSets\":[[[0,0,0],[30,0,0]]]}", "has no spawn set of 20 points"},
        {"negative ground", R"({"ground":{"center":[0,0,0],"size":[-1,1,1]}})", "has no usable ground"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a line logged by an earlier one cannot satisfy the
        // check.
        engine::LogCapture logs;
        EXPECT_FALSE(content::maps::ParseMap(c.text, c.name)) << c.name;
        EXPECT_TRUE(logs.Contains(c.log, engine::LogLevel::Error)) << c.name;
    }
    engine::Log::SetConsole(true);
}

TEST(MapFileTest, BadObjectsAreSkippedAndTheRestKept) {
    const std::string points = TwentyPoints();
    // Seven entries, of which the first and last are kept. The five between fail on an unknown
    // template, a position of two numbers, a size out of range, an unknown type and not being an
    // object at all.
    const std::string text = R"({"id":"T","ground":{"center":[0,-0.5,0],"size":[500,1,500]},"spawnSets":[[)" + points +
                             R"(]],"objects":[
        {"template":"city/car","position":[10,0,10],"sizeRequired":5,"objectType":"Vehicle"},
        {"template":"city/ufo","position":[0,0,0]},
        {"template":"city/car","position":[1,0]},
        {"template":"city/person","position":[3,0,3],"sizeRequired":99},
        {"template":"city/person","position":[4,0,4],"objectType":"Alien"},
        "junk",
        {"template":"city/person","position":[5,0,5],"objectTags":["PEOPLE_COP",3]}
    ]})";
    engine::Log::SetConsole(false);
    engine::LogCapture logs;
    auto d = content::maps::ParseMap(text, "test map");
    engine::Log::SetConsole(true);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->objects.size(), 2u);
    EXPECT_EQ(d->objects[0].fields.sizeRequired, 5);
    EXPECT_EQ(d->objects[0].fields.points, 5);  // defaults to the required size
    // The number among the tags is dropped alone; it does not cost the object its place.
    EXPECT_EQ(d->objects[1].fields.objectTags, std::vector<std::string>{"PEOPLE_COP"});
    // One warning sums up all the skipped objects and gives the reason for the first only.
    EXPECT_TRUE(logs.Contains("skipped 5 objects (first: unknown template \"city/ufo\")", engine::LogLevel::Warning));
    EXPECT_TRUE(logs.Contains("has no fall-back floor", engine::LogLevel::Warning));
}

TEST(MapFileTest, AFloatWhereAnIntIsReadTakesTheDefaultWithALogLine) {
    // Unlike a size of 99, which drops the object, a number of the wrong kind only loses its
    // field. 2147483648 is one more than a 32-bit int holds, and 1e300 is beyond the range of a
    // float.
    const std::string text = R"({"id":"T","ground":{"center":[0,-0.5,0],"size":[500,1,500]},"spawnSets":[[)" +
                             TwentyPoints() + R"(]],"objects":[
        {"template":"city/car","position":[10,0,10],"sizeRequired":5,"points":1e30,"variant":3.5},
        {"template":"city/car","position":[20,0,20],"sizeRequired":2147483648},
        {"template":"city/car","position":[30,0,30],"sizeRequired":5.0,"rotationY":1e300}
    ]})";
    engine::Log::SetConsole(false);
    engine::LogCapture logs;
    auto d = content::maps::ParseMap(text, "test map");
    engine::Log::SetConsole(true);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->objects.size(), 3u);
    EXPECT_EQ(d->objects[0].fields.points, 5) << "the default: the required size";
    EXPECT_EQ(d->objects[0].variant, 0);
    EXPECT_EQ(d->objects[1].fields.sizeRequired, 4) << "the kind's smallest size";
    EXPECT_EQ(d->objects[2].fields.sizeRequired, 5) << "5.0 is a whole number";
    EXPECT_EQ(d->objects[2].rotationY, 0.f);
    EXPECT_TRUE(logs.Contains("\"points\" should be a whole number, got 1e+30", engine::LogLevel::Warning));
}

TEST(MapFileTest, MissingFileBuildsTheBareMap) {
    engine::Log::SetConsole(false);
    // No engine fixture is used here, so the frame loop is reset by hand before the map is built
    // and again at the end.
    engine::FrameLoop::Reset();
    engine::LogCapture logs;
    engine::GameObject* root = content::maps::BuildMapFromFile("/nonexistent/City.json", "City");
    ASSERT_NE(root, nullptr);
    Map* map = root->GetComponent<Map>();
    ASSERT_NE(map, nullptr);
    // The bare map must still offer as many spawn points as a map file has to.
    EXPECT_GE(map->GetSpawnPoints(0).size(), 20u);
    EXPECT_TRUE(logs.Contains("cannot open /nonexistent/City.json", engine::LogLevel::Error));
    EXPECT_TRUE(logs.Contains("playing on a bare fall-back map", engine::LogLevel::Error));
    engine::FrameLoop::Reset();
    engine::Log::SetConsole(true);
}
