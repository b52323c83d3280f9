// The storage client against s3rver (started by the ctest fixture), with every request's
// signature checked again by botocore, since s3rver does not recompute them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/net/WebRequest.h"
#include "game/tools/S3Manager.h"
#include "tests/support/EngineTest.h"
#include "tests/support/S3rverEndpoint.h"

using namespace Quobix::Config::AWS;
namespace fs = std::filesystem;

namespace {

const char* BUCKET = "vorl-test";

}  // namespace

// Turns the callback interface into straight-line calls: a helper starts one request on the
// client, runs frames through Until and returns what the callback captured. An empty error string
// means success, and the starting value "unset" can't be mistaken for it, so a callback that never
// came fails a comparison with "".
class S3ManagerTest : public EngineTest {
protected:
    void BeforeEach() override {
        endpoint = S3rverEndpoint();
        ASSERT_FALSE(endpoint.empty()) << "s3rver is not running (fixture s3rver_start)";
        // The process id keeps test processes that run side by side out of each other's files.
        // Tests within one process reuse the same path, which is why AfterEach removes it.
        dir = fs::temp_directory_path() / ("vorl-s3-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        s3 = std::make_unique<S3Manager>("S3RVER", "S3RVER", RegionEndpoint::GetBySystemName("us-east-1"), endpoint);
        // Records what this client sends, in sending order. Requests from a client that a test
        // builds itself don't land in sent.
        s3->SetRequestObserver([this](const S3Manager::SentRequest& r) { sent.push_back(r); });
    }
    void AfterEach() override {
        // The client goes first because its observer captured this and writes into the fixture.
        s3.reset();
        fs::remove_all(dir);
    }
    // Runs frames until `done` (the callbacks arrive in them).
    void Until(const bool& done) {
        // 2000 rounds with a 2 ms sleep give a reply at least 4 seconds. The callback sets done
        // through the caller's variable during Step, so the second check skips a needless sleep.
        for (int i = 0; i < 2000 && !done; ++i) {
            engine::WebRequests::Step();
            if (!done) usleep(2000);
        }
        // A fatal assertion leaves only this function. The calling helper still goes on and
        // returns its "unset" error.
        ASSERT_TRUE(done) << "no callback";
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        fs::create_directories((dir / name).parent_path());
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the path is handed to an upload. Binary mode keeps newlines and zero bytes as given.
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return (dir / name).string();
    }
    std::string Put(const std::string& key, const std::string& bytes) {
        bool done = false;
        std::string error = "unset";
        // The same put.tmp is overwritten by the next Put, which works because Until waits for
        // this upload's callback first.
        s3->UploadFileAsync(Write("put.tmp", bytes), BUCKET, key, [&](const std::string& e) {
            error = e;
            done = true;
        });
        Until(done);
        return error;
    }
    // Names come back relative to the prefix. Pass a client to list with other credentials than
    // the fixture's.
    std::pair<std::string, std::vector<std::string>> List(const std::string& prefix, S3Manager* client = nullptr) {
        bool done = false;
        std::pair<std::string, std::vector<std::string>> out{"unset", {}};
        (client ? client : s3.get())->ListFiles(BUCKET, prefix, [&](const std::string& e, const std::vector<std::string>* f) {
            out.first = e;
            if (f) out.second = *f;
            // The callback must get either an error or a list, not both and not neither. An empty
            // result is still a non-null list.
            EXPECT_EQ(e.empty(), f != nullptr);
            done = true;
        });
        Until(done);
        return out;
    }
    std::pair<std::string, std::string> Get(const std::string& key) {
        bool done = false;
        std::pair<std::string, std::string> out{"unset", ""};
        s3->GetFile(BUCKET, key, [&](const std::string& e, const std::vector<uint8_t>* d) {
            out.first = e;
            if (d) out.second.assign(d->begin(), d->end());
            EXPECT_EQ(e.empty(), d != nullptr);
            done = true;
        });
        Until(done);
        return out;
    }
    std::string Delete(const std::string& key) {
        bool done = false;
        std::string error = "unset";
        s3->DeleteFile(BUCKET, key, [&](const std::string& e) {
            error = e;
            done = true;
        });
        Until(done);
        return error;
    }

    std::string endpoint;
    fs::path dir;
    std::unique_ptr<S3Manager> s3;
    std::vector<S3Manager::SentRequest> sent;
};

TEST_F(S3ManagerTest, ListsBelowThePrefixSkippingTheMarker) {
    // A zero-byte object whose key equals the prefix is a folder marker. With the prefix cut off
    // its name would be empty, so the listing must leave it out.
    ASSERT_EQ(Put("config_model/variants/", ""), "");
    ASSERT_EQ(Put("config_model/variants/a.dat", "A"), "");
    ASSERT_EQ(Put("config_model/variants/b.dat", "B"), "");
    auto [error, files] = List("config_model/variants/");
    EXPECT_EQ(error, "");
    EXPECT_EQ(files, (std::vector<std::string>{"a.dat", "b.dat"}));

    // A prefix that matches nothing is a success with no names, not an error.
    auto [emptyError, none] = List("nothing/here/");
    EXPECT_EQ(emptyError, "");
    EXPECT_TRUE(none.empty());
}

TEST_F(S3ManagerTest, PutGetDeleteRoundTrip) {
    // The length is spelled out because the first byte is zero and would otherwise end the string
    // at once: 3 raw bytes, "LZF", a newline, a space and "bytes" make 13.
    std::string bytes("\x00\x01\xffLZF\n bytes", 13);
    ASSERT_EQ(Put("round/trip $file.dat", bytes), "");
    auto [error, got] = Get("round/trip $file.dat");
    EXPECT_EQ(error, "");
    EXPECT_EQ(got, bytes);
    EXPECT_EQ(Delete("round/trip $file.dat"), "");

    engine::LogCapture log;
    auto [missing, nothing] = Get("round/trip $file.dat");
    // rfind with position 0 can match only at the start, so this checks the error code and leaves
    // the server's message wording open.
    EXPECT_EQ(missing.rfind("NoSuchKey: ", 0), 0u) << missing;
    EXPECT_TRUE(nothing.empty());
    EXPECT_TRUE(log.Contains("[S3Manager.GetFile] NoSuchKey: ", engine::LogLevel::Error));
}

TEST_F(S3ManagerTest, WrongKeyAndSkewedClockAreRefused) {
    S3Manager wrongKey("NOT-THE-KEY", "S3RVER", RegionEndpoint::GetBySystemName("us-east-1"), endpoint);
    auto [keyError, files] = List("config_model/", &wrongKey);
    EXPECT_EQ(keyError.rfind("InvalidAccessKeyId: ", 0), 0u) << keyError;

    // 20 minutes behind is beyond the 15 minutes that S3 tolerates. The credentials are right
    // here, so the clock alone causes the refusal.
    s3->SetClock([] { return static_cast<long long>(std::time(nullptr)) - 20 * 60; });
    auto [skewError, more] = List("config_model/");
    EXPECT_EQ(skewError.rfind("RequestTimeTooSkewed: ", 0), 0u) << skewError;
}

TEST_F(S3ManagerTest, BlockingUploadsRaiseOrReturnTheirError) {
    engine::LogCapture log;
    std::string thrown;
    try {
        s3->UploadFile((dir / "absent.dat").string(), BUCKET, "x/absent.dat");
    } catch (const std::exception& e) {
        thrown = e.what();
    }
    EXPECT_FALSE(thrown.empty());
    EXPECT_TRUE(log.Contains("[S3Manager.UploadFile] ", engine::LogLevel::Error));

    try {
        s3->UploadFile(Write("one.dat", "1"), "no-such-bucket", "x/one.dat");
        // Reached only if the upload didn't throw. Without it, the message kept from the absent
        // file would be reported as this call's error.
        thrown.clear();
    } catch (const std::exception& e) {
        thrown = e.what();
    }
    EXPECT_EQ(thrown.rfind("NoSuchBucket: ", 0), 0u) << thrown;

    // The folder upload raises nothing and hands back what went wrong.
    std::string error = s3->UploadDirectory((dir / "no-folder").string(), BUCKET, "folder");
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(log.Contains("[S3Manager.UploadDirectory] " + error, engine::LogLevel::Error));
    // dir still holds one.dat from above, so there is a file to send and the missing bucket is
    // what fails.
    EXPECT_EQ(s3->UploadDirectory(dir.string(), "no-such-bucket", "folder").rfind("NoSuchBucket: ", 0), 0u);

    // Top-level files only.
    fs::remove_all(dir);
    // Write creates the parent folders again after the removal. c.dat sits one level down and must
    // not show up in the listings below.
    Write("up/a.dat", "a");
    Write("up/b.dat", "b");
    Write("up/sub/c.dat", "c");
    EXPECT_EQ(s3->UploadDirectory((dir / "up").string(), BUCKET, "folder"), "");
    EXPECT_EQ(List("folder/").second, (std::vector<std::string>{"a.dat", "b.dat"}));
    bool done = false;
    std::string asyncError = "unset";
    // The target folder ends in a slash here and has none in the blocking call above. Both forms
    // must put the files directly below the folder.
    s3->UploadDirectoryAsync((dir / "up").string(), BUCKET, "folder2/", [&](const std::string& e) {
        asyncError = e;
        done = true;
    });
    Until(done);
    EXPECT_EQ(asyncError, "");
    EXPECT_EQ(List("folder2/").second, (std::vector<std::string>{"a.dat", "b.dat"}));
}

TEST_F(S3ManagerTest, UploadsArePublicRead) {
    ASSERT_EQ(Put("public/p.dat", "visible"), "");
    // A plain request with no signature, so it can read the object only if the upload made it
    // public. It bypasses s3, which leaves the Put as the last entry in sent.
    auto anonymous = engine::WebRequest::Get(endpoint + "/" + BUCKET + "/public/p.dat");
    while (!anonymous->isDone()) {
        engine::WebRequests::Step();
        usleep(1000);
    }
    EXPECT_EQ(anonymous->text(), "visible");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().signedHeaders.at("x-amz-acl"), "public-read");
}

// Every request sent (list with "/" in the prefix, public-read put, get, delete) gets
// the same signature from botocore for the same time and headers.
TEST_F(S3ManagerTest, BotocoreGivesTheSameSignatures) {
    ASSERT_STRNE(VORL_BOTOCORE_PYTHON, "") << "no python3 with botocore (scripts/setup installs python3-botocore)";
    ASSERT_EQ(Put("cross/check/x y.dat", "payload"), "");
    EXPECT_EQ(Get("cross/check/x y.dat").first, "");
    EXPECT_EQ(List("cross/check/").first, "");
    EXPECT_EQ(Delete("cross/check/x y.dat"), "");
    // One request per call, in call order: put, get, list, delete. The index used at the end
    // relies on this.
    ASSERT_EQ(sent.size(), 4u);

    nlohmann::json requests = nlohmann::json::array();
    std::vector<std::string> ours;
    for (const auto& r : sent) {
        nlohmann::json headers(r.signedHeaders);
        requests.push_back({{"method", r.method},
                            {"url", r.url},
                            {"body", r.body},
                            {"headers", headers},
                            {"amzDate", r.signedHeaders.at("x-amz-date")},
                            {"accessKey", "S3RVER"},
                            {"secretKey", "S3RVER"},
                            {"region", "us-east-1"}});
        // "Signature=" is 10 characters long, so this keeps just the signature at the end of the
        // authorization header.
        ours.push_back(r.authorization.substr(r.authorization.rfind("Signature=") + 10));
    }
    std::string input = (dir / "requests.json").string();
    std::ofstream(input) << requests.dump();
    std::string command = std::string(VORL_BOTOCORE_PYTHON) + " " + VORL_SOURCE_DIR +
                          "/tests/game/tools/botocore_sign.py < " + input;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_TRUE(pipe);
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    // pclose waits for the script and returns its exit status. Checking it before parsing reports
    // a failed script as such, not as broken JSON.
    ASSERT_EQ(pclose(pipe), 0) << out;
    auto theirs = nlohmann::json::parse(out).get<std::vector<std::string>>();
    // Compared position by position, so the script must answer in the order of the requests.
    EXPECT_EQ(theirs, ours);
    // Entry 2 is the listing. Slashes in a query value must be sent as %2F, though they stay plain
    // in a path.
    EXPECT_NE(sent[2].url.find("prefix=cross%2Fcheck%2F"), std::string::npos);
}
