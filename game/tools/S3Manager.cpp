/*
 * Turns each storage operation into one signed HTTP request. The constructors settle the keys,
 * region, endpoint and host; Send then builds, signs and starts the request from them. The
 * asynchronous operations attach a completion handler that checks the result, logs a failure with
 * ErrorOf's text and calls back, while the blocking uploads wait in Await and check the result
 * themselves. A folder is uploaded strictly one file at a time, so its first failure leaves the
 * earlier files in the bucket and the later ones unsent.
 */
#include "game/tools/S3Manager.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "game/tools/S3Xml.h"
#include "game/tools/SigV4.h"

namespace Quobix::Config::AWS {

namespace fs = std::filesystem;
using engine::Log;
using engine::WebRequest;

namespace {

// Goes by the handle's text form, so it also refuses a handle built by hand whose display or
// system name contains "Unknown". Both constructors run it even when an explicit endpoint is
// given, because the region also goes into the signature.
void CheckRegion(const RegionEndpoint& region) {
    if (region.ToString().find("Unknown") != std::string::npos)
        throw std::runtime_error(std::string("unknown S3 bucket region endpoint, please check:\n\n") +
                                 REGION_LIST_ADDRESS);
}

// Binary mode keeps the bytes as they are on disk, with no line-end translation. An empty file is
// no error and gives an empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("could not read local file " + path);
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) throw std::runtime_error("could not read local file " + path);
    return out.str();
}

// "http://127.0.0.1:4568/" -> "http://127.0.0.1:4568" and its host "127.0.0.1:4568".
std::string HostOf(const std::string& endpoint) {
    // An address without a scheme is taken from its start. The port stays in the result, since it
    // belongs to the host header that is signed.
    auto scheme = endpoint.find("://");
    std::string rest = scheme == std::string::npos ? endpoint : endpoint.substr(scheme + 3);
    return rest.substr(0, rest.find('/'));
}

}  // namespace

S3Manager::S3Manager(const std::string& accessKey, const std::string& secretKey, const RegionEndpoint& region,
                     const std::string& endpoint) {
    CheckRegion(region);
    _accessKey = accessKey;
    _secretKey = secretKey;
    _region = region.SystemName;
    _endpoint = endpoint.empty() ? "https://s3." + _region + ".amazonaws.com" : endpoint;
    while (!_endpoint.empty() && _endpoint.back() == '/') _endpoint.pop_back();
    _host = HostOf(_endpoint);
}

// Failures come in a fixed order: missing file, unknown region, then unreadable or malformed
// content. The error_code overload makes a failed file check count as missing instead of raising a
// filesystem error.
S3Manager::S3Manager(const std::string& credentialFileUri, const RegionEndpoint& region, const std::string& endpoint) {
    std::error_code ec;
    if (!fs::is_regular_file(credentialFileUri, ec))
        throw std::runtime_error("missing S3 credential file uri " + credentialFileUri);
    CheckRegion(region);
    std::string text;
    try {
        text = ReadFile(credentialFileUri);
    } catch (const std::exception&) {
        // A file that exists but can't be read is reported like a malformed one, without
        // ReadFile's own message.
        throw std::runtime_error("malformed S3 credential file content");
    }
    // A fixed message: a parser's own would quote the file, secret and all.
    auto doc = nlohmann::json::parse(text, nullptr, false);
    // The type checks must come before the get calls below, which would throw the JSON library's
    // own exception on a number or null.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("accessKeyId") || !doc.contains("secretAccessKey") ||
        !doc["accessKeyId"].is_string() || !doc["secretAccessKey"].is_string())
        throw std::runtime_error("malformed S3 credential file content");
    *this = S3Manager(doc["accessKeyId"].get<std::string>(), doc["secretAccessKey"].get<std::string>(), region, endpoint);
}

// The service's reply comes first because it names the cause, as in "NoSuchKey: ...", where the
// request's error is more general. The last fallback keeps the result from being empty, which
// callbacks and UploadDirectory's callers would take for success.
std::string S3Manager::ErrorOf(const WebRequest& request) {
    if (auto reply = S3Xml::ErrorText(request.text())) return *reply;
    if (!request.error().empty()) return request.error();
    return "request failed";
}

// Signs and starts one request without waiting for it. An empty key addresses the bucket itself:
// bucket "b" gives "/b/", and with key "x/y.json" it gives "/b/x/y.json". Entries in amzHeaders
// are signed along with the fixed ones, which replace entries of the same name.
std::shared_ptr<WebRequest> S3Manager::Send(const std::string& method, const std::string& bucket,
                                            const std::string& key,
                                            std::vector<std::pair<std::string, std::string>> query, std::string body,
                                            std::map<std::string, std::string> amzHeaders) {
    long long now = _now ? _now()
                         : std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch())
                               .count();
    // The header and the signature share this one string; reading the clock twice could give two
    // different seconds and a signature that doesn't match.
    std::string amzDate = SigV4::AmzDate(now);
    SigV4Request sig;
    sig.method = method;
    sig.path = "/" + bucket + (key.empty() ? "/" : "/" + key);
    sig.query = query;
    sig.payloadSha256 = SigV4::Sha256Hex(body);
    sig.headers = std::move(amzHeaders);
    sig.headers["host"] = _host;
    sig.headers["x-amz-content-sha256"] = sig.payloadSha256;
    sig.headers["x-amz-date"] = amzDate;
    std::string authorization = SigV4::Authorization(sig, _accessKey, _secretKey, amzDate, _region, "s3");

    // The address is built from the same path and query that were signed. The service recomputes
    // the signature from what arrives, so a change to either has to be made on both sides.
    std::string url = _endpoint + SigV4::UriEncode(sig.path, true);
    std::string q = SigV4::CanonicalQuery(query);
    if (!q.empty()) url += "?" + q;

    engine::WebRequestOptions options;
    // The signature covers host and path, so it would not hold at a redirect's target.
    options.maxRedirects = 0;
    // The host is signed but not set as a header here; the address already carries it, as _host is
    // cut from the same endpoint.
    for (const auto& [k, v] : sig.headers)
        if (k != "host") options.headers.emplace_back(k, v);
    options.headers.emplace_back("Authorization", authorization);
    // Added after signing, so it isn't among the signed headers. SigV4 allows that for this
    // header, but x-amz- headers have to go in through amzHeaders.
    if (method == "PUT") options.headers.emplace_back("Content-Type", "application/octet-stream");
    // Has to run before the body is moved into the request on the next line.
    if (_observer) _observer({method, url, sig.path, body, query, sig.headers, authorization});
    return WebRequest::Send(method, url, std::move(body), std::move(options));
}

// Steps the engine's web requests on the calling thread until this one ends. The second check
// skips the pause when the step has just finished it.
void S3Manager::Await(WebRequest& request) {
    while (!request.isDone()) {
        engine::WebRequests::Step();
        if (!request.isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Lists by prefix and hands back names relative to it: with "builds/", the key "builds/a/b.bin"
// becomes "a/b.bin". The vector passed to the callback is local to the handler, so a caller that
// needs it later must copy it.
void S3Manager::ListFiles(const std::string& bucketName, const std::string& remotePath, ListCallback callback) {
    auto request = Send("GET", bucketName, "", {{"prefix", remotePath}}, "", {});
    request->OnComplete([remotePath, callback = std::move(callback)](WebRequest& r) {
        std::string error;
        std::vector<std::string> files;
        if (r.result() != engine::WebResult::Success) {
            error = ErrorOf(r);
        } else if (auto keys = S3Xml::ListedKeys(r.text())) {
            // The marker has to be skipped before the prefix is cut, or it would appear as an
            // empty name. A key that doesn't start with the prefix is passed on whole.
            for (const auto& key : *keys) {
                if (key == remotePath) continue;  // the folder's own marker
                files.push_back(key.rfind(remotePath, 0) == 0 ? key.substr(remotePath.size()) : key);
            }
        } else {
            // A request can succeed and still carry a body that is no listing; that counts as a
            // failure, not as an empty folder.
            error = "malformed listing reply";
        }
        if (!error.empty()) {
            Log::Error("[S3Manager.ListFilesAsync] " + error);
            callback(error, nullptr);
            return;
        }
        callback("", &files);
    });
}

// On success the callback gets a pointer to the request's own data, not to a copy made here; on
// failure it gets null.
void S3Manager::GetFile(const std::string& bucketName, const std::string& remotePath, DataCallback callback) {
    auto request = Send("GET", bucketName, remotePath, {}, "", {});
    request->OnComplete([callback = std::move(callback)](WebRequest& r) {
        if (r.result() != engine::WebResult::Success) {
            std::string error = ErrorOf(r);
            Log::Error("[S3Manager.GetFile] " + error);
            callback(error, nullptr);
            return;
        }
        callback("", &r.data());
    });
}

// Reads the whole file into memory first, so an unreadable file throws before anything is sent.
// The access header goes through amzHeaders because it must be signed.
std::shared_ptr<WebRequest> S3Manager::StartUpload(const std::string& localFilePath, const std::string& bucketName,
                                                   const std::string& remoteKey) {
    return Send("PUT", bucketName, remoteKey, {}, ReadFile(localFilePath), {{"x-amz-acl", "public-read"}});
}

void S3Manager::UploadFile(const std::string& localFilePath, const std::string& bucketName,
                           const std::string& remoteKey) {
    // Read errors and failed replies meet in the one handler, so each is logged once and then
    // raised again.
    try {
        auto request = StartUpload(localFilePath, bucketName, remoteKey);
        Await(*request);
        if (request->result() != engine::WebResult::Success) throw std::runtime_error(ErrorOf(*request));
    } catch (const std::exception& e) {
        Log::Error(std::string("[S3Manager.UploadFile] ") + e.what());
        throw;
    }
}

// If the file can't be read, the callback runs before this method returns; otherwise it runs when
// the request completes. It is moved only after the try block, as the error path still needs it.
void S3Manager::UploadFileAsync(const std::string& localFilePath, const std::string& bucketName,
                                const std::string& remoteKey, ErrorCallback callback) {
    std::shared_ptr<WebRequest> request;
    try {
        request = StartUpload(localFilePath, bucketName, remoteKey);
    } catch (const std::exception& e) {
        Log::Error(std::string("[S3Manager.UploadFile] ") + e.what());
        callback(e.what());
        return;
    }
    request->OnComplete([callback = std::move(callback)](WebRequest& r) {
        if (r.result() != engine::WebResult::Success) {
            std::string error = ErrorOf(r);
            Log::Error("[S3Manager.UploadFile] " + error);
            callback(error);
            return;
        }
        callback("");
    });
}

namespace {

// The folder upload takes the folder's own files (not its sub-folders), by name.
std::vector<fs::path> TopLevelFiles(const std::string& dir) {
    // If the folder can't be opened, the iterator starts at its end, the loop is skipped and the
    // check after it throws. Sorting is needed because directory iteration has no defined order.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) throw std::runtime_error("missing local folder " + dir);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    if (ec) throw std::runtime_error("could not read local folder " + dir);
    std::sort(files.begin(), files.end());
    return files;
}

// Adds the slash only where it is missing: "a/b" and "a/b/" both give "a/b/c.json". An empty
// prefix gives plain "c.json", with no leading slash.
std::string KeyIn(const std::string& prefix, const fs::path& file) {
    std::string p = prefix;
    if (!p.empty() && p.back() != '/') p += '/';
    return p + file.filename().string();
}

}  // namespace

// An empty folder counts as success.
std::string S3Manager::UploadDirectory(const std::string& localDirectoryPath, const std::string& bucketName,
                                       const std::string& remoteDirectoryPath) {
    try {
        for (const auto& file : TopLevelFiles(localDirectoryPath)) {
            auto request = StartUpload(file.string(), bucketName, KeyIn(remoteDirectoryPath, file));
            Await(*request);
            if (request->result() != engine::WebResult::Success) throw std::runtime_error(ErrorOf(*request));
        }
    } catch (const std::exception& e) {
        Log::Error(std::string("[S3Manager.UploadDirectory] ") + e.what());
        return e.what();
    }
    return "";
}

// State of one asynchronous folder upload, held by shared pointer in each pending completion
// handler, so it lives until the last one is gone. The manager is held by plain pointer and must
// outlive the upload.
struct S3Manager::DirectoryJob {
    S3Manager* self = nullptr;
    std::vector<fs::path> files;
    size_t next = 0;
    std::string bucket, prefix;
    ErrorCallback done;
};

// One file after the other; each completion starts the next.
void S3Manager::UploadNext(std::shared_ptr<DirectoryJob> job) {
    // Ends the chain: after a failure no further request is started, so the job's callback runs
    // once, here or when the files run out.
    auto fail = [job](const std::string& error) {
        Log::Error("[S3Manager.UploadDirectory] " + error);
        job->done(error);
    };
    if (job->next >= job->files.size()) {
        job->done("");
        return;
    }
    // The index moves on before the request starts, so the completion handler finds the next file
    // when it calls back in.
    const fs::path file = job->files[job->next++];
    std::shared_ptr<WebRequest> request;
    try {
        request = job->self->StartUpload(file.string(), job->bucket, KeyIn(job->prefix, file));
    } catch (const std::exception& e) {
        fail(e.what());
        return;
    }
    request->OnComplete([job, fail](WebRequest& r) {
        if (r.result() != engine::WebResult::Success) {
            fail(ErrorOf(r));
            return;
        }
        UploadNext(job);
    });
}

// The file list is fixed here, so files added to the folder during the upload are not picked up. A
// missing folder calls back before this method returns.
void S3Manager::UploadDirectoryAsync(const std::string& localDirectoryPath, const std::string& bucketName,
                                     const std::string& remoteDirectoryPath, ErrorCallback callback) {
    auto job = std::make_shared<DirectoryJob>();
    try {
        job->files = TopLevelFiles(localDirectoryPath);
    } catch (const std::exception& e) {
        Log::Error(std::string("[S3Manager.UploadDirectory] ") + e.what());
        callback(e.what());
        return;
    }
    job->self = this;
    job->bucket = bucketName;
    job->prefix = remoteDirectoryPath;
    job->done = std::move(callback);
    UploadNext(job);
}

void S3Manager::DeleteFile(const std::string& bucketName, const std::string& remotePath, ErrorCallback callback) {
    auto request = Send("DELETE", bucketName, remotePath, {}, "", {});
    request->OnComplete([callback = std::move(callback)](WebRequest& r) {
        if (r.result() != engine::WebResult::Success) {
            std::string error = ErrorOf(r);
            Log::Error("[S3Manager.DeleteFile] " + error);
            callback(error);
            return;
        }
        callback("");
    });
}

}  // namespace Quobix::Config::AWS
