// The spreadsheet importer against a stand-in of the online service: sign-in, reads,
// both imports with their edge cases, golden documents, a generated declaration that
// compiles and loads, the A/B sheets and the upload of changes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "game/Config/ConfigManager.h"
#include "game/Config/ConfigModelManager.h"
#include "game/tools/CsvExport.h"
#include "game/tools/GoogleSpreadsheetManager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FakeSpreadsheetService.h"
#include "tests/support/TestDataDir.h"

// A declaration generated from golden sheet "Booster" (checked equal to fresh output below).
#include "tests/game/tools/golden/CMBooster.h"
#include "tests/support/TextFiles.h"

using namespace Quobix::Config;
using namespace Quobix::Config::Google;
using Json = nlohmann::ordered_json;
using Rows = std::vector<std::vector<Json>>;
namespace fs = std::filesystem;

namespace {

const std::string TEMPLATE = std::string(VORL_SOURCE_DIR) + "/content/Config/Editor/Data/modelClassTemplate.txt";
const std::string GOLDEN = std::string(VORL_SOURCE_DIR) + "/tests/game/tools/golden/";

long long Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The golden spreadsheet: the flat configuration and three model tables.
void AddGoldenSheets(FakeSpreadsheetService& fake) {
    fake.AddSheet("Config", {{"key", "type", "value"},
                             {"max_players", "int", 12},
                             {"gravity", "float", 9.81},
                             {"shop_open", "bool", true},
                             {"motd", "string", "Hello, \"city\""},
                             {"launch", "string", Json{{"date", 45292}, {"text", "2024-01-01"}}},
                             {"blank", "string"}});
    fake.AddSheet("Booster", {{"id", "label", "#note", "power", "ratio", "enabled", "tags", "levels", "weights",
                               "wheel", "friends"},
                              {"string", "string", "x", "int", "float", "bool", "string[]", "int[]", "float[]",
                               "string,WheelReward", "string[],Booster"},
                              {"b1", "Big", "ignored", 3, 0.1, "TRUE", "a,b", "1,2,3", "0.5,1.25", "w1", "b1,b2"},
                              {"b2", nullptr, nullptr, -4, 2, false, "solo", 7, 1, nullptr, "b1"}});
    fake.AddSheet("WheelReward", {{"id", "index", "type", "value", "icon"},
                                  {"string", "int", "string", "int", "string"},
                                  {"w1", 0, "xp", 50, "xp.png"}});
    fake.AddSheet("#Notes", {{"anything"}});
}

class GoogleSpreadsheetTest : public EngineTest {
protected:
    void BeforeEach() override {
        dir = FreshTestDataDir("sheets");
        credentials = dir + "/credentials.json";
        WriteWhole(credentials, fake.CredentialJson());
        out = dir + "/out/";
        code = dir + "/code/";
        fs::create_directories(out);
        ConfigModelManager::Reset();
    }
    void AfterEach() override { ConfigModelManager::Reset(); }

    std::unique_ptr<GoogleSpreadsheetManager> Manager() {
        GoogleSpreadsheetManager::Options o;
        o.serviceBaseUrl = fake.Base();
        o.classTemplateFileUri = TEMPLATE;
        o.classPath = code;
        return std::make_unique<GoogleSpreadsheetManager>(credentials, FakeSpreadsheetService::ID, o);
    }

    // Imports and returns the callback's text (a callback is required and comes once).
    std::string ImportModel(GoogleSpreadsheetManager& m, std::optional<std::vector<std::string>> titles, bool genCode) {
        int calls = 0;
        std::string error = "(no callback)";
        m.ImportConfigModel(out, titles, genCode, [&](const std::string& e) {
            ++calls;
            error = e;
        });
        EXPECT_EQ(calls, 1);
        return error;
    }
    std::string ImportConfig(GoogleSpreadsheetManager& m) {
        std::string error = "(no callback)";
        m.ImportConfig(out + "config.json", [&](const std::string& e) { error = e; });
        return error;
    }

    static void Pump(const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            engine::WebRequests::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    FakeSpreadsheetService fake;
    std::string dir, credentials, out, code;
};

// ---- sign-in -------------------------------------------------------------------

TEST_F(GoogleSpreadsheetTest, OneTokenServesEveryCallUntilItExpires) {
    fake.AddSheet("Config", {{"key"}});
    auto m = Manager();
    long long clock = Now();
    m->service()->SetClock([&] { return clock; });
    m->GetSpreadsheet();
    m->GetSheetValues("Config");
    EXPECT_EQ(fake.Count("POST", "/token"), 1);
    for (const auto& r : fake.Requests()) {
        EXPECT_EQ(r.userAgent, "quobix");  // the application name
        const std::string expected = r.path == "/token" ? "" : "Bearer ya29.fake-1";
        EXPECT_EQ(r.authorization, expected);
    }
    clock += 3600;  // past the token's 3599 s
    fake.SetNow(clock);
    m->GetSpreadsheet();
    EXPECT_EQ(fake.Count("POST", "/token"), 2);
    EXPECT_EQ(fake.Requests().back().authorization, "Bearer ya29.fake-2");
}

TEST_F(GoogleSpreadsheetTest, AnExpiredAssertionIsRefusedWithAFixedText) {
    auto m = Manager();
    m->service()->SetClock([] { return Now() - 7200; });  // the assertion expired an hour ago
    try {
        m->GetSpreadsheet();
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "authentication error: the token service refused the sign-in (HTTP 400)");
    }
    EXPECT_EQ(fake.Count("GET", "/v4/"), 0);
}

TEST_F(GoogleSpreadsheetTest, ConstructionFailuresUseFixedTextsAndNeverQuoteTheCredential) {
    const std::string secret = "MIIEvQIBADANBgkqhkiG9w0BAQEFAASCBKcwggSjAgEAAoIBAQC7secret";
    Json good = Json::parse(fake.CredentialJson());
    auto with = [&](const char* key, Json value) {
        Json c = good;
        c[key] = value;
        return c.dump();
    };
    struct Case {
        const char* name;
        std::string fileText;  // empty: no file
        std::string base;
        std::string expected;
    };
    const std::string auth = "authentication error";
    std::vector<Case> cases = {
        {"no file", "", fake.Base(), "missing Google credential file uri"},
        {"not JSON, quoting a key", "{\"private_key\": \"" + secret + "\", oops", fake.Base(), auth},
        {"not a service account", with("type", "authorized_user"), fake.Base(), auth},
        {"key not PEM", with("private_key", "-----BEGIN PRIVATE KEY-----\n" + secret + "\n-----END PRIVATE KEY-----\n"),
         fake.Base(), auth},
        {"key under a pass phrase", with("private_key", fake.EncryptedPrivateKeyPem()), fake.Base(), auth},
        {"no e-mail", with("client_email", 5), fake.Base(), auth},
        {"token address in clear", with("token_uri", "http://oauth.example.com/token"), fake.Base(), auth},
        {"service address in clear", good.dump(), "http://sheets.example.com",
         "the spreadsheet service address must be https, or http to this machine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/case.json";
        fs::remove(path);
        if (!c.fileText.empty()) WriteWhole(path, c.fileText);
        engine::LogCapture log;
        GoogleSpreadsheetManager::Options o;
        o.serviceBaseUrl = c.base;
        o.classTemplateFileUri = TEMPLATE;
        try {
            GoogleSpreadsheetManager m(path, FakeSpreadsheetService::ID, o);
            ADD_FAILURE() << "constructed";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
        for (const auto& line : log.lines()) EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
    }
    EXPECT_EQ(fake.Requests().size(), 0u);
    // A missing template fails the construction too.
    GoogleSpreadsheetManager::Options o;
    o.serviceBaseUrl = fake.Base();
    o.classTemplateFileUri = dir + "/no-template.txt";
    EXPECT_THROW(GoogleSpreadsheetManager(credentials, FakeSpreadsheetService::ID, o), std::runtime_error);
}

TEST_F(GoogleSpreadsheetTest, NoLogLineHoldsTheKeyTheAssertionOrTheToken) {
    AddGoldenSheets(fake);
    engine::LogCapture log;
    auto m = Manager();
    EXPECT_EQ(ImportModel(*m, std::vector<std::string>{"Booster", "WheelReward"}, true), "");
    EXPECT_THROW(m->GetSheetValues("Nope"), std::runtime_error);
    const std::string pem = fake.PrivateKeyPem();
    const std::string keyLine = pem.substr(pem.find('\n') + 1, 40);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find(keyLine), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("ya29."), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("Bearer"), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find("assertion"), std::string::npos) << line.text;
    }
}

// ---- reads ---------------------------------------------------------------------

TEST_F(GoogleSpreadsheetTest, ReadsBlockingAndAsyncGiveTheSameAndFailuresReachTheCaller) {
    AddGoldenSheets(fake);
    fake.AddSheet("Empty", {});
    auto m = Manager();
    const Spreadsheet s = m->GetSpreadsheet();
    ASSERT_EQ(s.sheets.size(), 5u);
    EXPECT_EQ(s.sheets[1].title, "Booster");
    EXPECT_EQ(s.sheets[1].index, 1);
    auto rows = m->GetSheetValues("WheelReward");
    ASSERT_TRUE(rows);
    EXPECT_EQ((*rows)[2][1], Json(0));
    EXPECT_FALSE(m->GetSheetValues("Empty"));
    EXPECT_THAT([&] { m->GetSheetValues("Nope"); },
                testing::ThrowsMessage<std::runtime_error>("INVALID_ARGUMENT: Unable to parse range: Nope!A1:ZZ"));

    struct Got {
        bool called = false;
        std::string error;
        std::optional<SheetRows> rows;
    };
    Got ok, empty, bad;
    auto keep = [](Got& g) {
        return [&g](const std::string& e, const SheetRows* r) {
            g.called = true;
            g.error = e;
            if (r) g.rows = *r;
        };
    };
    m->GetSheetValuesAsync("WheelReward", keep(ok));
    m->GetSheetValuesAsync("Empty", keep(empty));
    m->GetSheetValuesAsync("Nope", keep(bad));
    EXPECT_FALSE(ok.called || empty.called || bad.called);  // on a later frame, never within the call
    Pump([&] { return ok.called && empty.called && bad.called; });
    EXPECT_EQ(ok.error, "");
    EXPECT_EQ(ok.rows, rows);
    EXPECT_EQ(empty.error, "");
    EXPECT_FALSE(empty.rows);
    EXPECT_EQ(bad.error, "INVALID_ARGUMENT: Unable to parse range: Nope!A1:ZZ");
    EXPECT_FALSE(bad.rows);

    std::optional<std::string> sheetError;
    std::vector<std::string> titles;
    m->GetSpreadsheetAsync([&](const std::string& e, const Spreadsheet* sp) {
        sheetError = e;
        if (sp)
            for (auto& p : sp->sheets) titles.push_back(p.title);
    });
    Pump([&] { return sheetError.has_value(); });
    EXPECT_EQ(*sheetError, "");
    EXPECT_THAT(titles, testing::ElementsAre("Config", "Booster", "WheelReward", "#Notes", "Empty"));
    // An unknown spreadsheet: the service's message, no result.
    GoogleSpreadsheetManager::Options o;
    o.serviceBaseUrl = fake.Base();
    o.classTemplateFileUri = TEMPLATE;
    GoogleSpreadsheetManager other(credentials, "another", o);
    std::optional<std::string> otherError;
    bool gotResult = true;
    other.GetSpreadsheetAsync([&](const std::string& e, const Spreadsheet* sp) {
        otherError = e;
        gotResult = sp != nullptr;
    });
    Pump([&] { return otherError.has_value(); });
    EXPECT_EQ(*otherError, "NOT_FOUND: Requested entity was not found.");
    EXPECT_FALSE(gotResult);
}

TEST_F(GoogleSpreadsheetTest, CellsAreReadUnformattedSoTheSheetLocaleCannotChangeANumber) {
    // The stand-in formats numbers the German way ("9,81") and dates as serial numbers
    // unless asked for unformatted values with dates as text.
    AddGoldenSheets(fake);
    auto m = Manager();
    ASSERT_EQ(ImportConfig(*m), "");
    Json doc = Json::parse(ReadWhole(out + "config.json"));
    EXPECT_EQ(doc["items"]["gravity"], Json(9.81));
    EXPECT_EQ(doc["items"]["max_players"], Json(12));
    EXPECT_EQ(doc["items"]["shop_open"], Json(true));
    EXPECT_EQ(doc["items"]["launch"], Json("2024-01-01"));
    for (const auto& r : fake.Requests())
        if (r.path.find("/values/") != std::string::npos) {
            EXPECT_EQ(r.params.find("valueRenderOption")->second, "UNFORMATTED_VALUE");
            EXPECT_EQ(r.params.find("dateTimeRenderOption")->second, "FORMATTED_STRING");
        }
}

// ---- imports: the edge cases ---------------------------------------------------

TEST_F(GoogleSpreadsheetTest, ImportEdgeCases) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Rows>> sheets;
        std::optional<std::vector<std::string>> titles;  // model import; none: all sheets
        bool config = false;                             // the flat configuration instead
        bool generateCode = false;
        std::string error;                                            // expected callback text
        std::function<void(const std::string& out, const std::string& code)> check;  // after the import
    };
    auto doc = [](const std::string& path) { return Json::parse(ReadWhole(path)); };
    const Rows header = {{"id", "name"}, {"string", "string"}};
    std::vector<Case> cases = {
        {"comment column ignored in every row",
         {{"X", {{"id", "name", "#note", "count"}, {"string", "string", "anything", "int"}, {"a", "A", "n!", 2}}}},
         std::vector<std::string>{"X"}, false, false, "",
         [&](const std::string& o, const std::string&) {
             Json d = doc(o + "x.json");
             EXPECT_EQ(d["structure"].dump(), R"({"id":"string","name":"string","count":"int"})");
             EXPECT_EQ(d["items"].dump(), R"([{"id":"a","name":"A","count":2}])");
         }},
        {"upper-case property name",
         {{"X", {{"id", "Name"}, {"string", "string"}}}}, std::vector<std::string>{"X"}, false, false,
         "property Name with column index 2 in sheet X should start with a lowercase character", nullptr},
        {"underscore and digit starts pass without code",
         {{"X", {{"id", "_name", "2d"}, {"string", "string", "int"}, {"a", "n", 5}}}}, std::vector<std::string>{"X"},
         false, false, "",
         [&](const std::string& o, const std::string&) {
             EXPECT_EQ(doc(o + "x.json")["items"].dump(), R"([{"id":"a","_name":"n","2d":5}])");
         }},
        {"empty name cell leaves the property out",
         {{"X", {{"id", "name", "n"}, {"string", "string", "int"}, {"a", "", 1}, {"b", "B"}}}},
         std::vector<std::string>{"X"}, false, false, "",
         [&](const std::string& o, const std::string&) {
             EXPECT_EQ(doc(o + "x.json")["items"].dump(), R"([{"id":"a","n":1},{"id":"b","name":"B"}])");
         }},
        {"empty id cell", {{"X", {{"id", "name"}, {"string", "string"}, {"a", "A"}, {"", "B"}}}},
         std::vector<std::string>{"X"}, false, false, "missing item id with row index 4 in sheet X", nullptr},
        {"TRUE and an int array",
         {{"X", {{"id", "on", "list", "one"}, {"string", "bool", "int[]", "int[]"}, {"a", "TRUE", "1,2,3", "7"}}}},
         std::vector<std::string>{"X"}, false, false, "",
         [&](const std::string& o, const std::string&) {
             EXPECT_EQ(doc(o + "x.json")["items"].dump(), R"([{"id":"a","on":true,"list":[1,2,3],"one":[7]}])");
         }},
        {"an int array with an empty piece",
         {{"X", {{"id", "list"}, {"string", "int[]"}, {"a", "1,,3"}}}}, std::vector<std::string>{"X"}, false, false,
         "invalid value 1,,3 with row index 3 and column index 2 for property list with type int[] in sheet X", nullptr},
        {"three names, two types", {{"X", {{"id", "name", "count"}, {"string", "string"}}}},
         std::vector<std::string>{"X"}, false, false, "null config model property count type in sheet X", nullptr},
        {"no list: every sheet but the # ones",
         {{"A", header}, {"#Draft", {{"broken"}}}, {"B", header}}, std::nullopt, false, false, "",
         [&](const std::string& o, const std::string&) {
             EXPECT_TRUE(fs::exists(o + "a.json"));
             EXPECT_TRUE(fs::exists(o + "b.json"));
             EXPECT_EQ(std::distance(fs::directory_iterator(o), fs::directory_iterator()), 2);
         }},
        {"a given list is used unchanged", {{"A", header}, {"B", header}}, std::vector<std::string>{"B"}, false, false,
         "",
         [&](const std::string& o, const std::string&) {
             EXPECT_FALSE(fs::exists(o + "a.json"));
             EXPECT_TRUE(fs::exists(o + "b.json"));
         }},
        {"the A/B tables get documents but no declarations",
         {{"ABTGroup", header}, {"ABTValue", header}, {"ABTOverride", header}, {"Pet", header}}, std::nullopt, false,
         true, "",
         [&](const std::string& o, const std::string& c) {
             for (const char* t : {"abtgroup", "abtvalue", "abtoverride", "pet"})
                 EXPECT_TRUE(fs::exists(o + t + ".json")) << t;
             EXPECT_TRUE(fs::exists(c + "CMPet.h"));
             EXPECT_EQ(std::distance(fs::directory_iterator(c), fs::directory_iterator()), 1);
         }},
        {"an error in the third sheet: no document, the first two declarations",
         {{"A", header}, {"B", header}, {"C", {{"id", "Name"}, {"string", "string"}}}}, std::nullopt, false, true,
         "property Name with column index 2 in sheet C should start with a lowercase character",
         [&](const std::string& o, const std::string& c) {
             EXPECT_TRUE(fs::is_empty(o));
             EXPECT_TRUE(fs::exists(c + "CMA.h"));
             EXPECT_TRUE(fs::exists(c + "CMB.h"));
             EXPECT_FALSE(fs::exists(c + "CMC.h"));
         }},
        {"config row 5 with an empty key",
         {{"Config", {{"k", "t", "v"}, {"a", "int", 1}, {"b", "int", 2}, {"short"}, {"", "int", 3}}}}, std::nullopt,
         true, false, "config item id with row index 5 is null or empty", nullptr},
        // Decisions on faults.
        {"an empty Config sheet is an error", {{"Config", {}}}, std::nullopt, true, false,
         "sheet Config contains no data",
         [&](const std::string& o, const std::string&) { EXPECT_FALSE(fs::exists(o + "config.json")); }},
        {"a repeated config key is an error",
         {{"Config", {{"k", "t", "v"}, {"a", "int", 1}, {"a", "int", 2}}}}, std::nullopt, true, false,
         "config item a with row index 3 is a duplicate",
         [&](const std::string& o, const std::string&) { EXPECT_FALSE(fs::exists(o + "config.json")); }},
        {"a title listed twice is an error", {{"A", header}}, std::vector<std::string>{"A", "A"}, false, false,
         "sheet title A is listed twice", [&](const std::string& o, const std::string&) { EXPECT_TRUE(fs::is_empty(o)); }},
        {"titles differing in case would write one file", {{"Pet", header}, {"pet", header}}, std::nullopt, false, false,
         "sheet title pet is listed twice", nullptr},
        {"a title that is a path", {{"A", header}, {"../../escape", header}}, std::nullopt, false, false,
         "sheet title ../../escape should be an identifier that is not a C++ keyword",
         [&](const std::string& o, const std::string&) {
             EXPECT_TRUE(fs::is_empty(o));
             EXPECT_FALSE(fs::exists(o + "../../escape.json"));
         }},
        {"a title that is a keyword", {{"class", header}}, std::nullopt, false, false,
         "sheet title class should be an identifier that is not a C++ keyword", nullptr},
        {"a reference to a path",
         {{"A", {{"id", "other"}, {"string", "string,../B"}}}}, std::nullopt, false, false,
         "type string,../B with column index 2 in sheet A should name a table by an identifier that is not a C++ keyword",
         nullptr},
        {"a reference to a keyword", {{"A", {{"id", "other"}, {"string", "string[],int"}}}}, std::nullopt, false, false,
         "type string[],int with column index 2 in sheet A should name a table by an identifier that is not a C++ "
         "keyword",
         nullptr},
        {"with code, a column starting with a digit fails its sheet",
         {{"A", {{"id", "2d"}, {"string", "int"}}}}, std::nullopt, false, true,
         "property 2d with column index 2 in sheet A should be an identifier that is not a C++ keyword to generate code",
         [&](const std::string&, const std::string& c) { EXPECT_FALSE(fs::exists(c + "CMA.h")); }},
        {"with code, a keyword column fails its sheet", {{"A", {{"id", "class"}, {"string", "int"}}}}, std::nullopt,
         false, true,
         "property class with column index 2 in sheet A should be an identifier that is not a C++ keyword to generate "
         "code",
         nullptr},
        {"with code, a column clashing with the record's own members", {{"A", {{"id", "getType"}, {"string", "int"}}}},
         std::nullopt, false, true,
         "property getType with column index 2 in sheet A should be an identifier that is not a C++ keyword to "
         "generate code",
         nullptr},
        {"a repeated column name", {{"A", {{"id", "n", "n"}, {"string", "int", "int"}}}}, std::nullopt, false, false,
         "property n with column index 3 in sheet A is a duplicate", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSpreadsheetService service;
        for (const auto& [title, rows] : c.sheets) service.AddSheet(title, rows);
        const std::string caseDir = dir + "/case" + std::to_string(&c - cases.data());
        const std::string o = caseDir + "/out/a/b/", cd = caseDir + "/code/";
        fs::create_directories(o);
        WriteWhole(caseDir + "/credentials.json", service.CredentialJson());
        GoogleSpreadsheetManager::Options opt;
        opt.serviceBaseUrl = service.Base();
        opt.classTemplateFileUri = TEMPLATE;
        opt.classPath = cd;
        GoogleSpreadsheetManager m(caseDir + "/credentials.json", FakeSpreadsheetService::ID, opt);
        engine::LogCapture log;
        std::string error = "(no callback)";
        auto keep = [&](const std::string& e) { error = e; };
        if (c.config)
            m.ImportConfig(o + "config.json", keep);
        else
            m.ImportConfigModel(o, c.titles, c.generateCode, keep);
        EXPECT_EQ(error, c.error);
        if (!c.error.empty()) {
            const std::string tag = c.config ? "[GoogleSpreadsheetManager.ImportConfig] "
                                             : "[GoogleSpreadsheetManager.ImportConfigModel] ";
            EXPECT_TRUE(log.Contains(tag + c.error));
        }
        if (c.check) c.check(o, cd);
    }
}

// ---- golden documents and the generated declaration ----------------------------

TEST_F(GoogleSpreadsheetTest, GoldenDocumentsAndDeclarationByteForByte) {
    AddGoldenSheets(fake);
    auto m = Manager();
    ASSERT_EQ(ImportConfig(*m), "");
    ASSERT_EQ(ImportModel(*m, std::vector<std::string>{"Booster", "WheelReward"}, true), "");
    const std::vector<std::pair<std::string, std::string>> files = {{out + "config.json", "config.json"},
                                                                     {out + "booster.json", "booster.json"},
                                                                     {out + "wheelreward.json", "wheelreward.json"},
                                                                     {code + "CMBooster.h", "CMBooster.h"}};
    for (const auto& [fresh, golden] : files) {
        SCOPED_TRACE(golden);
        if (std::getenv("VORL_UPDATE_GOLDEN")) WriteWhole(GOLDEN + golden, ReadWhole(fresh));
        EXPECT_EQ(ReadWhole(fresh), ReadWhole(GOLDEN + golden));
    }
    // The flat document reads as the game reads a downloaded configuration.
    std::vector<std::pair<std::string, ConfigManager::Value>> flat;
    ASSERT_TRUE(ConfigManager::ProcessConfigData(ReadWhole(out + "config.json"), flat));
    ASSERT_EQ(flat.size(), 6u);
    EXPECT_EQ(flat[1].first, "gravity");
    EXPECT_EQ(flat[1].second, ConfigManager::Value(9.81f));
    // The game's own records live in the game's sources; the generated one is beside the output.
    EXPECT_TRUE(fs::exists(code + "CMWheelReward.h"));
    EXPECT_NE(ReadWhole(code + "CMWheelReward.h").find("#include \"game/Config/Model/IConfigModel.h\""), std::string::npos);
}

TEST_F(GoogleSpreadsheetTest, TheGeneratedDeclarationIsFilledByTheLoader) {
    using Quobix::Config::Model::CMBooster;
    CMBooster::Register();  // the registry was reset by the fixture
    const std::string model = "[" + ReadWhole(GOLDEN + "wheelreward.json") + "," + ReadWhole(GOLDEN + "booster.json") + "]";
    ASSERT_TRUE(ConfigModelManager::ProcessConfigModelData(model));
    auto b1 = ConfigModelManager::GetConfigModelObject<CMBooster>("b1");
    auto b2 = ConfigModelManager::GetConfigModelObject<CMBooster>("b2");
    ASSERT_TRUE(b1 && b2);
    EXPECT_EQ(b1->Label(), "Big");
    EXPECT_EQ(b1->Power(), 3);
    EXPECT_FLOAT_EQ(b1->Ratio(), 0.1f);
    EXPECT_TRUE(b1->Enabled());
    EXPECT_THAT(b1->Tags(), testing::ElementsAre("a", "b"));
    EXPECT_THAT(b1->Levels(), testing::ElementsAre(1, 2, 3));
    EXPECT_THAT(b1->Weights(), testing::ElementsAre(0.5f, 1.25f));
    ASSERT_TRUE(b1->Wheel());
    EXPECT_EQ(b1->Wheel()->Type(), "xp");
    ASSERT_EQ(b1->Friends().size(), 2u);
    EXPECT_EQ(b1->Friends()[1], b2);
    EXPECT_EQ(b2->Label(), "");
    EXPECT_FALSE(b2->Wheel());
    EXPECT_EQ(b2->Power(), -4);
    EXPECT_THAT(b2->Levels(), testing::ElementsAre(7));
}

// ---- A/B sheets ----------------------------------------------------------------

TEST_F(GoogleSpreadsheetTest, WithABTValueAloneTheOtherTwoAreAddedInOneBatchWithTheirHeaders) {
    fake.AddSheet("ABTValue", {{"keep", "me"}});
    auto m = Manager();
    m->CreateABTSheets();
    const auto batches = fake.Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].dump(),
              R"({"requests":[{"addSheet":{"properties":{"title":"ABTGroup"}}},)"
              R"({"addSheet":{"properties":{"title":"ABTOverride"}}}]})");
    const auto writes = fake.Writes();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0]["range"], "ABTGroup!A1:L2");
    EXPECT_EQ(writes[1]["range"], "ABTOverride!A1:G2");
    for (const Json& w : writes) EXPECT_EQ(w["majorDimension"], "COLUMNS");
    EXPECT_EQ(writes[1]["values"].dump(),
              R"([["id","string"],["group","string,ABTGroup"],["active","bool"],["sheet","string"],)"
              R"(["itemId","string"],["property","string"],["value","string"]])");
    EXPECT_EQ(fake.GetSheet("ABTGroup")->cells[0][2], "rolloutPercentage");
    EXPECT_EQ(fake.GetSheet("ABTGroup")->cells[1][2], "float");
    EXPECT_EQ(fake.GetSheet("ABTGroup")->cells[1].size(), 12u);
    EXPECT_EQ(fake.GetSheet("ABTValue")->cells, (Rows{{"keep", "me"}}));
    EXPECT_THAT(fake.Titles(), testing::ElementsAre("ABTValue", "ABTGroup", "ABTOverride"));
    // The headers make sheets the importer reads as the A/B tables.
    std::string error = "(none)";
    m->ImportConfigModel(out, std::vector<std::string>{"ABTGroup", "ABTOverride"}, false,
                         [&](const std::string& e) { error = e; });
    EXPECT_EQ(error, "");
    EXPECT_EQ(Json::parse(ReadWhole(out + "abtoverride.json"))["structure"]["group"], "string,ABTGroup");
}

TEST_F(GoogleSpreadsheetTest, WithAllThreeNoBatchIsSent) {
    for (const char* t : {"ABTOverride", "ABTGroup", "ABTValue"}) fake.AddSheet(t, {{"x"}});
    auto m = Manager();
    EXPECT_NO_THROW(m->CreateABTSheets());
    EXPECT_EQ(fake.Batches().size(), 0u);
    EXPECT_EQ(fake.Writes().size(), 0u);
}

TEST_F(GoogleSpreadsheetTest, ARefusedBatchReachesTheCallerAndWritesNothing) {
    auto m = Manager();
    fake.AddSheet("Other", {});
    GoogleSpreadsheetManager::Options o;
    o.serviceBaseUrl = fake.Base();
    o.classTemplateFileUri = TEMPLATE;
    GoogleSpreadsheetManager wrong(credentials, "not-there", o);
    EXPECT_THAT([&] { wrong.CreateABTSheets(); },
                testing::ThrowsMessage<std::runtime_error>("NOT_FOUND: Requested entity was not found."));
    EXPECT_EQ(fake.Writes().size(), 0u);
}

// ---- changes -------------------------------------------------------------------

TEST_F(GoogleSpreadsheetTest, MergedChangesAreSentAsOneGridAndTheLaterChangeOfACellWins) {
    Rows before(10, std::vector<Json>(10));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) before[r][c] = std::string(1, 'r') + char('0' + r) + 'c' + char('0' + c);
    fake.AddSheet("Reward", before);
    auto m = Manager();
    ConfigModelVariantSheetChanges changes("Reward");
    changes.AddChange("gold", "amount", 3, 2, "r2c3", "first");
    changes.AddChange("gem", "icon", 1, 5, "r5c1", "gem.png");
    changes.AddChange("far", "value", 9, 9, "r9c9", "never");
    changes.AddChange("gold", "amount", 3, 2, "r2c3", "second");
    for (auto* i : {&changes.Changes[0], &changes.Changes[1], &changes.Changes[3]}) i->Merge = true;
    EXPECT_FALSE(changes.Changes[2].Merge);
    m->UploadChanges(changes);
    const auto writes = fake.Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["range"], "Reward!A1:ZZ");
    EXPECT_EQ(writes[0]["majorDimension"], "ROWS");
    const Json& grid = writes[0]["values"];
    ASSERT_EQ(grid.size(), 6u);
    for (const Json& row : grid) ASSERT_EQ(row.size(), 4u);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 4; ++c) {
            const Json expected = r == 2 && c == 3 ? Json("second") : r == 5 && c == 1 ? Json("gem.png") : Json(nullptr);
            EXPECT_EQ(grid[r][c], expected) << r << "," << c;
        }
    Rows after = before;
    after[2][3] = "second";
    after[5][1] = "gem.png";
    EXPECT_EQ(fake.GetSheet("Reward")->cells, after);
}

TEST_F(GoogleSpreadsheetTest, AChangeOutsideTheSheetIsRefusedBeforeAnythingIsSent) {
    fake.AddSheet("Reward", {{"id"}});
    auto m = Manager();
    for (auto [row, column] : {std::pair{-1, 0}, std::pair{0, -3}, std::pair{0, 702}, std::pair{20'000'000, 0}}) {
        ConfigModelVariantSheetChanges changes("Reward");
        changes.AddChange("a", "b", column, row, "", "x");
        changes.Changes[0].Merge = true;
        EXPECT_THROW(m->UploadChanges(changes), std::invalid_argument) << row << "," << column;
    }
    EXPECT_EQ(fake.Writes().size(), 0u);
    // With no merged change the grid is one empty entry and the sheet stays.
    ConfigModelVariantSheetChanges none("Reward");
    none.AddChange("a", "b", 4, 4, "", "x");
    m->UploadChanges(none);
    ASSERT_EQ(fake.Writes().size(), 1u);
    EXPECT_EQ(fake.Writes()[0]["values"].dump(), "[[null]]");
    EXPECT_EQ(fake.GetSheet("Reward")->cells, (Rows{{"id"}}));
}

}  // namespace
