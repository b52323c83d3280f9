// The signer against the provider's published examples; replies; the constructors' checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/tools/RegionEndpoint.h"
#include "game/tools/S3Manager.h"
#include "game/tools/S3Xml.h"
#include "game/tools/SigV4.h"
#include "tests/support/EngineTest.h"

using namespace Quobix::Config::AWS;
namespace fs = std::filesystem;

TEST(SigV4, PublishedExamplesGiveTheirExactSignatures) {
    std::ifstream in(std::string(VORL_SOURCE_DIR) + "/tests/game/tools/s3-sigv4-examples.json");
    ASSERT_TRUE(in) << "examples missing";
    nlohmann::json doc = nlohmann::json::parse(in);
    // Without the count, an empty list would let the loop below pass with nothing checked.
    ASSERT_EQ(doc["requests"].size(), 4u);
    for (const auto& r : doc["requests"]) {
        SCOPED_TRACE(r["name"].get<std::string>());
        SigV4Request req;
        req.method = r["method"];
        req.path = r["path"];
        for (const auto& q : r["query"]) req.query.emplace_back(q[0], q[1]);
        for (const auto& [k, v] : r["headers"].items()) req.headers[k] = v;
        // These three are set after the example's own headers, so they replace any entry of the
        // same name and take part in the signature.
        req.headers["host"] = doc["host"];
        req.headers["x-amz-date"] = doc["amzDate"];
        req.headers["x-amz-content-sha256"] = r["payloadSha256"];
        req.payloadSha256 = r["payloadSha256"];
        // The signature below uses the recorded hash, so a hashing mistake shows up here and not
        // as a wrong signature.
        if (r.contains("body")) {
            EXPECT_EQ(SigV4::Sha256Hex(r["body"]), req.payloadSha256);
        }
        // The intermediate forms are compared before the signature, because a signature mismatch
        // alone doesn't tell which step went wrong.
        if (r.contains("canonicalQuery")) {
            EXPECT_EQ(SigV4::CanonicalQuery(req.query), r["canonicalQuery"]);
        }
        if (r.contains("canonicalPath")) {
            EXPECT_EQ(SigV4::UriEncode(req.path, true), r["canonicalPath"]);
        }
        EXPECT_EQ(SigV4::SignedHeaders(req), r["signedHeaders"]);
        EXPECT_EQ(SigV4::Signature(req, doc["secretKey"], doc["amzDate"], doc["region"], doc["service"]),
                  r["signature"]);
    }
}

TEST(SigV4, EncodingAndDates) {
    // With true the slashes survive, as a path needs. A space becomes %20 rather than a plus, and
    // a real plus becomes %2B.
    EXPECT_EQ(SigV4::UriEncode("config_model/variants/a b+c.dat", true), "config_model/variants/a%20b%2Bc.dat");
    EXPECT_EQ(SigV4::UriEncode("a/b", false), "a%2Fb");
    // The pairs go in with prefix first and come out sorted by name, since the signature depends
    // on their order.
    EXPECT_EQ(SigV4::CanonicalQuery({{"prefix", "config_model/"}, {"delimiter", "/"}}),
              "delimiter=%2F&prefix=config_model%2F");
    // Takes seconds since 1970 and writes UTC: 1369353600 is midnight on 24 May 2013.
    EXPECT_EQ(SigV4::AmzDate(1369353600), "20130524T000000Z");
}

TEST(S3Xml, ErrorRepliesAndListings) {
    // Code and message are joined with ": ", the form the storage client's errors start with.
    // Other elements such as Key are dropped.
    EXPECT_EQ(S3Xml::ErrorText("<?xml version=\"1.0\"?><Error><Code>NoSuchKey</Code><Message>The specified key does "
                               "not exist.</Message><Key>x</Key></Error>"),
              "NoSuchKey: The specified key does not exist.");
    EXPECT_FALSE(S3Xml::ErrorText("not xml"));
    EXPECT_FALSE(S3Xml::ErrorText(""));
    EXPECT_FALSE(S3Xml::ErrorText("<Error><Code>NoSuch"));  // cut short
    // Keys come back whole, marker "p/" included; cutting the prefix and skipping the marker is
    // left to ListFiles. The "q" under CommonPrefixes is not a key.
    auto keys = S3Xml::ListedKeys(
        "<ListBucketResult xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\"><Contents><Key>p/</Key></Contents>"
        "<Contents><Key>p/a.dat</Key></Contents><CommonPrefixes><Prefix>q</Prefix></CommonPrefixes></ListBucketResult>");
    ASSERT_TRUE(keys);
    EXPECT_EQ(*keys, (std::vector<std::string>{"p/", "p/a.dat"}));
    EXPECT_FALSE(S3Xml::ListedKeys("<Error><Code>X</Code></Error>"));
}

class S3ManagerLocalTest : public EngineTest {
protected:
    void BeforeEach() override {
        dir = fs::temp_directory_path() / ("vorl-s3-local-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void AfterEach() override { fs::remove_all(dir); }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    // Gives the exception's message, or "" when fn returns normally, so a case that expects no
    // error can sit in the same table.
    static std::string Thrown(const std::function<void()>& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    fs::path dir;
};

TEST_F(S3ManagerLocalTest, ConstructorsCheckInOrder) {
    RegionEndpoint good = RegionEndpoint::GetBySystemName("eu-west-1");
    // An unknown name is accepted here and only marked in its text. The S3Manager constructor is
    // what refuses it.
    RegionEndpoint bad = RegionEndpoint::GetBySystemName("mars-north-1");
    EXPECT_NE(bad.ToString().find("Unknown"), std::string::npos);
    EXPECT_EQ(good.ToString().find("Unknown"), std::string::npos);
    std::string missing = (dir / "none.json").string();
    // Valid JSON, but the secret is a number instead of a string. The exact comparison below also
    // proves that nothing from the file leaks into the error.
    std::string malformed = Write("bad.json", "{\"accessKeyId\": \"AKIDSECRETLOOKING\", \"secretAccessKey\": 5}");
    std::string notJson = Write("cut.json", "{\"accessKeyId\": \"AKID\", \"secretAccessKey\": \"wJalr");
    std::string fine = Write("ok.json", "{\"accessKeyId\": \"AKID\", \"secretAccessKey\": \"SECRET\", \"x\": \"y\"}");
    const std::string regionError =
        std::string("unknown S3 bucket region endpoint, please check:\n\n") + REGION_LIST_ADDRESS;

    // Cases with two faults fix the order of the checks: the reported error must belong to the
    // earlier one. The last file has an extra field, which must be ignored.
    struct Case {
        std::string file;
        RegionEndpoint region;
        std::string error;
    } cases[] = {
        {missing, bad, "missing S3 credential file uri " + missing},  // the file before the region
        {malformed, bad, regionError},                                // the region before the content
        {malformed, good, "malformed S3 credential file content"},
        {notJson, good, "malformed S3 credential file content"},
        {fine, good, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(Thrown([&] { S3Manager(c.file, c.region); }), c.error);
    }
    EXPECT_EQ(Thrown([&] { S3Manager("AKID", "SECRET", bad); }), regionError);
    S3Manager regional("AKID", "SECRET", good);
    EXPECT_EQ(regional.endpoint(), "https://s3.eu-west-1.amazonaws.com");
    // The trailing slash is cut, so appending "/" and a bucket name doesn't give a double slash.
    S3Manager local("AKID", "SECRET", good, "http://127.0.0.1:4568/");
    EXPECT_EQ(local.endpoint(), "http://127.0.0.1:4568");
}
