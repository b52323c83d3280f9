#pragma once
// Signature Version 4 for the object-storage service, header form, one payload chunk.
// Our own signer: the canonical query must be sorted by encoded key, which curl's
// built-in signer gets wrong for listings.
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Quobix::Config::AWS {

struct SigV4Request {
    std::string method;
    std::string path;  // not encoded: "/bucket/folder/a b.dat"
    std::vector<std::pair<std::string, std::string>> query;  // not encoded, any order
    std::map<std::string, std::string> headers;  // every header to sign, "host" included
    std::string payloadSha256;  // hex
};

namespace SigV4 {
// Percent-encodes everything but A-Z a-z 0-9 - _ . ~ (and '/' when `keepSlash`).
std::string UriEncode(const std::string& text, bool keepSlash);
std::string Sha256Hex(const std::string& data);
std::string CanonicalQuery(const std::vector<std::pair<std::string, std::string>>& query);
// "host;x-amz-content-sha256;x-amz-date"
std::string SignedHeaders(const SigV4Request& request);
std::string CanonicalRequest(const SigV4Request& request);
std::string StringToSign(const std::string& canonicalRequest, const std::string& amzDate, const std::string& region,
                         const std::string& service);
std::string Signature(const SigV4Request& request, const std::string& secretKey, const std::string& amzDate,
                      const std::string& region, const std::string& service);
// The Authorization header's value.
std::string Authorization(const SigV4Request& request, const std::string& accessKey, const std::string& secretKey,
                          const std::string& amzDate, const std::string& region, const std::string& service);
// "20130524T000000Z" of a UTC time.
std::string AmzDate(long long unixSeconds);
}  // namespace SigV4

}  // namespace Quobix::Config::AWS
