/*
 * Sends each operation as an HTTP request with a bearer token and turns the JSON reply into sheets
 * or rows. Before each request the kept token is checked and, if missing or expired, a new one is
 * obtained with a signed assertion. Blocking operations go through Call, which waits in Await;
 * asynchronous ones go through CallAsync, which chains the token request and the real one by
 * completion callbacks. Both paths share one State holding the credential, the clock and the
 * token, so a token obtained by either serves the other.
 */
#include "game/tools/SpreadsheetService.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/net/WebRequest.h"

namespace Quobix::Config::Google {

using engine::WebRequest;
using Json = nlohmann::ordered_json;

namespace {
constexpr const char* MALFORMED_REPLY = "malformed reply from the spreadsheet service";
// A token is renewed this long before the service would refuse it.
constexpr long long TOKEN_MARGIN_SECONDS = 60;
// Blocking calls give up after this long on the wall clock (the engine clock may stand still).
constexpr double BLOCKING_LIMIT_SECONDS = 60;

// Wall-clock time, because the assertion's times are judged by another machine. Await uses the
// steady clock instead, so that setting the system time can't stretch or cut its limit.
long long SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// `schemeEnd` is the position of "://", hence the 3. An authority of "[::1]:8080" yields "[::1]",
// and "localhost:8080" yields "localhost". An empty result makes IsAllowedAddress refuse the
// address.
std::string HostOf(const std::string& url, size_t schemeEnd) {
    size_t start = schemeEnd + 3;
    size_t end = url.find_first_of("/?#", start);
    std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.find('@') != std::string::npos) return "";  // no user names in service addresses
    // A bracketed IPv6 address contains colons itself, so it is cut at the bracket before the port
    // rule below could split it.
    if (!authority.empty() && authority[0] == '[') {
        size_t close = authority.find(']');
        return close == std::string::npos ? "" : authority.substr(0, close + 1);
    }
    return authority.substr(0, authority.find(':'));
}

// The service's own error reply as "STATUS: message", else the request's error.
std::string ErrorOf(const WebRequest& r) {
    // Parsing without exceptions lets an error page that isn't JSON fall through to the HTTP
    // status below.
    Json doc = Json::parse(r.text(), nullptr, false);
    if (!doc.is_discarded() && doc.is_object()) {
        auto e = doc.find("error");
        if (e != doc.end() && e->is_object()) {
            std::string status = e->value("status", std::string());
            std::string message = e->value("message", std::string());
            if (!message.empty()) return status.empty() ? message : status + ": " + message;
        }
    }
    if (r.responseCode() >= 400) return "HTTP " + std::to_string(r.responseCode());
    return r.error().empty() ? "request failed" : r.error();
}

// Returns nothing: callers must look at the request's result afterwards. The limit applies to each
// wait, so a call that also needs a token can block for about twice as long.
void Await(WebRequest& request) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(BLOCKING_LIMIT_SECONDS);
    while (!request.isDone()) {
        engine::WebRequests::Step();
        // Checked again after the step, so a request that has just finished is neither aborted nor
        // delayed by the sleep.
        if (request.isDone()) break;
        if (std::chrono::steady_clock::now() > limit) {
            request.Abort();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// A reply without "sheets" is a spreadsheet with an empty list, but a wrongly typed one is an
// error. A sheet must have a title, while a missing id or index stays 0. Sheets keep the order of
// the reply; `index` isn't used to sort them.
Spreadsheet ParseSpreadsheet(const Json& doc) {
    if (!doc.is_object()) throw std::runtime_error(MALFORMED_REPLY);
    Spreadsheet s;
    s.spreadsheetId = doc.value("spreadsheetId", std::string());
    if (auto p = doc.find("properties"); p != doc.end() && p->is_object()) s.title = p->value("title", std::string());
    auto sheets = doc.find("sheets");
    if (sheets == doc.end()) return s;
    if (!sheets->is_array()) throw std::runtime_error(MALFORMED_REPLY);
    for (const Json& sheet : *sheets) {
        // The contains checks must precede the indexing: `sheet` is const, and reading a missing
        // key of a const JSON object is undefined.
        if (!sheet.is_object() || !sheet.contains("properties") || !sheet["properties"].is_object())
            throw std::runtime_error(MALFORMED_REPLY);
        const Json& p = sheet["properties"];
        SheetProperties props;
        if (!p.contains("title") || !p["title"].is_string()) throw std::runtime_error(MALFORMED_REPLY);
        props.title = p["title"].get<std::string>();
        if (p.contains("sheetId") && p["sheetId"].is_number_integer()) props.sheetId = p["sheetId"].get<int>();
        if (p.contains("index") && p["index"].is_number_integer()) props.index = p["index"].get<int>();
        s.sheets.push_back(std::move(props));
    }
    return s;
}

std::optional<SheetRows> ParseValues(const Json& doc) {
    if (!doc.is_object()) throw std::runtime_error(MALFORMED_REPLY);
    auto values = doc.find("values");
    // A missing "values" and an empty array both mean no data. An empty row inside the array is
    // kept, so later rows keep their positions.
    if (values == doc.end() || (values->is_array() && values->empty())) return std::nullopt;
    if (!values->is_array()) throw std::runtime_error(MALFORMED_REPLY);
    SheetRows rows;
    for (const Json& row : *values) {
        if (!row.is_array()) throw std::runtime_error(MALFORMED_REPLY);
        rows.emplace_back(row.begin(), row.end());
    }
    return rows;
}
}  // namespace

// Held by shared pointer so that a pending asynchronous call can outlive the service object. The
// constructor fills the first three fields by position, so their order matters. An empty token
// with expiry 0 means none has been obtained yet.
struct SpreadsheetService::State {
    ServiceAccountCredential credential;
    std::string spreadsheetId, baseUrl;
    std::function<long long()> now = SystemNow;
    std::string token;
    long long tokenExpiry = 0;

    std::string SpreadsheetUrl() const { return baseUrl + "/v4/spreadsheets/" + Encode(spreadsheetId); }
    std::string ValuesUrl(const std::string& title) const {
        // The title is encoded together with its range, since a slash or question mark in it would
        // otherwise change the address. "My Tab" becomes "My%20Tab%21A1%3AZZ".
        return SpreadsheetUrl() + "/values/" + Encode(SheetRange(title)) +
               "?valueRenderOption=UNFORMATTED_VALUE&dateTimeRenderOption=FORMATTED_STRING&majorDimension=ROWS";
    }

    std::shared_ptr<WebRequest> StartToken() {
        const std::string body = "grant_type=" + Encode("urn:ietf:params:oauth:grant-type:jwt-bearer") +
                                 "&assertion=" + credential.SignedJwt(SCOPE, now());
        engine::WebRequestOptions options;
        // Redirects are refused because only the original address passed IsAllowedAddress;
        // following one could carry the assertion elsewhere. Start does the same for the token.
        options.maxRedirects = 0;
        options.headers.emplace_back("User-Agent", APPLICATION_NAME);
        return WebRequest::Post(credential.tokenUri(), body, "application/x-www-form-urlencoded", std::move(options));
    }

    // The token of a finished token request, kept; throws with a fixed text.
    std::string TakeToken(const WebRequest& r, long long askedAt) {
        if (r.result() != engine::WebResult::Success) {
            std::string why = r.responseCode() >= 400 ? "HTTP " + std::to_string(r.responseCode()) : "no answer";
            throw std::runtime_error(std::string(ServiceAccountCredential::AUTHENTICATION_ERROR) +
                                     ": the token service refused the sign-in (" + why + ")");
        }
        Json doc = Json::parse(r.text(), nullptr, false);
        // An empty token is rejected too, because TokenValid takes an empty string to mean that
        // there is none.
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("access_token") ||
            !doc["access_token"].is_string() || doc["access_token"].get_ref<const std::string&>().empty())
            throw std::runtime_error(std::string(ServiceAccountCredential::AUTHENTICATION_ERROR) +
                                     ": malformed token reply");
        long long lifetime = 3600;
        if (doc.contains("expires_in") && doc["expires_in"].is_number_integer())
            lifetime = doc["expires_in"].get<long long>();
        token = doc["access_token"].get<std::string>();
        // Counted from the moment of asking, so a slow reply can't make the token seem fresher
        // than it is. Asked at 1000 with a lifetime of 3600, it is renewed from 4540 on. With a
        // lifetime of 60 or less it serves the current call only.
        tokenExpiry = askedAt + lifetime - TOKEN_MARGIN_SECONDS;
        return token;
    }

    bool TokenValid() const { return !token.empty() && now() < tokenExpiry; }

    std::string Token() {
        if (TokenValid()) return token;
        // Read before the request starts, as TakeToken's expiry calculation expects.
        long long askedAt = now();
        auto r = StartToken();
        Await(*r);
        return TakeToken(*r, askedAt);
    }

    static std::shared_ptr<WebRequest> Start(const std::string& method, const std::string& url,
                                             const std::string& token, std::string body) {
        engine::WebRequestOptions options;
        options.maxRedirects = 0;
        options.headers.emplace_back("Authorization", "Bearer " + token);
        options.headers.emplace_back("User-Agent", APPLICATION_NAME);
        // Only requests with a body declare a content type; the reads pass an empty one.
        if (!body.empty()) options.headers.emplace_back("Content-Type", "application/json");
        return WebRequest::Send(method, url, std::move(body), std::move(options));
    }

    Json Call(const std::string& method, const std::string& url, std::string body = {}) {
        // Token may itself block and throw, in which case this request is never sent.
        auto r = Start(method, url, Token(), std::move(body));
        Await(*r);
        if (r->result() != engine::WebResult::Success) throw std::runtime_error(ErrorOf(*r));
        Json doc = Json::parse(r->text(), nullptr, false);
        // An empty or non-JSON body is an error even on success, also for the writes, which ignore
        // the document.
        if (doc.is_discarded()) throw std::runtime_error(MALFORMED_REPLY);
        return doc;
    }

    // The reply document, or the error; the token is fetched first when it is not kept.
    static void CallAsync(const std::shared_ptr<State>& self, const std::string& method, const std::string& url,
                          std::function<void(const std::string&, const Json*)> done) {
        // Everything is captured by value: when a token must be fetched first, this runs after
        // CallAsync has returned and its reference parameters are gone. `self` keeps the State
        // alive until then.
        auto send = [self, method, url, done](const std::string& token) {
            auto r = Start(method, url, token, {});
            r->OnComplete([done](WebRequest& req) {
                if (req.result() != engine::WebResult::Success) return done(ErrorOf(req), nullptr);
                Json doc = Json::parse(req.text(), nullptr, false);
                if (doc.is_discarded()) return done(MALFORMED_REPLY, nullptr);
                // `doc` is local, so the pointer is valid only during the callback. Failures pass
                // a null document with a text, success an empty text with a document.
                done("", &doc);
            });
        };
        // Calls started before a first token arrives each request their own; the last reply is the
        // one kept.
        if (self->TokenValid()) return send(self->token);
        long long askedAt = self->now();
        auto r = self->StartToken();
        r->OnComplete([self, askedAt, send, done](WebRequest& req) {
            std::string token;
            // TakeToken's exception is turned into an error for `done`, so it doesn't escape into
            // the code running the completion. Sending stays outside the try, so only sign-in
            // failures are reported here.
            try {
                token = self->TakeToken(req, askedAt);
            } catch (const std::exception& e) {
                return done(e.what(), nullptr);
            }
            send(token);
        });
    }
};

// The checks read from `_s` because the parameters have been moved from. Trailing slashes are
// dropped since SpreadsheetUrl adds its own.
SpreadsheetService::SpreadsheetService(ServiceAccountCredential credential, std::string spreadsheetId,
                                       std::string baseUrl)
    : _s(std::make_shared<State>(State{std::move(credential), std::move(spreadsheetId), std::move(baseUrl)})) {
    // The assertion and the token must never cross the network in clear.
    if (!IsAllowedAddress(_s->credential.tokenUri())) throw std::runtime_error(ServiceAccountCredential::AUTHENTICATION_ERROR);
    if (!IsAllowedAddress(_s->baseUrl))
        throw std::runtime_error("the spreadsheet service address must be https, or http to this machine");
    while (!_s->baseUrl.empty() && _s->baseUrl.back() == '/') _s->baseUrl.pop_back();
}

// Cancels nothing: a read still waiting for its token holds its own reference to the State and
// goes on to call back.
SpreadsheetService::~SpreadsheetService() = default;

// An empty function restores the system clock, as calling an empty std::function would throw. A
// kept token stays and its expiry is compared with the new clock.
void SpreadsheetService::SetClock(std::function<long long()> now) { _s->now = now ? std::move(now) : SystemNow; }

// Scheme and host are compared in lower case, and the host as a whole: "localhost.example" doesn't
// count as this machine. A missing host is refused even for https.
bool SpreadsheetService::IsAllowedAddress(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return false;
    std::string s = url.substr(0, scheme);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string host = HostOf(url, scheme);
    if (host.empty()) return false;
    if (s == "https") return true;
    for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s == "http" && (host == "127.0.0.1" || host == "[::1]" || host == "localhost");
}

// A space becomes %20, not a plus sign, so the result fits both a path and a form body.
std::string SpreadsheetService::Encode(const std::string& text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

Spreadsheet SpreadsheetService::GetSpreadsheet() { return ParseSpreadsheet(_s->Call("GET", _s->SpreadsheetUrl())); }

std::optional<SheetRows> SpreadsheetService::GetSheetValues(const std::string& sheetTitle) {
    return ParseValues(_s->Call("GET", _s->ValuesUrl(sheetTitle)));
}

void SpreadsheetService::AddSheets(const std::vector<std::string>& titles) {
    Json requests = Json::array();
    // The double braces make each level an object holding one pair:
    // {"addSheet":{"properties":{"title":"Config"}}}. An empty list of titles still sends a
    // request.
    for (const std::string& t : titles) requests.push_back({{"addSheet", {{"properties", {{"title", t}}}}}});
    Json body = {{"requests", requests}};
    _s->Call("POST", _s->SpreadsheetUrl() + ":batchUpdate", body.dump());
}

void SpreadsheetService::UpdateValues(const std::string& range, const std::string& majorDimension,
                                      const ValueGrid& values) {
    Json grid = Json::array();
    for (const auto& line : values) {
        Json l = Json::array();
        // Null tells the service to skip the cell, while an empty string overwrites it with an
        // empty value. For {{"a","b"}} at A1, "ROWS" fills A1 and B1, "COLUMNS" A1 and A2.
        for (const auto& v : line) l.push_back(v ? Json(*v) : Json(nullptr));
        grid.push_back(std::move(l));
    }
    Json body = {{"range", range}, {"majorDimension", majorDimension}, {"values", grid}};
    _s->Call("PUT", _s->SpreadsheetUrl() + "/values/" + Encode(range) + "?valueInputOption=RAW", body.dump());
}

void SpreadsheetService::GetSpreadsheetAsync(SpreadsheetCallback callback) {
    State::CallAsync(_s, "GET", _s->SpreadsheetUrl(), [callback](const std::string& error, const Json* doc) {
        if (!doc) return callback(error, nullptr);
        std::optional<Spreadsheet> s;
        // Only the parsing is guarded. With the callback inside the try, an exception of its own
        // would call it a second time. The spreadsheet it receives lives only until it returns.
        try {
            s = ParseSpreadsheet(*doc);
        } catch (const std::exception& e) {
            return callback(e.what(), nullptr);
        }
        callback("", &*s);
    });
}

void SpreadsheetService::GetSheetValuesAsync(const std::string& sheetTitle, RowsCallback callback) {
    State::CallAsync(_s, "GET", _s->ValuesUrl(sheetTitle), [callback](const std::string& error, const Json* doc) {
        if (!doc) return callback(error, nullptr);
        std::optional<SheetRows> rows;
        try {
            rows = ParseValues(*doc);
        } catch (const std::exception& e) {
            return callback(e.what(), nullptr);
        }
        // Null rows can mean failure or an empty sheet, so the receiver must tell them apart by
        // the error text.
        callback("", rows ? &*rows : nullptr);
    });
}

}  // namespace Quobix::Config::Google
