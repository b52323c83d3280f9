/*
 * Loads a service account's JSON key file and signs the JWT that identifies the account. FromFile
 * passes the text to FromJson, which checks the fields and turns the PEM text into an RSA key
 * owned by the credential; SignedJwt later signs with that key. Failed checks end in Fail, with
 * one fixed message that reveals nothing of the file.
 */
#include "game/tools/ServiceAccountCredential.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/storage/Files.h"

namespace Quobix::Config::Google {

namespace {
[[noreturn]] void Fail() { throw std::runtime_error(ServiceAccountCredential::AUTHENTICATION_ERROR); }

// Wipes a text that held the key once it is no longer needed.
struct Wipe {
    // A reference, so the guard has to be declared after its string in order to run before the
    // string is destroyed. It also runs when Fail throws. OPENSSL_cleanse is used because a plain
    // memset of a dying buffer may be optimised away.
    std::string& s;
    ~Wipe() {
        if (!s.empty()) OPENSSL_cleanse(s.data(), s.size());
    }
};

// A field that is missing, not a string or empty fails, so callers always get a non-empty value.
std::string Text(const nlohmann::json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) Fail();
    return it->get<std::string>();
}
}  // namespace

ServiceAccountCredential ServiceAccountCredential::FromFile(const std::string& path) {
    auto text = engine::Files::ReadText(path, engine::Files::MAX_SETTINGS_BYTES);
    if (!text) Fail();
    return FromJson(std::move(*text));
}

// Takes the text by value so that the buffer it wipes is its own.
ServiceAccountCredential ServiceAccountCredential::FromJson(std::string text) {
    Wipe wipeText{text};
    // No exceptions from the parser: its messages quote the text around the fault.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) Fail();
    if (Text(doc, "type") != "service_account") Fail();
    ServiceAccountCredential c;
    c._clientEmail = Text(doc, "client_email");
    c._tokenUri = Text(doc, "token_uri");
    std::string pem = Text(doc, "private_key");
    Wipe wipePem{pem};
    doc.clear();
    // The BIO reads straight from pem's buffer without copying it, so pem must stay unchanged
    // until BIO_free.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    if (!bio) Fail();
    // No pass phrase: an encrypted key fails instead of asking on the terminal.
    auto noPassPhrase = [](char*, int, int, void*) { return 0; };
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, noPassPhrase, nullptr);
    BIO_free(bio);
    // Empties the thread's OpenSSL error queue, so a failed read here isn't mistaken for the error
    // of a later call.
    ERR_clear_error();
    if (!key) Fail();
    // Ownership passes to the credential before the type check, so the key is freed if that check
    // throws. RS256 needs an RSA key; other types are refused.
    c._key.reset(key, EVP_PKEY_free);
    if (EVP_PKEY_base_id(key) != EVP_PKEY_RSA) Fail();
    return c;
}

// Base64 with "-" and "_" and without padding, as JWTs need it. "Man" gives "TWFu", "Ma" gives
// "TWE" and "M" gives "TQ".
std::string ServiceAccountCredential::Base64Url(const std::string& bytes) {
    static const char* ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    size_t i = 0;
    // Goes through unsigned char first, or bytes from 0x80 up could turn negative and spill into
    // the other bits.
    auto at = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        for (int s = 18; s >= 0; s -= 6) out += ALPHABET[(v >> s) & 63];
    }
    // One left-over byte fills two characters, the second padded with zero bits: "M" is 77, so 77
    // >> 2 = 19 is "T" and (77 & 3) << 4 = 16 is "Q".
    if (bytes.size() - i == 1) {
        unsigned v = at(i) << 16;
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
    } else if (bytes.size() - i == 2) {
        unsigned v = at(i) << 16 | at(i + 1) << 8;
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += ALPHABET[(v >> 6) & 63];
    }
    return out;
}

// The token is valid for an hour from now, in seconds: 1000 gives an expiry of 4600.
std::string ServiceAccountCredential::SignedJwt(const std::string& scope, long long now) const {
    nlohmann::ordered_json header = {{"alg", "RS256"}, {"typ", "JWT"}};
    nlohmann::ordered_json claims = {
        {"iss", _clientEmail}, {"scope", scope}, {"aud", _tokenUri}, {"iat", now}, {"exp", now + 3600}};
    // The signature covers exactly this text, so the same string is returned in front of it
    // instead of being built again.
    const std::string signingInput = Base64Url(header.dump()) + "." + Base64Url(claims.dump());
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    size_t size = 0;
    // The call without a buffer only asks for the largest signature size. The second call signs
    // and sets the real length, to which the buffer is then cut.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, _key.get()) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &size, reinterpret_cast<const unsigned char*>(signingInput.data()),
                       signingInput.size()) != 1)
        Fail();
    std::string signature(size, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(signingInput.data()), signingInput.size()) != 1)
        Fail();
    signature.resize(size);
    return signingInput + "." + Base64Url(signature);
}

}  // namespace Quobix::Config::Google
