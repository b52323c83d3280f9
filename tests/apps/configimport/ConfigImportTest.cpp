// vorl-configimport as a developer runs it: the same sheets read from the service (a
// stand-in on 127.0.0.1) and from a CSV export give the same files; the tables assemble
// into the model array and its LZF files; an export gets its A/B sheets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/Config/ConfigModelManager.h"
#include "game/foundation/CompressionUtils.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeSpreadsheetService.h"
#include "tests/support/TestDataDir.h"
#include "tests/support/TextFiles.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

const std::string TOOL = std::string(VORL_BINARY_DIR) + "/apps/configimport/vorl-configimport";


// The status is the tool's exit code, or -1 when it did not exit normally; the output holds stdout
// and stderr together.
struct Result {
    int status;
    std::string output;
};
// Runs the tool through the shell, so paths in args must not contain spaces or shell characters.
// The log is overwritten by the next run, and it lies directly in dir, outside the output folders
// that the tests compare or count.
Result Tool(const std::string& dir, const std::string& args) {
    const std::string log = dir + "/tool.log";
    int rc = std::system((TOOL + " " + args + " >" + log + " 2>&1").c_str());
    // std::system returns a wait status, not the exit code, so the code has to be unpacked from
    // it.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadWhole(log)};
}

// Every file under a folder, by relative path.
std::map<std::string, std::string> Files(const std::string& root) {
    std::map<std::string, std::string> out;
    // Relative paths as keys let two trees under different roots compare equal.
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = ReadWhole(e.path().string());
    return out;
}

// The same sheets, typed as the service holds them and as text in a CSV export.
const std::vector<std::pair<std::string, std::vector<std::vector<Json>>>> SHEETS = {
    {"Config", {{"key", "type", "value"}, {"players", "int", 12}, {"gravity", "float", 9.81}, {"motd", "string", "a, \"b\""}}},
    {"Pet", {{"id", "name", "#memo", "speed", "tags", "buddy"},
             {"string", "string", "", "float", "string[]", "string,Pet"},
             {"cat", "Tom", "x", 1.5, "a,b", "dog"},
             {"dog", "", "", 2, "c", "cat"}}},
    {"WheelReward", {{"id", "index", "type", "value", "icon"}, {"string", "int", "string", "int", "string"},
                     {"w1", 0, "xp", 50, "xp.png"}}},
};

// Writes rows as a CSV export holds them, with CRLF line ends. A cell with a comma or a quote is
// wrapped in quotes and its inner quotes are doubled: a, "b" becomes "a, ""b""".
std::string Csv(const std::vector<std::vector<Json>>& rows) {
    std::string out;
    for (const auto& r : rows) {
        for (size_t i = 0; i < r.size(); ++i) {
            if (i) out += ',';
            // Strings are taken as they are, since dump would add JSON quotes; numbers go through
            // dump, so 9.81 stays 9.81.
            std::string t = r[i].is_string() ? r[i].get<std::string>() : r[i].dump();
            if (t.find_first_of(",\"") != std::string::npos) {
                std::string q = "\"";
                for (char c : t) q += c == '"' ? std::string("\"\"") : std::string(1, c);
                t = q + "\"";
            }
            out += t;
        }
        out += "\r\n";
    }
    return out;
}

// Gives each test a fresh folder, so files from an earlier test cannot satisfy a check or change a
// file count.
class ConfigImportTest : public EngineTest {
protected:
    void BeforeEach() override { dir = FreshTestDataDir("configimport"); }
    std::string dir;
};

// Runs the same two commands once against the fake service and once against CSV files made from
// the same SHEETS, then compares the two output trees by path and content.
TEST_F(ConfigImportTest, AServiceReadAndACsvExportGiveTheSameFiles) {
    FakeSpreadsheetService fake;
    for (const auto& [title, rows] : SHEETS) fake.AddSheet(title, rows);
    WriteWhole(dir + "/credentials.json", fake.CredentialJson());
    fs::create_directories(dir + "/export");
    for (const auto& [title, rows] : SHEETS) WriteWhole(dir + "/export/" + title + ".csv", Csv(rows));

    // The --service option points the tool at the fake's address, and the credentials file comes
    // from the fake too.
    const std::string online = "--credentials " + dir + "/credentials.json --spreadsheet " +
                               FakeSpreadsheetService::ID + " --service " + fake.Base();
    const std::string local = "--export " + dir + "/export";
    // Only the source options and the output root differ between the two passes, so any difference
    // between the trees comes from how the sheets were read.
    for (const auto& [source, to] : {std::pair{online, dir + "/a"}, std::pair{local, dir + "/b"}}) {
        auto c = Tool(dir, source + " config " + to + "/config.json");
        ASSERT_EQ(c.status, 0) << c.output;
        auto m = Tool(dir, source + " model " + to + "/tables --sheets Pet,WheelReward --code " + to + "/code");
        ASSERT_EQ(m.status, 0) << m.output;
    }
    const auto a = Files(dir + "/a"), b = Files(dir + "/b");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.size(), 5u);  // config, two tables, two declarations
    // Compared as text, which also fixes the field order, since ordered_json keeps the order of
    // the document. The #memo column is gone, the cell a,b has become an array, and buddy, typed
    // string,Pet, stays a plain id here.
    EXPECT_EQ(Json::parse(a.at("tables/pet.json"))["items"][0].dump(),
              R"({"id":"cat","name":"Tom","speed":1.5,"tags":["a","b"],"buddy":"dog"})");
    // The motd cell holds a comma and quotes, so it shows that CSV quoting is undone correctly.
    EXPECT_EQ(Json::parse(a.at("config.json"))["items"]["motd"], "a, \"b\"");
    // In the generated declaration the same buddy reference is a pointer to the other record
    // instead of an id.
    EXPECT_NE(a.at("code/CMPet.h").find("std::shared_ptr<CMPet> buddy;"), std::string::npos);
}

// Follows the publishing path: import the sheets, assemble the tables as version 3, then check
// both the plain JSON and the compressed files.
TEST_F(ConfigImportTest, AssembleJoinsTheTablesAndWritesTheLzfFiles) {
    fs::create_directories(dir + "/export");
    for (const auto& [title, rows] : SHEETS) WriteWhole(dir + "/export/" + title + ".csv", Csv(rows));
    ASSERT_EQ(Tool(dir, "--export " + dir + "/export config " + dir + "/config.json").status, 0);
    // The sheets are named in reverse order on purpose: the check on doc[0] then shows that the
    // array does not follow the import order.
    ASSERT_EQ(Tool(dir, "--export " + dir + "/export model " + dir + "/tables --sheets WheelReward,Pet").status, 0);
    auto r = Tool(dir, "assemble 3 " + dir + "/tables " + dir + "/pub --config " + dir + "/config.json --dat");
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string model = ReadWhole(dir + "/pub/config_model_3.json");
    Json doc = Json::parse(model);
    ASSERT_TRUE(doc.is_array());
    ASSERT_EQ(doc.size(), 2u);
    EXPECT_EQ(doc[0]["name"], "Pet");  // by file name
    EXPECT_EQ(doc[1], Json::parse(ReadWhole(dir + "/tables/wheelreward.json")));
    EXPECT_EQ(ReadWhole(dir + "/pub/config_3.json"), ReadWhole(dir + "/config.json"));
    // Uncompress takes a byte vector while ReadWhole gives a string, so the content is copied over
    // byte by byte.
    auto bytes = [&](const std::string& p) {
        std::string s = ReadWhole(p);
        return std::vector<uint8_t>(s.begin(), s.end());
    };
    // The unpacked data has to match the published text exactly, not just parse to the same JSON.
    EXPECT_EQ(Quobix::Util::CompressionUtils::Uncompress(bytes(dir + "/pub/config_model/config_model_3.dat")), model);
    EXPECT_EQ(Quobix::Util::CompressionUtils::Uncompress(bytes(dir + "/pub/config/config_3.dat")),
              ReadWhole(dir + "/config.json"));
}

// Starts from an export that has ABTValue but lacks the ABTGroup sheet it refers to. The command
// must add the missing sheet with its name and type rows, and leave the existing one unchanged.
TEST_F(ConfigImportTest, AnExportGetsItsABSheetsOnce) {
    fs::create_directories(dir + "/export");
    WriteWhole(dir + "/export/ABTValue.csv", "id,group\nstring,\"string,ABTGroup\"\n");
    auto r = Tool(dir, "--export " + dir + "/export create-ab-sheets");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(ReadWhole(dir + "/export/ABTGroup.csv"),
              "id,active,rolloutPercentage,startDate,endDate,minConfigVersion,maxConfigVersion,languages,platforms,"
              "filterTimeZone,minTimeZone,maxTimeZone\n"
              "string,bool,float,string,string,int,int,string[],string[],bool,int,int\n");
    EXPECT_EQ(ReadWhole(dir + "/export/ABTValue.csv"), "id,group\nstring,\"string,ABTGroup\"\n");
    // Running it again on an export that already has the sheets is not an error.
    EXPECT_EQ(Tool(dir, "--export " + dir + "/export create-ab-sheets").status, 0);
    // Without --sheets the model command still finds the sheets to import. Three tables come out
    // although the test wrote one sheet itself, so the created sheets are readable as tables.
    r = Tool(dir, "--export " + dir + "/export model " + dir + "/tables");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Files(dir + "/tables").size(), 3u);
}

// Checks the two failure codes: 2 for a command line that makes no sense, 1 for a valid command
// that fails on its input. The message is searched for within the output, so other text around it
// is allowed.
TEST_F(ConfigImportTest, FailuresAndMisuseExitWithTheirReason) {
    fs::create_directories(dir + "/export");
    // The sheet exists but is empty, so the config case reaches the no data message instead of a
    // missing sheet.
    WriteWhole(dir + "/export/Config.csv", "");
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    const std::vector<Case> cases = {
        {"", 2, "no command"},
        {"--export " + dir + "/export frobnicate", 2, "unknown command frobnicate"},
        {"config " + dir + "/c.json", 2, "give either --export DIR or --credentials FILE --spreadsheet ID"},
        {"--export " + dir + "/export config " + dir + "/c.json", 1, "sheet Config contains no data"},
        {"--export " + dir + "/export model " + dir + "/t --sheets Nope", 1, "sheet Nope not found in the export"},
        {"--credentials " + dir + "/none.json --spreadsheet x config " + dir + "/c.json", 1,
         "missing Google credential file uri"},
        {"assemble zero " + dir + "/t " + dir + "/p", 2, "VERSION must be a whole number from 1: zero"},
        {"assemble 1 " + dir + "/export " + dir + "/p", 1, "no table documents in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        auto r = Tool(dir, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    }
    // Three of the cases name this file as their output; none may leave it behind when it fails.
    EXPECT_FALSE(fs::exists(dir + "/c.json"));
}

// The model shipped with the game, written out as a CSV export the way a spreadsheet
// holds it, comes back through model and assemble as the same records.
TEST_F(ConfigImportTest, TheShippedModelRoundTripsThroughACsvExport) {
    const Json shipped =
        Json::parse(ReadWhole(std::string(VORL_SOURCE_DIR) + "/content/StreamingAssets/Data/ConfigModel/config_model_1.json"));
    fs::create_directories(dir + "/export");
    for (const Json& table : shipped) {
        // The first two rows are the field names and their types, the layout that SHEETS uses as
        // well; the records follow from the third row.
        std::vector<std::vector<Json>> rows(2);
        for (const auto& [name, type] : table["structure"].items()) {
            rows[0].push_back(name);
            rows[1].push_back(type);
        }
        for (const Json& item : table["items"]) {
            std::vector<Json> row;
            for (const auto& [name, type] : table["structure"].items()) {
                // A field that the record leaves out becomes an empty cell, so the later columns
                // stay under their names.
                const Json v = item.contains(name) ? item[name] : Json("");
                std::string text;
                // A list becomes one cell joined by commas: ["a","b"] turns into a,b, which Csv
                // then quotes because of the comma.
                if (v.is_array()) {
                    for (size_t i = 0; i < v.size(); ++i) {
                        if (i) text += ',';
                        text += v[i].is_string() ? v[i].get<std::string>() : v[i].dump();
                    }
                } else {
                    text = v.is_string() ? v.get<std::string>() : v.dump();
                }
                // The cell is already text, so Csv writes it without another dump.
                row.push_back(text);
            }
            rows.push_back(row);
        }
        WriteWhole(dir + "/export/" + table["name"].get<std::string>() + ".csv", Csv(rows));
    }
    auto r = Tool(dir, "--export " + dir + "/export model " + dir + "/tables");
    ASSERT_EQ(r.status, 0) << r.output;
    r = Tool(dir, "assemble 1 " + dir + "/tables " + dir + "/pub");
    ASSERT_EQ(r.status, 0) << r.output;

    // Both documents as the loader reads them, tables by name.
    auto records = [](const std::string& text) {
        // The manager keeps its state between calls, so it is reset before loading, to start
        // empty, and again afterwards, to leave nothing for other tests.
        Quobix::Config::ConfigModelManager::Reset();
        // An EXPECT, because the fatal ASSERT macros cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(Quobix::Config::ConfigModelManager::ProcessConfigModelData(text));
        std::map<std::string, Json> byName;
        // Keyed by name, so the order of the tables does not affect the comparison.
        for (Json& t : Json::parse(Quobix::Config::ConfigModelManager::Serialize())) byName[t["name"]] = t;
        Quobix::Config::ConfigModelManager::Reset();
        return byName;
    };
    // The shipped model goes through the loader as well, so both sides are compared in the form
    // that the loader serializes.
    const auto expected = records(shipped.dump());
    // Guards against a pass in which both sides came out empty.
    EXPECT_EQ(expected.size(), 6u);
    EXPECT_EQ(records(ReadWhole(dir + "/pub/config_model_1.json")), expected);
}

}  // namespace
