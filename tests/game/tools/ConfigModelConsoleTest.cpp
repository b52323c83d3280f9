// The configuration-model console without a window: lists, editor rows, array edits,
// the storage set-up's credential handling and the variant-name rule.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/Config/Model/CMABTGroup.h"
#include "game/foundation/CoroutineManager.h"
#include "game/tools/ConfigModelConsole.h"
#include "tests/game/Config/LiveOpsFixture.h"

using engine::GameObject;
using engine::LogCapture;
using Quobix::Config::ConfigModelConsole;
using Quobix::Config::ConfigModelConsoleField;
using Quobix::Config::Model::CMABTGroup;
using Quobix::Reflection::Value;

namespace {

// A record with one field of every kind the console edits.
struct Probe : Quobix::Config::Model::IConfigModel {
    // Returned by Id() and the key by which P1 finds the record.
    std::string id;
    // The plain kinds have initial values, so a record whose data leaves them out, such as p2,
    // never holds an undefined number.
    int count = 0;
    float rate = 0;
    bool flag = false;
    std::string label;
    std::vector<int> counts;
    std::vector<float> rates;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so
    // code that edits elements in place needs its own path for it.
    std::vector<bool> flags;
    std::vector<std::string> labels;
    std::shared_ptr<CMABTGroup> group;
    // An element may be null: adding one in the console appends an empty reference.
    std::vector<std::shared_ptr<CMABTGroup>> groups;
    const std::string& Id() const override { return id; }
    // Built on the first call and kept for the whole run, so each caller gets the same TypeInfo,
    // which the static registration can hold on to.
    static const Quobix::Reflection::TypeInfo& StaticType() {
        // The type is named CMProbe, while its table in Model() and its option in the console are
        // plain Probe. The field names have to match the keys of the table's rows.
        static const auto t = Quobix::Reflection::TypeBuilder<Probe>("CMProbe", "Quobix.Config.Model.CMProbe")
                                  .Field("id", &Probe::id)
                                  .Field("count", &Probe::count)
                                  .Field("rate", &Probe::rate)
                                  .Field("flag", &Probe::flag)
                                  .Field("label", &Probe::label)
                                  .Field("counts", &Probe::counts)
                                  .Field("rates", &Probe::rates)
                                  .Field("flags", &Probe::flags)
                                  .Field("labels", &Probe::labels)
                                  .Field("group", &Probe::group)
                                  .Field("groups", &Probe::groups)
                                  .Build();
        return t;
    }
    const Quobix::Reflection::TypeInfo& GetType() const override { return StaticType(); }
};

// With the id left out of the property list, this record offers nothing to edit, which gives the
// console an empty list of properties.
struct OnlyId : Quobix::Config::Model::IConfigModel {
    std::string id;
    const std::string& Id() const override { return id; }
    static const Quobix::Reflection::TypeInfo& StaticType() {
        static const auto t =
            Quobix::Reflection::TypeBuilder<OnlyId>("CMOnlyId", "Quobix.Config.Model.CMOnlyId").Field("id", &OnlyId::id).Build();
        return t;
    }
    const Quobix::Reflection::TypeInfo& GetType() const override { return StaticType(); }
};

// The order of the tables is part of the tests: the console lists Reward, Probe and OnlyId in this
// order and leaves ABTGroup out.
std::string Model() {
    Json doc = Json::array();
    doc.push_back(LiveOpsTest::Table("ABTGroup", Json::array({{{"id", "g1"}}, {{"id", "g2"}}})));
    doc.push_back(LiveOpsTest::Table(
        "Reward", Json::array({{{"id", "blue"}, {"index", 0}, {"cost", 20}, {"prefabId", "Blue"}}})));
    // p1 fills each field with a known value, and its references are given as ids that must exist
    // in ABTGroup. p2 gives nothing but its id.
    doc.push_back(LiveOpsTest::Table(
        "Probe", Json::array({{{"id", "p1"}, {"count", 4}, {"rate", 0.5}, {"flag", true}, {"label", "hi"},
                               {"counts", Json::array({10, 11, 12})}, {"rates", Json::array({1.5})},
                               {"flags", Json::array({true})}, {"labels", Json::array({"a"})}, {"group", "g2"},
                               {"groups", Json::array({"g1"})}},
                              {{"id", "p2"}}})));
    doc.push_back(LiveOpsTest::Table("OnlyId", Json::array({{{"id", "o1"}}})));
    return doc.dump();
}

}  // namespace

class ConfigModelConsoleTest : public LiveOpsTest {
protected:
    ConfigModelConsole* console = nullptr;

    void BeforeEach() override {
        LiveOpsTest::BeforeEach();
        // Registered before a test loads the model, so that the Probe and OnlyId tables find a
        // record type to be read into.
        Cfg::ConfigModelManager::RegisterRecordType(Probe::StaticType());
        Cfg::ConfigModelManager::RegisterRecordType(OnlyId::StaticType());
    }
    // Leaves Init to the test, so a test can write settings or start a log capture between making
    // the console and initialising it.
    ConfigModelConsole* MakeConsole() {
        console = GameObject::Create("Console")->AddComponent<ConfigModelConsole>();
        return console;
    }
    void LoadModel() { ASSERT_TRUE(Cfg::ConfigModelManager::ProcessConfigModelData(Model())); }
    // Looks the record up at each call and does not keep it, because loading the model again
    // replaces the records.
    std::shared_ptr<Probe> P1() { return Cfg::ConfigModelManager::GetConfigModelObject<Probe>("p1"); }
    // Chooses a table by its option text and a field by its column.
    void Choose(const std::string& table, const std::string& column) {
        auto& m = console->modelDropdown.options;
        auto t = std::find(m.begin(), m.end(), table);
        ASSERT_NE(t, m.end()) << table;
        console->modelDropdown.value = static_cast<int>(t - m.begin());
        // Setting the value of a dropdown triggers nothing here, so its handler is called by hand.
        // It must run before the column is searched for, since it fills the property list for the
        // new table.
        console->OnModelDropdownValueChanged();
        auto& p = console->propertyDropdown.options;
        auto c = std::find(p.begin(), p.end(), column);
        ASSERT_NE(c, p.end()) << column;
        console->propertyDropdown.value = static_cast<int>(c - p.begin());
        // This call builds the rows for the chosen field; references to earlier rows are no longer
        // good after it.
        console->OnPropertyDropdownValueChanged();
    }
    // Searches by the element position a row stands for, not by its place in the list. There must
    // be at least one row, as the first one is returned when the search fails.
    ConfigModelConsoleField& Row(int index) {
        for (auto& f : console->fields)
            if (f->Index() == index) return *f;
        ADD_FAILURE() << "no row " << index;
        return *console->fields.front();
    }
    // The default endpoint is on this machine, so a storage client made from these settings
    // contacts nothing outside it.
    void WriteSettings(const std::string& credentialUri, const std::string& endpoint = "http://127.0.0.1:1") {
        Json admin = {{"ConfigVersion", 1},
                      {"Profiles", Json::array({{{"Id", "dev"},
                                                 {"S3Bucket", "vorl-test"},
                                                 {"S3BucketRegionEndPoint", "us-east-1"},
                                                 {"S3RuntimeCredentialFileUri", credentialUri},
                                                 {"S3Endpoint", endpoint}}})},
                      {"ProfileIndex", 0}};
        // Has to be written before the first Init of a console, which is the only one that looks
        // for settings.
        Write(resources + "/ConfigAdminModel.json", admin.dump());
    }
    // None stands both for not started and for still running, so leaving it means the set-up
    // ended, well or badly. The limit has to leave room for the ten-second credential timeout.
    bool SetupEnds() {
        return RunUntil([&] { return console->storage() != ConfigModelConsole::Storage::None; }, 900);
    }
};

TEST_F(ConfigModelConsoleTest, ListsLeaveOutTheABTypesAndTheIdAndCopeWithEmptyChoices) {
    MakeConsole();
    // Made before any model: empty lists, no rows.
    console->Init();
    EXPECT_TRUE(console->modelDropdown.options.empty());
    EXPECT_TRUE(console->itemDropdown.options.empty());
    EXPECT_TRUE(console->fields.empty());
    // With no field chosen there is no array to add to, so the button stays hidden.
    EXPECT_FALSE(console->addFieldButtonContainerObject);

    LoadModel();
    // The same console is initialised again, so lists that were empty must be filled by the second
    // call as well.
    console->Init();
    EXPECT_EQ(console->modelDropdown.options, (std::vector<std::string>{"Reward", "Probe", "OnlyId"}));
    // The first table, its first record and the field after the id.
    EXPECT_EQ(console->itemDropdown.options, (std::vector<std::string>{"blue"}));
    EXPECT_EQ(console->propertyIds.front(), "index");
    EXPECT_NE(std::find(console->propertyIds.begin(), console->propertyIds.end(), "prefabId"), console->propertyIds.end());
    EXPECT_EQ(std::find(console->propertyIds.begin(), console->propertyIds.end(), "id"), console->propertyIds.end());
    // A field holding a single value takes exactly one row.
    ASSERT_EQ(console->fields.size(), 1u);
    EXPECT_EQ(console->fields[0]->valueText, "0");

    Choose("Probe", "count");
    EXPECT_EQ(console->itemDropdown.options, (std::vector<std::string>{"p1", "p2"}));
    // Probe has eleven fields; all but the id are offered.
    EXPECT_EQ(console->propertyIds.size(), 10u);

    // A type with only its id: no properties, no rows.
    console->modelDropdown.value = 2;
    // Option 2 is OnlyId, counting from Reward at 0.
    console->OnModelDropdownValueChanged();
    EXPECT_TRUE(console->propertyDropdown.options.empty());
    EXPECT_TRUE(console->fields.empty());
    // With no property chosen there is no field to work on, so both handlers have to return
    // without touching anything.
    console->OnAddFieldButtonClick();
    console->OnPropertyDropdownValueChanged();
    EXPECT_TRUE(console->fields.empty());
}

TEST_F(ConfigModelConsoleTest, ArrayRowsAddAndRemoveElements) {
    LoadModel();
    MakeConsole()->Init();
    Choose("Probe", "counts");
    // One row for each element: 10, 11 and 12.
    ASSERT_EQ(console->fields.size(), 3u);
    EXPECT_TRUE(console->addFieldButtonContainerObject);

    // Adding to three elements: one more row, for position 3, with 0.
    console->OnAddFieldButtonClick();
    ASSERT_EQ(console->fields.size(), 4u);
    EXPECT_EQ(console->fields.back()->Index(), 3);
    // The edit is already in the record itself; there is no separate step that applies the rows to
    // it.
    EXPECT_EQ(P1()->counts, (std::vector<int>{10, 11, 12, 0}));

    // Removing position 1 keeps the others in order, renumbered.
    Row(1).OnRemoveButtonClick();
    EXPECT_EQ(P1()->counts, (std::vector<int>{10, 12, 0}));
    ASSERT_EQ(console->fields.size(), 3u);
    // A row writes to the element its index names, so the numbers must close up: the row for 12
    // moves from 2 to 1, and with its old number it would change the 0 behind it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(console->fields[static_cast<size_t>(i)]->Index(), i);
    EXPECT_EQ(console->fields[1]->GetValueString(), "12");

    // A one-element array of each kind: removing makes it absent; adding makes one default element.
    struct Case {
        const char* column;
        // The raw text of a new element. An empty string gives empty text here, while the label
        // shown on a row writes it as "(none)".
        std::string defaultText;
    } cases[] = {{"rates", "0"}, {"flags", "False"}, {"labels", ""}, {"groups", "null"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        Choose("Probe", c.column);
        ASSERT_EQ(console->fields.size(), 1u);
        // The row is removed from within its own click, so it may leave the list at once but has
        // to live on until its handler returns.
        console->fields[0]->OnRemoveButtonClick();
        EXPECT_TRUE(console->fields.empty());
        // The field is read through its reflection entry because each case has another element
        // type. It remains the chosen field even when no rows are left.
        const auto* field = console->modelTypeFieldInfo;
        // Length gives 0 for an absent array too, so there is no need to tell it from an empty
        // one.
        EXPECT_EQ(Quobix::Config::ConsoleValues::Length(field->get(*P1())), 0u);
        console->OnAddFieldButtonClick();
        ASSERT_EQ(console->fields.size(), 1u);
        EXPECT_EQ(Quobix::Config::ConsoleValues::Length(field->get(*P1())), 1u);
        EXPECT_EQ(console->fields[0]->GetValueString(), c.defaultText);
    }
    // groups was the last case, so it now holds the one null reference that was added.
    EXPECT_EQ(P1()->groups, (std::vector<std::shared_ptr<CMABTGroup>>{nullptr}));
    Frames(1);  // removed rows go at the next frame
}

TEST_F(ConfigModelConsoleTest, TypedTextIsConvertedInvariantlyOrLoggedAndIgnored) {
    LoadModel();
    MakeConsole()->Init();
    // Blank text means 0 for a number but is kept in a string, where a single space stays a space.
    // Refused text leaves the old value in place: 99999999999 is beyond the range of int, so count
    // stays 4, and "1,5" has a comma where only a point is accepted, so rate stays 0.5.
    struct Case {
        const char* column;
        const char* typed;
        bool accepted;
        const char* shown;  // the row's value after the edit
    } cases[] = {
        {"count", "", true, "0"},          {"count", "  ", true, "0"},        {"count", "abc", false, "4"},
        {"count", "99999999999", false, "4"}, {"count", "-7", true, "-7"},     {"rate", " ", true, "0"},
        {"rate", "2.25", true, "2.25"},    {"rate", "1,5", false, "0.5"},     {"label", " ", true, " "},
        {"label", "", true, "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <- '" + c.typed + "'");
        // An accepted edit changes p1 for good, so each case begins from a newly loaded record,
        // and Init makes the console list the new ones.
        LoadModel();  // fresh records
        console->Init();
        Choose("Probe", c.column);
        ASSERT_EQ(console->fields.size(), 1u);
        auto& row = *console->fields[0];
        // A single value has no element that could be taken away, so its row offers no remove
        // button.
        EXPECT_FALSE(row.removeButtonActive);
        // A new capture for each case, so an error logged by an earlier one cannot count for this
        // one.
        LogCapture log;
        row.inputField.text = c.typed;
        row.OnInputFieldValueChanged();
        // Checked in both directions: refused text must log an error, and accepted text must not.
        EXPECT_EQ(log.Contains("[ConfigModelConsoleField.OnInputFieldValueChanged] ", engine::LogLevel::Error),
                  !c.accepted);
        EXPECT_EQ(row.valueText, c.shown);
    }
}

TEST_F(ConfigModelConsoleTest, ReferencesOfferNullOnlyWhenSingleAndBooleansTwoChoices) {
    LoadModel();
    MakeConsole()->Init();
    Choose("Probe", "group");
    ASSERT_EQ(console->fields.size(), 1u);
    // Good only until the next Choose, which builds new rows.
    auto& single = *console->fields[0];
    EXPECT_TRUE(single.dropdownActive);
    EXPECT_FALSE(single.inputField.active);
    // null takes place 0 in a single reference, so g1 is 1 and g2, which p1 refers to, is 2.
    EXPECT_EQ(single.dropdown.options, (std::vector<std::string>{"null", "g1", "g2"}));
    EXPECT_EQ(single.dropdown.value, 2) << "the record's own reference is selected";
    single.dropdown.value = 0;
    single.OnDropdownValueChanged();
    EXPECT_EQ(P1()->group, nullptr);
    EXPECT_EQ(single.valueText, "null");

    Choose("Probe", "groups");
    ASSERT_EQ(console->fields.size(), 1u);
    // Without null the places move down by one: g2 is now 1, which is the value set below.
    EXPECT_EQ(console->fields[0]->dropdown.options, (std::vector<std::string>{"g1", "g2"}));
    console->fields[0]->dropdown.value = 1;
    console->fields[0]->OnDropdownValueChanged();
    EXPECT_EQ(P1()->groups.at(0)->id, "g2");

    Choose("Probe", "flag");
    auto& flag = *console->fields[0];
    // The choices are written in lower case while the row shows "False". The order is true first,
    // so value 1 means false.
    EXPECT_EQ(flag.dropdown.options, (std::vector<std::string>{"true", "false"}));
    EXPECT_EQ(flag.dropdown.value, 0);
    flag.dropdown.value = 1;
    flag.OnDropdownValueChanged();
    EXPECT_FALSE(P1()->flag);
    EXPECT_EQ(flag.valueText, "False");
}

TEST_F(ConfigModelConsoleTest, MissingSettingsAreNeverRetried) {
    LoadModel();
    // No settings are written before the first Init, and that is the whole point of this test.
    MakeConsole();
    LogCapture log;
    console->Init();
    console->Init();
    Frames(3);
    // The first initialisation is used up even though it found nothing to set up; this flag is why
    // settings that appear later are not looked for.
    EXPECT_FALSE(console->firstInit);
    EXPECT_EQ(console->storageSetups(), 0);
    // The settings appear later: still no set-up, it was the first one's to try.
    WriteSettings(dir + "/creds.json");
    console->Init();
    Frames(3);
    EXPECT_EQ(console->storageSetups(), 0);
    EXPECT_EQ(console->storage(), ConfigModelConsole::Storage::None);
    EXPECT_FALSE(console->importObject);
    EXPECT_FALSE(console->uploadObject);
}

TEST_F(ConfigModelConsoleTest, CredentialsThatAreBadFailWithFixedTextsAndNeverShowTheSecret) {
    LoadModel();
    // The server runs on this machine, so the test decides each answer and can count the requests.
    LoopbackServer server;
    const std::string secret = "sEcReT/Key+42";
    // Cut inside the secret: a parser's own message would quote it.
    server.Serve("/bad.json", "{\"accessKeyId\": \"AK\", \"secretAccessKey\": \"" + secret);
    server.Serve("/nokey.json", "{\"accessKeyId\": \"AK\", \"other\": \"" + secret + "\"}");
    // A secret of the wrong type is as malformed as a missing one; it must not be turned into
    // text.
    server.Serve("/number.json", "{\"accessKeyId\": \"AK\", \"secretAccessKey\": 5}");
    server.Status("/missing.json", 404);
    // Given as a plain path and not as an address, which shows that local files go through the
    // same checks as downloaded ones.
    Write(dir + "/bad.json", "{\"accessKeyId\": \"AK\", \"secretAccessKey\": \"" + secret + "\",,}");
    // The first six locations may be read and fail by their content or absence; the last three are
    // refused by their address. In the very last the loopback number is only the front of a longer
    // host name that follows a user name, so comparing the beginning of the address would not be
    // enough.
    struct Case {
        std::string location;
        std::string logged;
    } cases[] = {
        {server.Url("/bad.json"), "malformed S3 credential file content"},
        {server.Url("/nokey.json"), "malformed S3 credential file content"},
        {server.Url("/number.json"), "malformed S3 credential file content"},
        {server.Url("/missing.json"), "HTTP/1.1 404"},
        {dir + "/bad.json", "malformed S3 credential file content"},
        {dir + "/none.json", "missing S3 credential file uri " + dir + "/none.json"},
        {"http://example.com/creds.json", "the credential address must be https, or http to this machine"},
        {"ftp://127.0.0.1/creds.json", "the credential address must be https, or http to this machine"},
        {"http://user@127.0.0.1.example.com/c", "the credential address must be https, or http to this machine"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        WriteSettings(c.location);
        // A new console for each case, because one console tries its set-up only once.
        MakeConsole();
        LogCapture log;
        console->Init();
        ASSERT_TRUE(SetupEnds());
        EXPECT_EQ(console->storage(), ConfigModelConsole::Storage::Failed);
        EXPECT_TRUE(log.Contains("[ConfigModelConsole.InitImportAndUpload] " + c.logged, engine::LogLevel::Error));
        // Holds for messages of any level, not only for the error expected above.
        EXPECT_FALSE(log.Contains(secret));
        // A failed set-up leaves neither a client nor the import controls that would need one.
        EXPECT_FALSE(console->s3Manager);
        EXPECT_FALSE(console->importObject);
        GameObject::Destroy(console->gameObject());
        Frames(1);
    }
    // The bad answer was fetched once; a failure does not lead to another try.
    EXPECT_EQ(server.Requests("/bad.json"), 1);
}

TEST_F(ConfigModelConsoleTest, GoodCredentialsMakeTheClientAndASilentAddressTimesOutAtTenSeconds) {
    LoadModel();
    LoopbackServer server;
    // The unknown key "extra" is ignored, so credential files may carry more than the two values
    // needed.
    server.Serve("/creds.json", R"({"accessKeyId": "AK", "secretAccessKey": "SK", "extra": 1})");
    WriteSettings(server.Url("/creds.json"));
    MakeConsole()->Init();
    ASSERT_TRUE(SetupEnds());
    EXPECT_EQ(console->storage(), ConfigModelConsole::Storage::Ready);
    EXPECT_TRUE(console->importObject);
    EXPECT_TRUE(console->uploadObject);
    // The field is filled with a proposed name of up to six digits, of a form that the
    // variant-name rule accepts, so an upload works without typing one.
    EXPECT_TRUE(std::regex_match(console->variantInputField.text, std::regex("variant_[0-9]{1,6}_config_model")));
    GameObject::Destroy(console->gameObject());
    Frames(1);

    // The request is taken but not answered until Release, so only the time limit can end the
    // wait.
    server.Hold("/silent.json", "{}");
    WriteSettings(server.Url("/silent.json"));
    MakeConsole();
    const double start = engine::Time::time();
    console->Init();
    ASSERT_TRUE(SetupEnds());
    EXPECT_EQ(console->storage(), ConfigModelConsole::Storage::Failed);
    // Measured in engine time, which moves in whole frames; the half second leaves room for the
    // frames around the limit.
    EXPECT_NEAR(engine::Time::time() - start, ConfigModelConsole::CREDENTIAL_TIMEOUT_SECONDS, 0.5);
    // Lets the held request go before the server is destroyed at the end of the test.
    server.Release("/silent.json");
}

TEST_F(ConfigModelConsoleTest, ASetupCutOffByASceneChangeRunsAgainAtTheNextInitialisation) {
    LoadModel();
    LoopbackServer server;
    // Holding the answer keeps the set-up in progress until the object that runs its routine is
    // destroyed.
    server.Hold("/creds.json", R"({"accessKeyId": "AK", "secretAccessKey": "SK"})");
    WriteSettings(server.Url("/creds.json"));
    MakeConsole()->Init();
    Frames(3);
    EXPECT_EQ(console->storageSetups(), 1);
    // The routine host goes with its scene, the request still unanswered.
    GameObject::Destroy(Quobix::Coroutines::CoroutineManager::Instance()->gameObject());
    Frames(2);
    // The answer now comes too late: the routine waiting for it is gone, so the state stays None
    // and neither Ready nor Failed.
    server.Release("/creds.json");
    Frames(5);
    EXPECT_EQ(console->storage(), ConfigModelConsole::Storage::None);
    console->Init();
    // A set-up that was started but never ended is started again. That differs from missing
    // settings, where none was ever started and none follows.
    EXPECT_EQ(console->storageSetups(), 2);
    ASSERT_TRUE(SetupEnds());
    EXPECT_EQ(console->storage(), ConfigModelConsole::Storage::Ready);
    // Done once: later initialisations leave the client alone.
    console->Init();
    // Still two: Ready is an end state, so the third Init starts nothing.
    EXPECT_EQ(console->storageSetups(), 2);
}

TEST_F(ConfigModelConsoleTest, OnlyVariantNamesOfThePatternAreUploaded) {
    // A name has at most 100 characters, so 100 pass and 101 do not. Dots and hyphens are allowed
    // inside but not at the front, and slashes, spaces, question marks and letters outside ASCII
    // are refused anywhere. The name with a line break at its end is there because some patterns
    // let their end mark match before one.
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"variant_12_config_model", true}, {"A", true},          {"_x.y-z", true},  {std::string(100, 'a'), true},
        {std::string(101, 'a'), false},    {"", false},          {".hidden", false}, {"-x", false},
        {"a/b", false},                    {"../up", false},     {"a b", false},    {"a?x=1", false},
        {"naïve", false},                  {"a\n", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ConfigModelConsole::IsValidVariantName(c.name), c.valid) << c.name;

    LoadModel();
    LoopbackServer server;
    server.Serve("/creds.json", R"({"accessKeyId": "AK", "secretAccessKey": "SK"})");
    // The same server plays the storage, so an upload would show up in its count of requests.
    WriteSettings(server.Url("/creds.json"), server.Base());
    MakeConsole()->Init();
    ASSERT_TRUE(SetupEnds());
    ASSERT_EQ(console->storage(), ConfigModelConsole::Storage::Ready);
    // Requests made by the set-up itself should be over before the count is taken.
    Frames(5);
    const int before = server.TotalRequests();
    LogCapture log;
    console->variantInputField.text = "../config_model_1";
    console->OnUploadButtonClick();
    // Gives a request sent in spite of the refusal the time to reach the server.
    Frames(5);
    EXPECT_TRUE(log.Contains("[ConfigModelConsole.OnUploadButtonClick] the variant name does not match", engine::LogLevel::Error));
    EXPECT_EQ(server.TotalRequests(), before) << "nothing is sent";
    // A refused upload still leaves an entry, whose error says why it did not happen.
    ASSERT_EQ(console->uploads().size(), 1u);
    EXPECT_FALSE(console->uploads()[0].error.empty());
    // The name is checked before the model is written out, so no temporary file is left behind.
    EXPECT_FALSE(engine::Files::Exists(dir + "/" + ConfigModelConsole::TEMP_FILE_NAME));
}

TEST(CredentialAddress, OnlyHttpsOrLoopbackHttp) {
    // The scheme is compared without regard to case, and the host as a whole. A loopback name
    // before an "@" is only a user name and the real host comes after it; a loopback number at the
    // front of a longer name is a different host. An address in a private network is still another
    // machine, and https with no host leads nowhere.
    struct Case {
        const char* location;
        bool allowed;
    } cases[] = {
        {"https://keys.example.com/c.json", true}, {"HTTPS://keys.example.com/c.json", true},
        {"http://127.0.0.1:8080/c.json", true},    {"http://localhost/c", true},
        {"http://[::1]:9/c", true},                {"http://example.com/c", false},
        {"http://127.0.0.1.nip.io/c", false},      {"http://localhost@evil.com/c", false},
        {"http://10.0.0.1/c", false},              {"file:///etc/passwd", false},
        {"https://", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ConfigModelConsole::IsAllowedCredentialAddress(c.location), c.allowed) << c.location;
}
