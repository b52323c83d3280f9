/*
 * Turns a request description into the value of its Authorization header, using functions that
 * keep no state between calls. Authorization asks Signature for the final code. Signature hashes
 * the canonical request into the string to sign, then keys that with a secret narrowed to one day,
 * region and service. Query pairs and headers are sorted on the way, so the caller's order has no
 * effect. The first eight characters of `amzDate` serve as the day throughout, so it must have the
 * shape AmzDate produces.
 */
#include "game/tools/SigV4.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <ctime>

namespace Quobix::Config::AWS::SigV4 {

namespace {

std::string Hex(const unsigned char* data, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

std::string Hmac(const std::string& key, const std::string& data) {
    // The buffer fits the largest digest; HMAC then sets `len`, 32 for SHA-256. The result is raw
    // bytes that may include zeros, hence the string built with an explicit length.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
         data.size(), out, &len);
    return std::string(reinterpret_cast<char*>(out), len);
}

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char above 127 can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Trims both ends and folds inner runs of spaces into one.
std::string TrimValue(const std::string& v) {
    std::string out;
    bool space = false;
    for (char c : v) {
        if (c == ' ' || c == '\t') {
            // A space is only remembered here and written when another character follows, so
            // trailing blanks vanish; with `out` still empty, leading ones do too. "  a \t b "
            // becomes "a b".
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

}  // namespace

// Works byte by byte, so a UTF-8 character becomes several escapes. "a b/c" gives "a%20b/c" with
// `keepSlash` and "a%20b%2Fc" without. The hex digits must stay upper case, because the signature
// covers the exact text.
std::string UriEncode(const std::string& text, bool keepSlash) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || (keepSlash && c == '/')) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::string Sha256Hex(const std::string& data) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return Hex(digest, sizeof digest);
}

std::string CanonicalQuery(const std::vector<std::pair<std::string, std::string>>& query) {
    std::vector<std::pair<std::string, std::string>> encoded;
    for (const auto& [k, v] : query) encoded.emplace_back(UriEncode(k, false), UriEncode(v, false));
    // Sorting comes after encoding because the two orders differ: raw "a1" precedes "a:", but
    // encoded "a%3A" precedes "a1". Pairs with equal keys are ordered by value.
    std::sort(encoded.begin(), encoded.end());
    std::string out;
    for (const auto& [k, v] : encoded) {
        if (!out.empty()) out += '&';
        out += k + "=" + v;
    }
    return out;
}

std::string SignedHeaders(const SigV4Request& request) {
    std::vector<std::string> names;
    // The map orders names case-sensitively, with "X-Amz-Date" before "host", so they are lowered
    // first and sorted again.
    for (const auto& [k, v] : request.headers) names.push_back(Lower(k));
    std::sort(names.begin(), names.end());
    std::string out;
    for (const auto& n : names) {
        if (!out.empty()) out += ';';
        out += n;
    }
    return out;
}

std::string CanonicalRequest(const SigV4Request& request) {
    std::map<std::string, std::string> headers;
    for (const auto& [k, v] : request.headers) headers[Lower(k)] = TrimValue(v);
    std::string canonicalHeaders;
    for (const auto& [k, v] : headers) canonicalHeaders += k + ":" + v + "\n";
    // The path is encoded here, once; an already encoded "%20" would turn into "%2520". Each
    // header line ends in its own newline, so the extra one after the block leaves the required
    // blank line.
    return request.method + "\n" + UriEncode(request.path.empty() ? "/" : request.path, true) + "\n" +
           CanonicalQuery(request.query) + "\n" + canonicalHeaders + "\n" + SignedHeaders(request) + "\n" +
           request.payloadSha256;
}

std::string StringToSign(const std::string& canonicalRequest, const std::string& amzDate, const std::string& region,
                         const std::string& service) {
    return "AWS4-HMAC-SHA256\n" + amzDate + "\n" + amzDate.substr(0, 8) + "/" + region + "/" + service +
           "/aws4_request\n" + Sha256Hex(canonicalRequest);
}

std::string Signature(const SigV4Request& request, const std::string& secretKey, const std::string& amzDate,
                      const std::string& region, const std::string& service) {
    // Each step's raw output keys the next, so the order day, region, service, terminator is
    // fixed, and the values must equal those in the scope that StringToSign writes.
    std::string key = Hmac("AWS4" + secretKey, amzDate.substr(0, 8));
    key = Hmac(key, region);
    key = Hmac(key, service);
    key = Hmac(key, "aws4_request");
    std::string sig = Hmac(key, StringToSign(CanonicalRequest(request), amzDate, region, service));
    return Hex(reinterpret_cast<const unsigned char*>(sig.data()), sig.size());
}

std::string Authorization(const SigV4Request& request, const std::string& accessKey, const std::string& secretKey,
                          const std::string& amzDate, const std::string& region, const std::string& service) {
    return "AWS4-HMAC-SHA256 Credential=" + accessKey + "/" + amzDate.substr(0, 8) + "/" + region + "/" + service +
           "/aws4_request, SignedHeaders=" + SignedHeaders(request) +
           ", Signature=" + Signature(request, secretKey, amzDate, region, service);
}

std::string AmzDate(long long unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    // Gives UTC, as the trailing Z promises; 0 becomes "19700101T000000Z".
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace Quobix::Config::AWS::SigV4
