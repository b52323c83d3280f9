// The preferences store and the file helpers under faults: foreign files, a store
// locked by another process, a full disk, rows the game did not write, batches cut by
// a kill, stale temporary files, oversized reads and a second process on the folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"
#include "engine/storage/FolderLock.h"
#include "engine/storage/PlayerPrefs.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Gives each test a fresh folder and the means to cause a fault from another process, because
// locks, kills and file size limits belong to a process and must not hit the test runner.
class StoreFaults : public ::testing::Test {
protected:
    std::string dir, db;
    void SetUp() override {
        Log::SetConsole(false);
        dir = (fs::temp_directory_path() / ("vorl-faults-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        db = dir + "/playerprefs.sqlite";
    }
    void TearDown() override {
        PlayerPrefs::Close();
        Files::FailWritesForTest(0);
        fs::remove_all(dir);
        Log::SetConsole(true);
    }
    // A store holding xp = 77 and name = "Hole".
    void SeedStore() {
        // The store is closed again at the end, so the file is complete and no open database
        // connection is carried into a forked child.
        PlayerPrefs::Open(dir);
        PlayerPrefs::SetInt("xp", 77);
        PlayerPrefs::SetString("name", "Hole");
        PlayerPrefs::Save();
        PlayerPrefs::Close();
    }
    // Runs `child` in a forked process; its exit code.
    template <class F>
    int InChild(F child) {
        // The child reports through its exit code, since a failed expectation inside it would not
        // reach the parent's results. Leaving by _exit also skips the destructors of objects
        // copied from the parent, so its TearDown is not run twice.
        pid_t pid = ::fork();
        if (pid == 0) {
            Log::SetConsole(false);
            ::_exit(child());
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A death by signal is mapped above the codes used here: SIGKILL is 9, so it gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
};

// A process holding the store with `sql` until its pipe is closed.
struct Holder {
    pid_t pid = -1;
    // The parent holds the write end; closing it is the sign for the child to exit.
    int release[2] = {-1, -1};
    Holder(const std::string& path, const char* sql) {
        // The child answers on this pipe after the SQL has run, so the constructor returns with
        // the lock already held and the test needs no sleep.
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release), 0);
        pid = ::fork();
        if (pid == 0) {
            // Opened after the fork, so the connection and its lock belong to the child alone.
            sqlite3* h = nullptr;
            sqlite3_open(path.c_str(), &h);
            char ok = sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            ::close(release[1]);
            // Blocks until the pipe reports its end. That takes every write end being closed,
            // which is why the child first closes its own copy.
            char c;
            (void)!::read(release[0], &c, 1);
            ::_exit(0);
        }
        char ok = 0;
        // Waits for the child's answer; 'n' means the SQL failed and the store is not held as the
        // test needs.
        EXPECT_EQ(::read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, 'y') << sql;
        ::close(ready[0]);
        ::close(ready[1]);
    }
    // The pipe is closed before waiting: the other way round, parent and child would wait for each
    // other forever. The lock goes when the child's process ends.
    ~Holder() {
        ::close(release[1]);
        ::waitpid(pid, nullptr, 0);
        ::close(release[0]);
    }
};

}  // namespace

TEST_F(StoreFaults, OnlyAFileThatIsNotADatabaseIsMovedAsideAndNeverOverAnEarlierOne) {
    // The first name for a set-aside file is already taken, so the new one must move on to
    // .corrupt1 and leave this copy as it is.
    Files::WriteText(db + ".corrupt", "an earlier copy");
    Files::WriteText(db, std::string(4096, 'x'));
    LogCapture log;
    PlayerPrefs::Open(dir);
    EXPECT_TRUE(log.Contains("kept as " + db + ".corrupt1", LogLevel::Error));
    EXPECT_EQ(*Files::ReadText(db + ".corrupt"), "an earlier copy");
    EXPECT_EQ(*Files::ReadText(db + ".corrupt1"), std::string(4096, 'x'));
    // After moving the bad file away the store works normally, with a new file.
    EXPECT_EQ(PlayerPrefs::mode(), PlayerPrefs::Mode::ReadWrite);
}

TEST_F(StoreFaults, ALockedStoreIsRetriedThenUsedWithoutWritingAndKeepsItsFile) {
    SeedStore();
    const auto before = *Files::ReadBytes(db);
    struct Case {
        const char* sql;
        PlayerPrefs::Mode mode;
        // The default of 0 stands for a store that could not be read at all.
        int xp;  // what the run sees
    } cases[] = {
        // A writer elsewhere: the values are read, nothing is written.
        {"BEGIN IMMEDIATE; INSERT OR REPLACE INTO prefs VALUES ('other', 0, 1, NULL, NULL);", PlayerPrefs::Mode::ReadOnly, 77},
        // An exclusive holder: not even readable; memory only.
        {"PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; SELECT * FROM prefs;", PlayerPrefs::Mode::Memory, 0},
    };
    for (const Case& c : cases) {
        {
            // Lives in an inner block, so the lock is gone before the store is opened again below.
            Holder holder(db, c.sql);
            LogCapture log;
            PlayerPrefs::Open(dir);
            EXPECT_EQ(PlayerPrefs::mode(), c.mode) << c.sql;
            EXPECT_EQ(PlayerPrefs::GetInt("xp"), c.xp) << c.sql;
            EXPECT_TRUE(log.Contains("locked", LogLevel::Error)) << c.sql;
            // Changes a value that cannot be stored, then gives the store two seconds of frames in
            // which it might write or complain again.
            PlayerPrefs::SetInt("xp", 1);
            for (int i = 0; i < 60; ++i) FrameLoop::RunFrame(1.0 / 30);
            PlayerPrefs::Close();
            // Counts opening, all the frames and closing together, so a message repeated per
            // attempt would fail here.
            EXPECT_EQ(log.Count(LogLevel::Error), 1) << "one clear error, " << c.sql;
            EXPECT_FALSE(Files::Exists(db + ".corrupt")) << c.sql;
        }
        // With the holder gone the file is read afresh: the 1 set above was not written, and the
        // holder's own uncommitted row did no harm.
        PlayerPrefs::Open(dir);
        EXPECT_EQ(PlayerPrefs::GetInt("xp"), 77) << "the stored progress stays, " << c.sql;
        EXPECT_EQ(PlayerPrefs::GetString("name"), "Hole");
        PlayerPrefs::Close();
    }
    (void)before;
}

TEST_F(StoreFaults, AFullDiskKeepsTheStoredProgressAndSaysSoOnce) {
    SeedStore();
    // The result tells which check failed: 10 for reading the seed, 11 for the log, 12 for the
    // value in memory.
    int code = InChild([&] {
        PlayerPrefs::Open(dir);
        if (PlayerPrefs::GetInt("xp") != 77) return 10;
        // Files may not grow any more: the disk is full for this process.
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit is the database's present size, so any growth fails. With SIGXFSZ ignored,
        // such a write returns an error instead of ending the process.
        struct rlimit lim{static_cast<rlim_t>(fs::file_size(db)), static_cast<rlim_t>(fs::file_size(db))};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        LogCapture log;
        PlayerPrefs::SetString("big", std::string(1 << 20, 'b'));
        PlayerPrefs::SetInt("xp", 78);
        // Three seconds of frames leave room for repeated save attempts, and still just one error
        // may be logged.
        for (int i = 0; i < 90; ++i) FrameLoop::RunFrame(1.0 / 30);
        if (log.Count(LogLevel::Error) != 1 || !log.Contains("cannot save", LogLevel::Error)) return 11;
        if (PlayerPrefs::GetInt("xp") != 78) return 12;  // the run goes on with its values
        return 0;
    });
    EXPECT_EQ(code, 0);
    PlayerPrefs::Open(dir);
    // The small change to xp was pending together with the large string, and neither was stored:
    // the old values remain as a whole.
    EXPECT_EQ(PlayerPrefs::GetInt("xp"), 77);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "Hole");
    EXPECT_FALSE(PlayerPrefs::HasKey("big"));
    EXPECT_FALSE(Files::Exists(db + ".corrupt"));
}

TEST_F(StoreFaults, RowsTheGameDidNotWriteAreSkippedWithALogLine) {
    // Written through SQLite directly, because PlayerPrefs would not produce such rows. The
    // connection is closed before the store opens the same file.
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h,
                           "CREATE TABLE prefs (key TEXT, type INTEGER, ival INTEGER, fval REAL, sval TEXT);"
                           "INSERT INTO prefs VALUES (NULL, 0, 1, NULL, NULL);"
                           "INSERT INTO prefs VALUES ('wide', 0, 8589934592, NULL, NULL);"
                           "INSERT INTO prefs VALUES ('notext', 2, NULL, NULL, NULL);"
                           "INSERT INTO prefs VALUES ('odd', 9, 1, NULL, NULL);"
                           "INSERT INTO prefs VALUES ('noint', 0, NULL, NULL, NULL);"
                           "INSERT INTO prefs VALUES ('good', 0, 5, NULL, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(h);
    LogCapture log;
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("good"), 5);
    // The value of 'wide' is 2^33, beyond a 32-bit int; 'odd' has an unknown type; the other two
    // lack the value their type calls for.
    for (const char* k : {"wide", "notext", "odd", "noint"}) EXPECT_FALSE(PlayerPrefs::HasKey(k)) << k;
    // Four named rows plus the one with a NULL key, which HasKey cannot ask for, make five.
    EXPECT_TRUE(log.Contains("skipped 5 row(s)", LogLevel::Warning));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FALSE(Files::Exists(db + ".corrupt"));
}

TEST_F(StoreFaults, ABatchReachesTheFileWholeOrNotAtAll) {
    SeedStore();
    int code = InChild([&] {
        PlayerPrefs::Open(dir);
        // While this object lives, Save is held back. The kill comes inside its scope, so the
        // destructor that would commit does not run.
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt("xp", 90);
        PlayerPrefs::Save();  // held by the batch
        PlayerPrefs::SetString("best", "CityTimer_40;");
        PlayerPrefs::Save();
        ::kill(::getpid(), SIGKILL);
        return 0;
    });
    EXPECT_EQ(code, 128 + SIGKILL);
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("xp"), 77);
    EXPECT_FALSE(PlayerPrefs::HasKey("best"));
    // Taken after opening, so the difference below counts the batch alone.
    const int before = PlayerPrefs::commitCount();
    {
        PlayerPrefs::Batch batch;
        PlayerPrefs::SetInt("xp", 90);
        PlayerPrefs::Save();
        PlayerPrefs::SetString("best", "CityTimer_40;");
        PlayerPrefs::Save();
    }
    // Two Save calls inside the block become one commit when the batch goes out of scope.
    EXPECT_EQ(PlayerPrefs::commitCount() - before, 1);
    PlayerPrefs::Close();
    PlayerPrefs::Open(dir);
    EXPECT_EQ(PlayerPrefs::GetInt("xp"), 90);
    EXPECT_EQ(PlayerPrefs::GetString("best"), "CityTimer_40;");
}

TEST_F(StoreFaults, AtomicWritesLeaveNoTornFileAndStaleTemporariesAreRemoved) {
    Files::WriteText(dir + "/a.quobixsave", "old");
    int code = InChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // The new text is 4096 bytes and a file may hold 1024, so the write breaks off partway.
        // The child returns 0 if WriteText reported that failure.
        struct rlimit lim{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &lim);
        return Files::WriteText(dir + "/a.quobixsave", std::string(4096, 'n')) ? 1 : 0;
    });
    EXPECT_EQ(code, 0) << "a write the disk cannot hold fails";
    // The old text is still complete, so the unfinished data did not go into the target file
    // itself.
    EXPECT_EQ(*Files::ReadText(dir + "/a.quobixsave"), "old");
    // Among these names just the first has .tmp followed by digits after a file name. The others
    // are near misses that the clean-up must leave alone.
    for (const char* f : {"a.quobixsave.tmp123", "playerprefs.sqlite", "b.tmpx", "tmp42", "c.tmp"}) Files::WriteText(dir + "/" + f, "t");
    ::rename((dir + "/b.tmpx").c_str(), (dir + "/b.tmpx").c_str());
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir), 1);
    EXPECT_EQ(Files::List(dir), (std::vector<std::string>{"a.quobixsave", "b.tmpx", "c.tmp", "playerprefs.sqlite", "tmp42"}));
}

TEST_F(StoreFaults, WholeFileReadsAreCapped) {
    Files::WriteText(dir + "/f", std::string(1000, 'a'));
    EXPECT_TRUE(Files::ReadText(dir + "/f", 1000).has_value());
    LogCapture log;
    // The cap is inclusive: 1000 bytes pass with a limit of 1000 and fail with 999, giving no
    // value rather than a shortened text.
    EXPECT_FALSE(Files::ReadText(dir + "/f", 999).has_value());
    EXPECT_TRUE(log.Contains("larger than 999 bytes", LogLevel::Error));
    // A device never ends: the cap stops it.
    EXPECT_FALSE(Files::ReadBytes("/dev/zero", 1 << 16).has_value());
    EXPECT_FALSE(Files::ReadText(dir).has_value()) << "a folder is not a file";
}

TEST_F(StoreFaults, TheDataFolderLockRefusesASecondHolder) {
    FolderLock first;
    std::string why;
    ASSERT_TRUE(first.Acquire(dir, why)) << why;
    // The second attempt comes from another process, as it would with two running games. The child
    // returns 0 if it was refused with the expected reason.
    int code = InChild([&] {
        FolderLock second;
        std::string e;
        return !second.Acquire(dir, e) && e.find("in use by another vorl process") != std::string::npos ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    first.Release();
    // After Release another process can take the folder, so the lock does not stay until the first
    // holder exits.
    EXPECT_EQ(InChild([&] {
                  FolderLock again;
                  std::string e;
                  return again.Acquire(dir, e) ? 0 : 1;
              }),
              0);
}
