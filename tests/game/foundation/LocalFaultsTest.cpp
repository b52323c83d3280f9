// Readers of local and downloaded data under faults: LZF streams that expand without
// end, binary preferences on a full disk, tuning values outside any sense.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/FrameLoop.h"
#include "engine/storage/Files.h"
#include "game/foundation/BinaryPrefs.h"
#include "game/foundation/CompressionUtils.h"
#include "game/foundation/TuningRecords.h"
#include "tests/game/foundation/FoundationFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using QuobixPackages::Tech::BinaryPrefs::BinaryPrefs;
using Quobix::Util::CompressionUtils;

// Gives three readers input they cannot use and checks that they refuse it or fall back, with a
// log line to show for it. The decompressor gets a stream built to cross its size cap, then the
// same stream cut to stay below it. The preferences test forks, so that the file size limit holds
// for the child alone, and the parent then compares the file with the bytes it read before. The
// tuning test applies JSON items to records and compares them with records left at their defaults.
TEST(LocalFaults, AnLzfStreamExpandingBeyondTheCapIsRefused) {
    // One literal, then back-references of 264 bytes each: 3 bytes of stream apiece.
    std::vector<uint8_t> bomb = {0x00, 'a'};
    // The division rounds down, so two more references are sure to cross the cap. With a cap of
    // 1000 it would be 3 + 2 = 5 references, which expand to 1 + 5 * 264 = 1321 bytes.
    const size_t refs = CompressionUtils::MAX_EXPANDED_SIZE / 264 + 2;
    // In LZF the top three bits of 0xE0 give a length of 7, 0xFF adds 255 and the format adds 2,
    // which makes 264. The zero offset means distance 1, so the last byte is repeated.
    for (size_t i = 0; i < refs; ++i) bomb.insert(bomb.end(), {0xE0, 0xFF, 0x00});
    LogCapture log;
    EXPECT_FALSE(CompressionUtils::Uncompress(bomb).has_value());
    EXPECT_TRUE(log.Contains("beyond the size limit", LogLevel::Error));
    // The same stream just under the cap expands.
    bomb.resize(2 + 3 * (refs - 4));
    auto text = CompressionUtils::Uncompress(bomb);
    ASSERT_TRUE(text.has_value());
    // The cut falls between two references. Four fewer than above leaves the text at least 527
    // bytes under the cap.
    EXPECT_EQ(text->size(), 1 + 264 * (refs - 4));
}

class BinaryPrefsFaults : public FoundationTest {};

TEST_F(BinaryPrefsFaults, AFullDiskKeepsTheOldFileWholeAndSaysSoOnce) {
    BinaryPrefs::SetString("save", "old");
    // Saved before the fork, so the old value is on disk as the state that must survive.
    BinaryPrefs::ForceSave();
    const auto before = *engine::Files::ReadBytes(PathOf("save.quobixsave"));
    pid_t pid = ::fork();
    if (pid == 0) {
        // Files may not grow past 1 KB: a write of more fails part-way, as on a full disk.
        ::signal(SIGXFSZ, SIG_IGN);
        // Past this limit a write returns an error, because SIGXFSZ is ignored; its default action
        // would kill the child.
        struct rlimit lim{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        LogCapture log;
        BinaryPrefs::SetString("save", std::string(8192, 'n'));
        // 60 frames of 1/30 s are two seconds of engine time, in which just one error may be
        // logged.
        for (int i = 0; i < 60; ++i) engine::FrameLoop::RunFrame(1.0 / 30);
        ::_exit(log.Count(LogLevel::Error) == 1 ? 0 : 1);
    }
    // The child can report only through its exit code, 0 for exactly one error. It leaves with
    // _exit, which skips the exit handlers it inherited from the test process.
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "one error for a minute of failed saves";
    EXPECT_EQ(*engine::Files::ReadBytes(PathOf("save.quobixsave")), before) << "never a torn file";
    // Drops the values held in memory, so the next read has to come from the file.
    BinaryPrefs::Unload();
    EXPECT_EQ(BinaryPrefs::GetString("save", ""), "old");
    // A failed save must not leave its temporary file behind either.
    for (const auto& name : engine::Files::List(dir)) EXPECT_FALSE(engine::Files::IsTemporaryName(name)) << name;
}

// Applies an item the way a remote one is applied, under the record's own type name.
template <class T>
T Apply(const nlohmann::json& item) {
    return kit::ApplyRemoteItem<T>(&item, T::TypeName);
}

TEST(TuningRanges, NumbersOutsideTheirRangeAreLoggedAndKeepTheDefault) {
    struct Case {
        const char* item;
        const char* field;
    } cases[] = {
        {R"({"BadGameMaxPercent": 2147483647})", "BadGameMaxPercent"},
        {R"({"DeathMinPercent": -1})", "DeathMinPercent"},
        {R"({"BadGamePositionTrigger": 4294967296})", "BadGamePositionTrigger"},
        {R"({"FirstGameMaxPercent": 1e30})", "FirstGameMaxPercent"},
    };
    // The values fail in different ways: 2147483647 fits an int but not the field's range,
    // 4294967296 is 2^32 and would become 0 if cut to 32 bits, and 1e30 is beyond any integer
    // type.
    for (const Case& c : cases) {
        LogCapture log;
        auto r = Apply<StartBiggerGameOver>(nlohmann::json(nlohmann::json::parse(c.item)));
        nlohmann::json back = kit::ToRemoteItem(r);
        // Compared as JSON, so one loop can look up each field by its name.
        EXPECT_EQ(back[c.field], kit::ToRemoteItem(StartBiggerGameOver{})[c.field]) << c.item;
        EXPECT_TRUE(log.Contains(c.field, LogLevel::Warning)) << c.item;
    }
    LogCapture log;
    // The largest float is about 3.4e38, so 1e39 cannot be held. The refusal is per field: the
    // valid 2.0 beside it is still taken.
    auto g = Apply<GeneralConfig>(nlohmann::json({{"StartSpeedModifier", 1e39}, {"EndSpeedModifier", 2.0}}));
    EXPECT_EQ(g.StartSpeedModifier, 1.0f) << "beyond a float";
    EXPECT_EQ(g.EndSpeedModifier, 2.0f) << "in range";
    auto b = Apply<BlackVorlConfig>(nlohmann::json({{"FrenzyModeTime", 5e6}}));
    EXPECT_EQ(b.FrenzyModeTime, 6.f) << "the default range holds where a record lists none";
    CatchUpConfig c;
    c.Mutlipliers = "1e30,2,-3,x";
    c.SetMultiplier();
    // Each unusable piece becomes 1 and keeps its place, so the multipliers after it do not move
    // up.
    EXPECT_EQ(c.RealMultipliers(), (std::vector<float>{1, 2, 1, 1}));
}
