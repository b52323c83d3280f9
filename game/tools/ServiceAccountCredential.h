#pragma once
// A service-account credential of the spreadsheet service (a JSON file with "type",
// "client_email", "private_key" in PEM and "token_uri") and the RS256-signed assertion
// that trades it for an access token. The key never leaves this object, and no error
// quotes the file: every failure reads "authentication error".
#include <memory>
#include <string>

typedef struct evp_pkey_st EVP_PKEY;

namespace Quobix::Config::Google {

class ServiceAccountCredential {
public:
    static constexpr const char* AUTHENTICATION_ERROR = "authentication error";

    // Both throw std::runtime_error(AUTHENTICATION_ERROR).
    static ServiceAccountCredential FromFile(const std::string& path);
    static ServiceAccountCredential FromJson(std::string text);

    const std::string& clientEmail() const { return _clientEmail; }
    const std::string& tokenUri() const { return _tokenUri; }

    // "header.claims.signature": iss = the client e-mail, scope, aud = the token address,
    // iat = `now` and exp = `now` + 3600 (seconds since 1970, UTC).
    std::string SignedJwt(const std::string& scope, long long now) const;

    static std::string Base64Url(const std::string& bytes);

private:
    std::string _clientEmail, _tokenUri;
    std::shared_ptr<EVP_PKEY> _key;
};

}  // namespace Quobix::Config::Google
