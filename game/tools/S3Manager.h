#pragma once
// A small client of the object-storage service: list, get, upload (public-read) and
// delete objects of a bucket, path-style, signed with our own SigV4 signer. The
// asynchronous forms run on engine web requests and call back on the main thread; the
// blocking forms drive the same requests until they end. Keys are never logged.
#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/tools/RegionEndpoint.h"

namespace engine {
class WebRequest;
}

namespace Quobix::Config::AWS {

class S3Manager {
public:
    using ListCallback = std::function<void(const std::string& error, const std::vector<std::string>* files)>;
    using DataCallback = std::function<void(const std::string& error, const std::vector<uint8_t>* data)>;
    using ErrorCallback = std::function<void(const std::string& error)>;

    // One request as it leaves, for checks of the signature (the secret is not in it).
    struct SentRequest {
        std::string method, url, path, body;
        std::vector<std::pair<std::string, std::string>> query;
        std::map<std::string, std::string> signedHeaders;  // lower-case names, "host" included
        std::string authorization;
    };

    // Both throw std::runtime_error with the caller-facing message on failure.
    // `endpoint` empty: the provider's regional address.
    S3Manager(const std::string& accessKey, const std::string& secretKey, const RegionEndpoint& region,
              const std::string& endpoint = {});
    S3Manager(const std::string& credentialFileUri, const RegionEndpoint& region, const std::string& endpoint = {});

    void ListFiles(const std::string& bucketName, const std::string& remotePath, ListCallback callback);
    void GetFile(const std::string& bucketName, const std::string& remotePath, DataCallback callback);
    // Blocking; logs and raises again on failure.
    void UploadFile(const std::string& localFilePath, const std::string& bucketName, const std::string& remoteKey);
    void UploadFileAsync(const std::string& localFilePath, const std::string& bucketName, const std::string& remoteKey,
                         ErrorCallback callback);
    // Blocking; raises nothing, logs and returns the error text (empty on success).
    std::string UploadDirectory(const std::string& localDirectoryPath, const std::string& bucketName,
                                const std::string& remoteDirectoryPath);
    void UploadDirectoryAsync(const std::string& localDirectoryPath, const std::string& bucketName,
                              const std::string& remoteDirectoryPath, ErrorCallback callback);
    void DeleteFile(const std::string& bucketName, const std::string& remotePath, ErrorCallback callback);

    const std::string& endpoint() const { return _endpoint; }
    const std::string& region() const { return _region; }
    // Test aids: the signing clock (seconds since 1970, UTC) and a look at each request sent.
    void SetClock(std::function<long long()> now) { _now = std::move(now); }
    void SetRequestObserver(std::function<void(const SentRequest&)> observer) { _observer = std::move(observer); }

    // The reply's error as "Code: Message" when it carries one, else the request's error.
    static std::string ErrorOf(const engine::WebRequest& request);

private:
    std::shared_ptr<engine::WebRequest> Send(const std::string& method, const std::string& bucket,
                                             const std::string& key,
                                             std::vector<std::pair<std::string, std::string>> query, std::string body,
                                             std::map<std::string, std::string> amzHeaders);
    std::shared_ptr<engine::WebRequest> StartUpload(const std::string& localFilePath, const std::string& bucketName,
                                                    const std::string& remoteKey);
    static void Await(engine::WebRequest& request);
    struct DirectoryJob;
    static void UploadNext(std::shared_ptr<DirectoryJob> job);

    std::string _accessKey, _secretKey, _region, _endpoint, _host;
    std::function<long long()> _now;
    std::function<void(const SentRequest&)> _observer;
};

}  // namespace Quobix::Config::AWS
