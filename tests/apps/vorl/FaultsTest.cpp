// The real binary under faults: bad flags and files refused or logged without an abort,
// a second game on one data folder, and a crash loop that kills matches at many moments.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/support/TextFiles.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the game
// inherits the test's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

const std::string BINARY = std::string(VORL_BINARY_DIR) + "/apps/vorl";

// The starting values double as the answer when the process could not be spawned: exit code -1,
// which no real exit or signal yields here, and an empty error text.
struct GameResult {
    int exitCode = -1;  // 128 + signal when killed
    std::string err;
};

// Runs the game with `args`; kills it with SIGKILL after `killAfter` seconds when given.
GameResult Start(const std::vector<std::string>& args, const std::string& errFile, double killAfter = -1) {
    // The pointers in argv lead into these strings, so the vector must be complete before they are
    // taken and must outlive the spawn call. The program's own path comes first by convention, and
    // the list has to end in a null pointer.
    std::vector<std::string> all = {BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    // O_TRUNC empties the file at each start, so the text read back afterwards belongs to this run
    // alone, even though a test passes the same path many times.
    posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    GameResult r;
    if (posix_spawn(&pid, BINARY.c_str(), &fa, nullptr, argv.data(), environ) != 0) return r;
    posix_spawn_file_actions_destroy(&fa);
    int status = 0;
    if (killAfter >= 0) {
        // Polls every 5 ms instead of sleeping through the whole time, so a game that ends early
        // is noticed at once. The steady clock keeps the deadline independent of changes to the
        // system time.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(killAfter);
        while (std::chrono::steady_clock::now() < until && ::waitpid(pid, &status, WNOHANG) == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Zero means the game is still running, so it is killed and then reaped. If the loop above
        // already reaped it, this call fails with -1, leaves status as it was, and no signal goes
        // to a process id that may be in use again.
        if (::waitpid(pid, &status, WNOHANG) == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
    } else {
        ::waitpid(pid, &status, 0);
    }
    // A normal exit with 2 gives 2, and a death by SIGKILL, signal 9, gives 137. Callers can thus
    // tell a refusal from a crash by one number.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.err = ReadWhole(errFile);
    return r;
}

class Faults : public ::testing::Test {
protected:
    std::string dir, err;
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side in separate folders.
        // Process ids come round again, which is why an old folder of that name is cleared before
        // use.
        dir = (fs::temp_directory_path() / ("vorl-binfaults-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                  .string();
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The error file lies beside the folder, not in it, so that the data folder holds just
        // what the game wrote. The crash-loop test lists that folder and judges the names it
        // finds.
        err = dir + ".stderr";
    }
    void TearDown() override {
        fs::remove_all(dir);
        fs::remove(err);
    }
    std::string Write(const std::string& name, const std::string& text) {
        // Also placed beside the data folder: kit.json becomes the folder's path followed by
        // "-kit.json".
        std::string p = dir + "-" + name;
        std::ofstream(p) << text;
        return p;
    }
};

// What the store holds: experience ("c") and best scores ("d2", "CityTimer_25;...").
struct Stored {
    long long xp = 0;
    std::map<std::string, double> best;
};
// Opens the store read-only, so looking at it cannot create or change it. A store that is missing
// or cannot be queried yields zero experience and no scores, which the callers' comparisons then
// report as lost progress.
Stored ReadStore(const std::string& dataDir) {
    Stored s;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((dataDir + "/playerprefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it has to be closed as
        // well.
        sqlite3_close(db);
        return s;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, ival, sval FROM prefs WHERE key IN ('c', 'd2')", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            if (key == "c") s.xp = sqlite3_column_int64(st, 1);
            else if (const unsigned char* t = sqlite3_column_text(st, 2)) {
                // Splits at semicolons and then at the first underscore: "CityTimer_25" becomes
                // best["CityTimer"] = 25. A piece without an underscore, such as the empty one
                // between two semicolons, is passed over.
                std::stringstream list(reinterpret_cast<const char*>(t));
                for (std::string piece; std::getline(list, piece, ';');)
                    if (auto u = piece.find('_'); u != std::string::npos) s.best[piece.substr(0, u)] = std::stod(piece.substr(u + 1));
            }
        }
    }
    // The statement goes first, since sqlite3_close refuses while one is open. After a failed
    // prepare it is null, which finalize accepts.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return s;
}

// An error line about the saved data (the store, its files, a value that did not read back).
bool StorageError(const std::string& err) {
    // A tag alone is not enough, as the same words may stand in a harmless line. Every occurrence
    // is looked at, so an information line that comes first does not hide an error line further
    // down.
    for (const char* tag : {"[PlayerPrefs]", "[Files", "Failed to deserialize", "Failed to serialize", "unreadable",
                            ".corrupt", "[BinaryPrefs"})
        for (size_t at = err.find(tag); at != std::string::npos; at = err.find(tag, at + 1)) {
            // Walks back to the line's start: in "ok\nerror: [Files" the newline is at 2, so the
            // line starts at 3. With no newline before the tag, it starts at 0. The seven
            // characters there are then compared with "error: ".
            size_t line = err.rfind('\n', at);
            line = line == std::string::npos ? 0 : line + 1;
            if (err.compare(line, 7, "error: ") == 0) return true;
        }
    return false;
}

}  // namespace

TEST_F(Faults, BadFlagValuesAreRefusedWithTheUsageLine) {
    // Covers values that are not finite, one that overflows a double (1e400), a negative, a finite
    // one that is too large, and numbers with a leading blank or a trailing letter. A lenient
    // parser would accept the last two.
    for (const char* bad : {"nan", "inf", "-inf", "1e400", "-1", "1e9", " 5", "5s"}) {
        GameResult r = Start({"--headless", "--seconds", bad, "--data-dir", dir}, err);
        EXPECT_EQ(r.exitCode, 2) << "--seconds " << bad;
        EXPECT_NE(r.err.find("usage: vorl"), std::string::npos) << bad;
    }
    // 4294967296 is 2 to the power of 32, one more than an unsigned 32-bit seed can hold, and must
    // be refused rather than wrapped to 0. The run below accepts 4294967295, which pins the limit
    // from the other side.
    for (const char* bad : {"1.9", "-1", "4294967296", "1e3", "0x10", "", "99999999999999999999"}) {
        GameResult r = Start({"--headless", "--seconds", "0", "--seed", bad, "--data-dir", dir}, err);
        EXPECT_EQ(r.exitCode, 2) << "--seed " << bad;
        EXPECT_NE(r.err.find("usage: vorl"), std::string::npos) << bad;
    }
    GameResult ok = Start({"--headless", "--seconds", "0.5", "--seed", "4294967295", "--data-dir", dir}, err);
    EXPECT_EQ(ok.exitCode, 0) << ok.err;
    // The folder exists, so the refusal has to come from what it lacks and not from a missing
    // path.
    GameResult content = Start({"--headless", "--seconds", "0", "--content", dir, "--data-dir", dir}, err);
    EXPECT_EQ(content.exitCode, 2);
    EXPECT_NE(content.err.find("is not a content folder"), std::string::npos) << content.err;
}

TEST_F(Faults, BadLocalFilesAreLoggedAndNothingAborts) {
    // An input script is refused at read, naming the line and the field.
    std::string script = Write("script.json", "{\"events\": [\n  {\"at\": 1, \"tap\": \"PlayButton\"},\n"
                                              "  {\"at\": 2, \"pointer\": \"down\", \"x\": \"left\"}\n]}");
    GameResult r = Start({"--headless", "--seconds", "1", "--input", script, "--data-dir", dir}, err);
    // A bad script ends the run with 2, like a bad flag, whereas the bad kits below are logged and
    // the game still ends with 0.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("line 3, field \"x\""), std::string::npos) << r.err;
    // A kit settings "file" that never ends is refused by its size cap.
    GameResult k = Start({"--headless", "--seconds", "1", "--kit", "/dev/zero", "--data-dir", dir}, err);
    EXPECT_EQ(k.exitCode, 0) << k.err;
    EXPECT_NE(k.err.find("larger than"), std::string::npos) << k.err;
    // Tuning values beyond any sense keep their defaults.
    std::string kit = Write("kit.json",
                            R"({"initDelaySeconds": 0.5, "remoteItems": {"CatchUpConfig": {"UseCatchUp": true,
                               "Mutlipliers": "1e30,1e30,1e30,1e30,1e30,1e30,1e30"},
                               "StartBiggerGameOver": {"BadGameMaxPercent": 2147483647},
                               "ScoreConfig": {"Score1": 4294967296}}})");
    // One kit carries three bad values, so the log must name each of them; stopping at the first
    // would fail the checks below. The autopilot plays a timed match for 20 s, which shows that
    // the game stays playable with them.
    GameResult t = Start({"--headless", "--mode", "Timer", "--autopilot", "--seconds", "20", "--seed", "3", "--data-dir", dir,
                   "--kit", kit},
                  err);
    EXPECT_EQ(t.exitCode, 0) << t.err;
    EXPECT_NE(t.err.find("BadGameMaxPercent: 2147483647 is outside 0 .. 100"), std::string::npos) << t.err;
    EXPECT_NE(t.err.find("multiplier 1e30 is outside"), std::string::npos) << t.err;
    EXPECT_NE(t.err.find("Score1"), std::string::npos) << t.err;
}

TEST_F(Faults, ASecondGameOnTheSameDataFolderSaysSoAndExits) {
    // Start would block until the game ends, so the first one is spawned by hand. Its 3600 s keep
    // it running until it is killed below.
    std::vector<std::string> args = {"--headless", "--seconds", "3600", "--data-dir", dir};
    pid_t first = -1;
    std::vector<char*> argv;
    std::vector<std::string> all = {BINARY};
    all.insert(all.end(), args.begin(), args.end());
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&first, BINARY.c_str(), &fa, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&fa);
    // Wait for the first one to hold its store.
    for (int i = 0; i < 400 && !fs::exists(dir + "/playerprefs.sqlite"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    GameResult second = Start({"--headless", "--seconds", "1", "--data-dir", dir}, err);
    ::kill(first, SIGKILL);
    ::waitpid(first, nullptr, 0);
    // The first game is killed and reaped before these checks, so that a failure here cannot leave
    // it running. Exit code 1 sets a folder in use apart from a refused flag, which gives 2.
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_NE(second.err.find("in use by another vorl process"), std::string::npos) << second.err;
}

// Runs match after match on one data folder and kills them partway. After each run the stored
// values may grow or stay, but must not fall below what the previous run left.
TEST_F(Faults, KillingTheGameAtAnyMomentOfAMatchNeverLosesStoredProgress) {
    // 190 s of game time: the match (with its extra time) ends at about 0.85 of the run.
    const std::vector<std::string> match = {"--headless", "--mode", "Timer", "--autopilot", "--seconds", "190",
                                            "--data-dir", dir};
    // A full match first, to learn how long one takes here.
    auto t0 = std::chrono::steady_clock::now();
    std::vector<std::string> first = match;
    first.insert(first.end(), {"--seed", "1"});
    GameResult full = Start(first, err);
    // The kill times are fractions of this measured time, so they hit the same part of a match on
    // a slow machine as on a fast one.
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_EQ(full.exitCode, 0) << full.err;
    Stored last = ReadStore(dir);
    // With nothing stored, the comparisons below would hold trivially and prove nothing.
    ASSERT_GT(last.xp, 0) << "a whole match pays stars";
    // Kills spread over the match and, thicker, around its end.
    std::vector<double> moments;
    // For a full run of 40 s these are 20, 33.6 and 35.2 s: the middle of the match, then shortly
    // before and shortly after its end at about 34 s, when the results are saved.
    for (double f : {0.5, 0.84, 0.88}) moments.push_back(f * wall);
    int seed = 2;
    for (double at : moments) {
        std::vector<std::string> args = match;
        args.insert(args.end(), {"--seed", std::to_string(seed++)});
        // If the game finishes before the given moment, Start returns its normal exit and the
        // checks below hold just the same, so the exit code is not tested.
        GameResult r = Start(args, err, at);
        Stored now = ReadStore(dir);
        EXPECT_GE(now.xp, last.xp) << "killed at " << at << " s";
        // A key that has vanished is created here with 0 and so fails against a positive earlier
        // score. New keys are free to appear.
        for (auto& [key, score] : last.best) EXPECT_GE(now.best[key], score) << key << ", killed at " << at << " s";
        EXPECT_FALSE(StorageError(r.err)) << "killed at " << at << " s:\n" << r.err;
        // Raises the bar to the newest state, so a loss is caught at the kill that caused it.
        last = now;
    }
    // The restart after the last kill is clean: no aside copy, no leftovers, no error.
    GameResult after = Start({"--headless", "--seconds", "1", "--data-dir", dir}, err);
    EXPECT_EQ(after.exitCode, 0);
    EXPECT_FALSE(StorageError(after.err)) << after.err;
    // Looks at the folder after the restart, because files left by the kill itself may still be
    // there until the game has started once more.
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
    EXPECT_GE(ReadStore(dir).xp, last.xp);
}
