/*
 * Checks the saved-value format byte by byte, then the preference store built on it. The Nrbf
 * tests turn boxed values into bytes and back and feed the reader damaged input, while the
 * BinaryPrefs tests follow values between memory and disk. Typed setters fill a map in memory; the
 * end of a frame or a loss of focus writes changed keys to one .quobixsave file per key, and
 * losing focus also drops the map. Since the next read loads the files again, tests use focus loss
 * or Unload to prove that a value came from disk.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "engine/storage/Files.h"
#include "game/foundation/BinaryPrefs.h"
#include "tests/game/foundation/FoundationFixture.h"

using namespace QuobixPackages::Tech::BinaryPrefs;
using engine::LogCapture;
using engine::LogLevel;
using Bytes = std::vector<uint8_t>;

namespace {

// These 17 bytes open every stream built here, so offsets into a stream start counting from 17.
Bytes Header() { return {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0}; }
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
// Writes the length as a single byte, which fits the format only up to 127 bytes; longer strings
// need the multi-byte length tested further down.
Bytes Str(const std::string& s) {
    Bytes b(s.size() + 1);
    b[0] = static_cast<uint8_t>(s.size());
    std::copy(s.begin(), s.end(), b.begin() + 1);
    return b;
}
// Wraps raw value bytes as a class record with the single member m_value. The type name and the
// code are separate arguments so that a test can make them disagree.
Bytes Boxed(const std::string& type, uint8_t code, Bytes value) {
    return Cat({Header(), {0x04, 1, 0, 0, 0}, Str(type), {1, 0, 0, 0}, Str("m_value"), {0x00, code}, value, {0x0B}});
}

// The counters of a rate-limited offer, as the extra-time limiter stores them.
struct Counters {
    NrbfDateTime lastDate;
    int lastSession = -1;
    int lastLevel = -1;
    // An unset map is stored as an empty member and not left out, so the record has the same ten
    // members either way.
    std::optional<std::string> lastMap;
    NrbfDateTime previousDay;
    int triggersPerDay = -1, previousSession = -1, triggersPerSession = -1, previousGame = -1, triggersPerGame = -1;

    NrbfObject ToNrbf() const {
        NrbfObject o{"TriggerData", Nrbf::GAME_LIBRARY, {}};
        o.members = {{"lastDate", lastDate},
                     {"lastSession", lastSession},
                     {"lastLevel", lastLevel},
                     {"lastMap", lastMap ? NrbfMember{*lastMap} : NrbfMember{}},
                     {"previousDay", previousDay},
                     {"triggersPerDay", triggersPerDay},
                     {"previousSession", previousSession},
                     {"triggersPerSession", triggersPerSession},
                     {"previousGame", previousGame},
                     {"triggersPerGame", triggersPerGame}};
        return o;
    }
    // Reads back just the four members that the tests look at; the others keep their starting
    // values. The class name is checked first because the lines after it dereference the results
    // of Find and expect TriggerData's member types.
    static std::optional<Counters> FromNrbf(const NrbfObject& o) {
        if (o.className != "TriggerData") return std::nullopt;
        Counters c;
        c.lastDate = std::get<NrbfDateTime>(*o.Find("lastDate"));
        c.lastSession = std::get<int32_t>(*o.Find("lastSession"));
        if (auto* s = std::get_if<std::string>(o.Find("lastMap"))) c.lastMap = *s;
        c.triggersPerGame = std::get<int32_t>(*o.Find("triggersPerGame"));
        return c;
    }
};
// Has neither ToNrbf nor FromNrbf. Passing it to SetClass still compiles, and the refusal comes at
// run time as a logged error.
struct NotSerializable {
    int x = 0;
};

}  // namespace

class BinaryPrefsTest : public FoundationTest {};

TEST(NrbfGolden, PrimitivesAndStringsMatchTheDotNetLayout) {
    struct Case {
        const char* what;
        BoxedValue value;
        Bytes expected;
    };
    // Numbers are stored low byte first: 12.5 is 0x4029000000000000 as a double, so its bytes end
    // in 0x29, 0x40. The string has five characters but a length of 6, because the length counts
    // UTF-8 bytes and the accented letter takes two.
    const Case cases[] = {
        {"int", BoxedValue{int32_t{5}}, Boxed("System.Int32", 8, {5, 0, 0, 0})},
        {"double", BoxedValue{12.5}, Boxed("System.Double", 6, {0, 0, 0, 0, 0, 0, 0x29, 0x40})},
        {"bool", BoxedValue{true}, Boxed("System.Boolean", 1, {1})},
        {"float", BoxedValue{1.5f}, Boxed("System.Single", 11, {0, 0, 0xC0, 0x3F})},
        {"string", BoxedValue{std::string("h\xC3\xA9llo")},
         Cat({Header(), {0x06, 1, 0, 0, 0, 6, 'h', 0xC3, 0xA9, 'l', 'l', 'o', 0x0B}})},
    };
    for (auto& c : cases) {
        Bytes out;
        std::string error;
        ASSERT_TRUE(Nrbf::Serialize(c.value, out, error)) << c.what << ": " << error;
        EXPECT_EQ(out, c.expected) << c.what;
        // Reads the literal bytes and not the writer's output, so a mistake shared by writer and
        // reader cannot cancel itself out.
        auto back = Nrbf::Deserialize(c.expected, error);
        ASSERT_TRUE(back) << c.what << ": " << error;
        EXPECT_EQ(*back, c.value) << c.what;
    }
}

TEST(NrbfGolden, LongStringsUseSevenBitLengths) {
    std::string text(300, 'x');
    Bytes out;
    std::string error;
    // The length starts at index 22: 17 bytes of header, then one byte of record tag and four of
    // id.
    ASSERT_TRUE(Nrbf::Serialize(BoxedValue{text}, out, error));
    // 300 = 0b10_0101100: 0xAC then 0x02.
    EXPECT_EQ(out[22], 0xAC);
    EXPECT_EQ(out[23], 0x02);
    auto back = Nrbf::Deserialize(out, error);
    ASSERT_TRUE(back);
    EXPECT_EQ(std::get<std::string>(*back), text);
}

TEST(NrbfReader, RefusesEveryShapeItDoesNotWrite) {
    Bytes good = Boxed("System.Int32", 8, {5, 0, 0, 0});
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Cutting three bytes removes the end marker and two of the four value bytes, while cutting
    // one removes just the marker. The string case claims 0x7F, or 127, bytes when two are left.
    std::vector<Case> cases = {
        {"empty", {}},
        {"header only", Header()},
        {"truncated value", Bytes(good.begin(), good.end() - 3)},
        {"no end marker", Bytes(good.begin(), good.end() - 1)},
        {"data after the end", Cat({good, {0x00}})},
        {"other boxed type", Boxed("System.Int64", 9, {5, 0, 0, 0, 0, 0, 0, 0})},
        {"type and code disagree", Boxed("System.Int32", 6, {0, 0, 0, 0, 0, 0, 0x29, 0x40})},
        {"bool not 0 or 1", Boxed("System.Boolean", 1, {7})},
        {"string length past the end", Cat({Header(), {0x06, 1, 0, 0, 0, 0x7F, 'a', 0x0B}})},
        {"foreign class",
         Cat({Header(), {0x0C, 2, 0, 0, 0}, Str(Nrbf::GAME_LIBRARY), {0x05, 1, 0, 0, 0}, Str("SkinShop"), {1, 0, 0, 0},
              Str("price"), {0x00, 8}, {2, 0, 0, 0}, {100, 0, 0, 0}, {0x0B}})},
        {"array record", Cat({Header(), {0x0F, 1, 0, 0, 0, 1, 0, 0, 0, 8, 5, 0, 0, 0, 0x0B}})},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Nrbf::Deserialize(c.bytes, error)) << c.what;
        // A refusal must also give a reason, since the store puts that text in its log.
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

TEST_F(BinaryPrefsTest, MemoryFirstThenFileOnFocusLoss) {
    BinaryPrefs::SetDouble("mass_collected_player", 12.5);
    EXPECT_DOUBLE_EQ(BinaryPrefs::GetDouble("mass_collected_player", 0), 12.5);
    EXPECT_TRUE(BinaryPrefs::HasKey("mass_collected_player", false));
    // With true, HasKey asks about the file and not the map, and nothing has been written yet.
    EXPECT_FALSE(BinaryPrefs::HasKey("mass_collected_player", true));

    engine::Application::NotifyFocus(false);
    ASSERT_TRUE(engine::Files::Exists(PathOf("mass_collected_player.quobixsave")));
    // Losing focus writes the values and then lets go of the map, so the GetDouble below has to
    // load the file again.
    EXPECT_FALSE(BinaryPrefs::IsLoaded());
    auto bytes = engine::Files::ReadBytes(PathOf("mass_collected_player.quobixsave"));
    EXPECT_EQ(*bytes, Boxed("System.Double", 6, {0, 0, 0, 0, 0, 0, 0x29, 0x40}));
    EXPECT_DOUBLE_EQ(BinaryPrefs::GetDouble("mass_collected_player", 0), 12.5);
    EXPECT_TRUE(BinaryPrefs::IsLoaded());
}

TEST_F(BinaryPrefsTest, ChangedKeysReachTheirFilesAtTheEndOfTheFrame) {
    BinaryPrefs::SetInt("CONFIGS_LOADED", 2);
    BinaryPrefs::SetString("name", "vorl");
    // One frame is enough to write the changed keys; no focus loss is needed.
    Frames(1);
    EXPECT_TRUE(BinaryPrefs::HasKey("CONFIGS_LOADED", true));
    EXPECT_TRUE(BinaryPrefs::HasKey("name", true));
    // A process that dies now still finds them.
    BinaryPrefs::Unload();
    // The fallbacks differ from the stored values, so a match can only come from the files.
    EXPECT_EQ(BinaryPrefs::GetInt("CONFIGS_LOADED", -1), 2);
    EXPECT_EQ(BinaryPrefs::GetString("name", ""), "vorl");
}

TEST_F(BinaryPrefsTest, TypeMismatchLogsAndGivesTheDefault) {
    BinaryPrefs::SetDouble("mass_collected_player", 3.0);
    LogCapture log;
    EXPECT_EQ(BinaryPrefs::GetInt("mass_collected_player", 7), 7);
    EXPECT_TRUE(log.Contains("The type saved on this key doesn't match.", LogLevel::Error));
    // A missing key gives the caller's default as well, just like a key of another type.
    EXPECT_EQ(BinaryPrefs::GetInt("absent", 9), 9);
}

TEST_F(BinaryPrefsTest, FocusLossWithNothingSetWritesNoFile) {
    // Asking for a key first means that the store has been used, though nothing was set, when
    // focus is lost.
    EXPECT_FALSE(BinaryPrefs::HasKey("anything"));
    engine::Application::NotifyFocus(false);
    for (auto& name : engine::Files::List(dir)) EXPECT_EQ(name.find(".quobixsave"), std::string::npos) << name;
}

TEST_F(BinaryPrefsTest, UnreadableFilesAreLeftOutAndLogged) {
    Bytes good = Boxed("System.Int32", 8, {5, 0, 0, 0});
    // Twenty bytes are the whole 17-byte header and three bytes of the next record.
    engine::Files::WriteBytes(PathOf("truncated.quobixsave"), Bytes(good.begin(), good.begin() + 20));
    // Uses the class name TriggerData but under a library other than GAME_LIBRARY, so the name
    // alone must not be enough to accept it.
    engine::Files::WriteBytes(
        PathOf("foreign.quobixsave"),
        Cat({Header(), {0x0C, 2, 0, 0, 0}, Str("mscorlib"), {0x05, 1, 0, 0, 0}, Str("TriggerData"), {1, 0, 0, 0},
             Str("lastSession"), {0x00, 8}, {2, 0, 0, 0}, {1, 0, 0, 0}, {0x0B}}));
    engine::Files::WriteBytes(PathOf("good.quobixsave"), good);
    LogCapture log;
    // The first read loads the whole folder, and the two bad files must not keep the good one from
    // being read.
    EXPECT_EQ(BinaryPrefs::GetInt("good", 0), 5);
    EXPECT_FALSE(BinaryPrefs::HasKey("truncated"));
    EXPECT_FALSE(BinaryPrefs::HasKey("foreign"));
    EXPECT_EQ(BinaryPrefs::GetInt("truncated", -1), -1);
    // One error for each bad file. The lookups above come before this count, so asking for a key
    // that was left out adds no error of its own.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("Failed to deserialize. Reason : ", LogLevel::Error));
}

TEST_F(BinaryPrefsTest, OfferCountersRoundTripAsTheirClass) {
    Counters c;
    c.lastDate = NrbfDateTime{637000000000000000LL};
    c.lastSession = 4;
    c.triggersPerGame = 1;
    BinaryPrefs::SetClass("ExtraTimeTriggerConfig", c);
    engine::Application::NotifyFocus(false);
    // The focus loss dropped the map, so this object is rebuilt from its file through FromNrbf.
    auto back = BinaryPrefs::GetClass("ExtraTimeTriggerConfig", Counters{});
    EXPECT_EQ(back.lastDate, c.lastDate);
    EXPECT_EQ(back.lastSession, 4);
    EXPECT_EQ(back.triggersPerGame, 1);
    EXPECT_FALSE(back.lastMap);

    c.lastMap = "City";
    BinaryPrefs::SetClass("ExtraTimeTriggerConfig", c);
    engine::Application::NotifyFocus(false);
    EXPECT_EQ(BinaryPrefs::GetClass("ExtraTimeTriggerConfig", Counters{}).lastMap, "City");

    LogCapture log;
    BinaryPrefs::SetInt("number", 1);
    // The stored value is an int, so the caller's Counters come back unchanged, with lastSession
    // still at -1.
    EXPECT_EQ(BinaryPrefs::GetClass("number", Counters{}).lastSession, -1);
    EXPECT_TRUE(log.Contains("The type saved on this key doesn't match.", LogLevel::Error));
}

TEST_F(BinaryPrefsTest, NonSerializableClassIsRefused) {
    LogCapture log;
    BinaryPrefs::SetClass("thing", NotSerializable{});
    EXPECT_TRUE(log.Contains("You're class must be serializable to be saved", LogLevel::Error));
    EXPECT_FALSE(BinaryPrefs::HasKey("thing"));
}

TEST_F(BinaryPrefsTest, DeleteKeyAndDeleteAll) {
    BinaryPrefs::SetInt("a", 1);
    BinaryPrefs::SetInt("b", 2);
    engine::Files::WriteText(PathOf("other.txt"), "keep");
    // Puts both keys on disk, so the deletions below have to clear the files and not just the map.
    Frames(1);
    BinaryPrefs::DeleteKey("a");
    EXPECT_FALSE(BinaryPrefs::HasKey("a"));
    EXPECT_FALSE(BinaryPrefs::HasKey("a", true));
    LogCapture log;
    BinaryPrefs::DeleteAll();
    EXPECT_TRUE(log.Contains("Binary Prefs deleted"));
    EXPECT_FALSE(BinaryPrefs::HasKey("b", true));
    // DeleteAll removes the store's own files and must leave other files in the folder alone.
    EXPECT_TRUE(engine::Files::Exists(PathOf("other.txt")));
}

TEST_F(BinaryPrefsTest, KeysThatWouldLeaveTheFolderAreRefused) {
    LogCapture log;
    BinaryPrefs::SetInt("../escape", 1);
    BinaryPrefs::SetInt("", 1);
    Frames(1);
    EXPECT_FALSE(BinaryPrefs::HasKey("../escape"));
    // Joined to the data folder, "../escape" would end up one level up, so that is where the check
    // looks.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dir).parent_path() / "escape.quobixsave"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

TEST_F(BinaryPrefsTest, KeyAndPathConversions) {
    EXPECT_EQ(BinaryUtility::GetFilePathFromKey("CONFIGS_LOADED"), dir + "/CONFIGS_LOADED.quobixsave");
    EXPECT_EQ(BinaryUtility::GetKeyFromPath(dir + "/CONFIGS_LOADED.quobixsave"), "CONFIGS_LOADED");
    LogCapture log;
    // Asking for a missing file directly logs an error, whereas GetInt on a missing key quietly
    // gives its default.
    EXPECT_FALSE(BinaryUtility::BinaryProcessGet("missing"));
    EXPECT_TRUE(log.Contains("You're trying to load data from a not exiting file", LogLevel::Error));
}

TEST_F(BinaryPrefsTest, SetObjectWritesAtOnceWithoutTheMap) {
    BinaryPrefs::SetObject("direct", BoxedValue{int32_t{3}});
    // No frame has run since the call, so the file must have been written inside SetObject itself.
    EXPECT_TRUE(BinaryPrefs::HasKey("direct", true));
    EXPECT_FALSE(BinaryPrefs::IsLoaded());
    auto v = BinaryPrefs::GetObject("direct");
    ASSERT_TRUE(v);
    EXPECT_EQ(std::get<int32_t>(*v), 3);
}
