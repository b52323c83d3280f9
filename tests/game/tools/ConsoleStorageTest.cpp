// The configuration-model console against s3rver: the upload's key and bytes, and the
// variant list refreshed after every upload, failed or not.
#include <gtest/gtest.h>

#include <fstream>

#include "game/foundation/CompressionUtils.h"
#include "game/tools/ConfigModelConsole.h"
#include "game/tools/S3Manager.h"
#include "tests/game/Config/LiveOpsFixture.h"
#include "tests/support/S3rverEndpoint.h"

using Quobix::Config::ConfigModelConsole;
using namespace Quobix::Config::AWS;

class ConsoleStorageTest : public LiveOpsTest {
protected:
    std::string endpoint;
    ConfigModelConsole* console = nullptr;
    std::vector<S3Manager::SentRequest> sent;

    void BeforeEach() override {
        LiveOpsTest::BeforeEach();
        endpoint = S3rverEndpoint();
        ASSERT_FALSE(endpoint.empty()) << "s3rver is not running (fixture s3rver_start)";
        Write(dir + "/creds.json", R"({"accessKeyId": "S3RVER", "secretAccessKey": "S3RVER"})");
    }
    void Start(const std::string& bucket) {
        Json admin = {{"ConfigVersion", 1},
                      {"Profiles", Json::array({{{"Id", "dev"},
                                                 {"S3Bucket", bucket},
                                                 {"S3BucketRegionEndPoint", "us-east-1"},
                                                 {"S3RuntimeCredentialFileUri", dir + "/creds.json"},
                                                 {"S3Endpoint", endpoint}}})},
                      {"ProfileIndex", 0}};
        Write(resources + "/ConfigAdminModel.json", admin.dump());
        ASSERT_TRUE(Cfg::ConfigModelManager::ProcessConfigModelData(
            Read(std::string(VORL_SOURCE_DIR) + "/content/StreamingAssets/Data/ConfigModel/config_model_1.json")));
        console = engine::GameObject::Create("Console")->AddComponent<ConfigModelConsole>();
        console->Init();
        ASSERT_TRUE(RunUntil([&] { return console->storage() != ConfigModelConsole::Storage::None; }, 900));
        ASSERT_EQ(console->storage(), ConfigModelConsole::Storage::Ready);
        console->s3Manager->SetRequestObserver([this](const S3Manager::SentRequest& r) { sent.push_back(r); });
    }
    bool Uploaded(size_t n) {
        return RunUntil([&] { return console->uploads().size() >= n && console->uploads()[n - 1].done; }, 900);
    }
    int Listings() const {
        int n = 0;
        for (const auto& r : sent) n += r.method == "GET" && r.path.back() == '/';
        return n;
    }
};

TEST_F(ConsoleStorageTest, UploadStoresTheCompressedModelUnderItsKeyAndRefreshesTheListEitherWay) {
    Start("vorl-game");
    const std::string name = "probe_" + std::to_string(::getpid());
    console->variantInputField.text = name;
    console->OnUploadButtonClick();
    ASSERT_TRUE(Uploaded(1));
    EXPECT_EQ(console->uploads()[0].error, "");
    EXPECT_EQ(console->uploads()[0].target, "config_model/variants/" + name + ".dat");
    ASSERT_TRUE(RunUntil([&] { return Listings() == 1 && console->importButton; }, 900));
    EXPECT_NE(std::find(console->variantFiles.begin(), console->variantFiles.end(), name + ".dat"),
              console->variantFiles.end());
    // The staged file stays; the stored object is its bytes, which expand to the model.
    EXPECT_TRUE(engine::Files::Exists(dir + "/temp_config_model.dat"));
    bool done = false;
    std::string stored;
    console->s3Manager->GetFile("vorl-game", "config_model/variants/" + name + ".dat",
                                [&](const std::string& e, const std::vector<uint8_t>* d) {
                                    EXPECT_EQ(e, "");
                                    if (d) stored.assign(d->begin(), d->end());
                                    done = true;
                                });
    ASSERT_TRUE(RunUntil([&] { return done; }, 900));
    auto expanded = Quobix::Util::CompressionUtils::Uncompress(std::vector<uint8_t>(stored.begin(), stored.end()));
    ASSERT_TRUE(expanded);
    EXPECT_EQ(*expanded, Cfg::ConfigModelManager::Serialize());
    // Anyone may read it: the import fetches it without credentials.
    auto anonymous = engine::WebRequest::Get(endpoint + "/vorl-game/config_model/variants/" + name + ".dat");
    ASSERT_TRUE(RunUntil([&] { return anonymous->isDone(); }, 900));
    EXPECT_EQ(anonymous->error(), "");
    EXPECT_EQ(anonymous->text(), stored);

    // A failed upload (the bucket is gone) still lists again.
    console->adminModel->Profiles[0].S3Bucket = "no-such-bucket";
    engine::LogCapture log;
    console->OnUploadButtonClick();
    ASSERT_TRUE(Uploaded(2));
    EXPECT_EQ(console->uploads()[1].error.rfind("NoSuchBucket", 0), 0u) << console->uploads()[1].error;
    EXPECT_TRUE(log.Contains("[ConfigModelConsole.OnVariantUpload] NoSuchBucket", engine::LogLevel::Error));
    ASSERT_TRUE(RunUntil([&] { return Listings() == 2; }, 900));
    EXPECT_TRUE(RunUntil([&] { return log.Contains("[ConfigModelConsole.OnListVariantObjects] "); }, 900));
    EXPECT_FALSE(console->importButton) << "a failed listing leaves the list disabled";
    EXPECT_FALSE(log.Contains("Signature="));

    console->s3Manager->DeleteFile("vorl-game", "config_model/variants/" + name + ".dat", [](const std::string&) {});
    RunUntil([] { return engine::WebRequests::activeCount() == 0; }, 300);
}
