/*
 * Checks the preferences store and the file helpers against real files in a temporary folder. A
 * value that is set can be read back from memory, so the tests close and reopen the store to prove
 * it reached the disk. It gets there through Save or at the end of a frame. The store is shared by
 * the whole process and has to be closed before its folder is removed.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"

using namespace engine;
namespace fs = std::filesystem;

class Storage : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        Log::SetConsole(false);
        // Process id and test name together keep simultaneous runs out of each other's folders.
        dir = (fs::temp_directory_path() / ("vorl-prefs-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        // Clears what an earlier run with the same id may have left, so the store starts empty.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        PlayerPrefs::Close();
        fs::remove_all(dir);
        Log::SetConsole(true);
    }
};

TEST_F(Storage, ValuesRoundTripByTypeAcrossReopen) {
    PlayerPrefs::Open(dir);
    PlayerPrefs::SetInt("a", 42);
    PlayerPrefs::SetFloat("b", 2.5f);
    PlayerPrefs::SetString("c", "Vorl \xe2\x98\x85 \xe6\xb4\x9e");
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    PlayerPrefs::Save();
    // From here the values can come only from the file.
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 42);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("b"), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("c"), "Vorl \xe2\x98\x85 \xe6\xb4\x9e");
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    // A key of another type reads as the default.
    EXPECT_EQ(PlayerPrefs::GetInt("c", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("missing", "dflt"), "dflt");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir);
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST_F(Storage, ChangeSurvivesAProcessKilledRightAfterTheFrameThatMadeIt) {
    // The child does the writing, because the process that writes is the one to be killed. SIGKILL
    // lets no destructor or Close run, so what the parent finds was committed by the frame itself.
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        PlayerPrefs::Open(dir);
        PlayerPrefs::SetInt("score", 1234);
        PlayerPrefs::SetString("name", "Hole");
        FrameLoop::RunFrame(1.0 / 30);  // end of frame commits
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Makes sure the child died by the signal; a normal exit would not prove the point.
    ASSERT_TRUE(WIFSIGNALED(status));
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 1234);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Hole");
}

TEST_F(Storage, CorruptFileIsReportedKeptAsideAndReplaced) {
    // Filler text without a database header, so it cannot be opened as a store.
    Files::WriteText(dir + "/playerprefs.sqlite", std::string(4096, 'x'));
    LogCapture log;
    PlayerPrefs::Open(dir);
    EXPECT_TRUE(log.Contains("unreadable", LogLevel::Error));
    EXPECT_TRUE(fs::exists(dir + "/playerprefs.sqlite.corrupt"));
    PlayerPrefs::SetInt("k", 5);
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("k"), 5);
}

TEST_F(Storage, FileHelpersWriteAtomicallyAndRecursiveDeleteStaysInsideItsRoot) {
    std::string f = dir + "/sub/a.txt";
    ASSERT_TRUE(Files::WriteText(f, "one"));
    // The second write replaces the whole content. The listing below also shows that no temporary
    // file stays behind.
    ASSERT_TRUE(Files::WriteText(f, "two"));
    EXPECT_EQ(*Files::ReadText(f), "two");
    EXPECT_EQ(Files::List(dir + "/sub"), (std::vector<std::string>{"a.txt"}));
    EXPECT_FALSE(Files::ReadBytes(dir + "/none").has_value());
    LogCapture log;
    // As text this path begins with the root, but it resolves to the root's parent, so a plain
    // prefix comparison would let it through.
    EXPECT_FALSE(Files::DeleteRecursive(dir + "/sub/../..", dir));
    EXPECT_FALSE(Files::DeleteRecursive(dir, dir)) << "never the root itself";
    EXPECT_TRUE(Files::Exists(f));
    EXPECT_TRUE(Files::DeleteRecursive(dir + "/sub", dir));
    EXPECT_FALSE(Files::Exists(f));
}
