/*
 * Runs an HTTP server on its own thread so that a client under test can go through a whole import
 * against it. A test constructs the object, fills it with sheets, hands the client a credential
 * that points back at it, and afterwards inspects the sheets and the recorded traffic. The client
 * first trades a signed assertion for a bearer token, and the spreadsheet routes then demand that
 * token before they reach their handler. Server threads and the test thread share the sheets,
 * tokens, clock and request log under one mutex.
 */
#pragma once
// A stand-in for the online spreadsheet service on 127.0.0.1 (cpp-httplib), in its v4
// REST shape: a token endpoint that checks the RS256 assertion with the public half of
// a key made for the test, a spreadsheet with sheets of cells, reads of a range (cells
// formatted in the sheet's German locale unless asked unformatted), batches of added
// sheets (an empty batch refused) and raw value writes. Every request is written down.
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

// The mutex is not recursive: public accessors and route handlers take it themselves, so none of
// them may be called with it held. Key, port and routes are set up in the constructor and need no
// lock afterwards.
class FakeSpreadsheetService {
public:
    using Json = nlohmann::ordered_json;

    // Cells are indexed row first, then column. Rows may differ in length, and a cell beyond a
    // row's end counts as empty.
    struct Sheet {
        int sheetId = 0;
        std::string title;
        // Cells: JSON values; null is an empty cell; {"date": serial, "text": "2024-01-01"} a date.
        std::vector<std::vector<Json>> cells;
    };
    // One request as it arrived, refused ones included. The multimap keeps a query parameter that
    // is sent more than once.
    struct Seen {
        std::string method, path;
        std::multimap<std::string, std::string> params;
        std::string authorization, body, userAgent;
    };

    static constexpr const char* EMAIL = "importer@quobix-test.iam.example";
    static constexpr const char* ID = "sheet-1";

    // The routes are registered before the thread starts, and every data member already has its
    // initial value by then, so the first request finds complete state. The lambdas hold this
    // object's address, which must therefore stay the same while the server runs.
    FakeSpreadsheetService() : _key(SharedKey()) {
        _server.Post("/token", [this](const httplib::Request& q, httplib::Response& r) { Token(q, r); });
        _server.Get(R"(/v4/spreadsheets/([^/]+))", [this](const httplib::Request& q, httplib::Response& r) {
            Guard(q, r, [&] { GetSpreadsheet(q, r); });
        });
        _server.Get(R"(/v4/spreadsheets/([^/]+)/values/(.+))", [this](const httplib::Request& q, httplib::Response& r) {
            Guard(q, r, [&] { GetValues(q, r); });
        });
        _server.Post(R"(/v4/spreadsheets/([^/]+):batchUpdate)", [this](const httplib::Request& q, httplib::Response& r) {
            Guard(q, r, [&] { BatchUpdate(q, r); });
        });
        _server.Put(R"(/v4/spreadsheets/([^/]+)/values/(.+))", [this](const httplib::Request& q, httplib::Response& r) {
            Guard(q, r, [&] { PutValues(q, r); });
        });
        // One request per connection keeps an idle client from holding up the stop in the
        // destructor.
        _server.set_keep_alive_max_count(1);
        _server.set_read_timeout(1, 0);
        // Binding happens here rather than on the thread, so the port is known and the base
        // address can be used as soon as the constructor returns.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Waits at most 500 times 10 ms, about five seconds, for the accept loop. A stop sent
        // before the loop runs would be lost, and the destructor's join would then hang.
        for (int i = 0; i < 500 && !_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~FakeSpreadsheetService() {
        // Stop ends the accept loop, which lets the join return. The join must finish before the
        // members go, because handlers still in progress use the mutex and the sheets.
        _server.stop();
        if (_thread.joinable()) _thread.join();
    }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(_port); }
    // Serves both as the address in the credential and as the audience the assertion must name, so
    // the two agree on host, port and path.
    std::string TokenUri() const { return Base() + "/token"; }

    // The PKCS#8 PEM of the private half, for a credential file.
    std::string PrivateKeyPem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PrivateKey(bio, _key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        char* data = nullptr;
        // The pointer leads into memory the BIO owns, so the text is copied into the string before
        // the BIO is freed.
        long n = BIO_get_mem_data(bio, &data);
        std::string pem(data, static_cast<size_t>(n));
        BIO_free(bio);
        return pem;
    }
    // The same key under a pass phrase.
    std::string EncryptedPrivateKeyPem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        char phrase[] = "phrase";
        // The 6 is the length of the pass phrase without its terminating zero and has to follow
        // the phrase if that changes.
        PEM_write_bio_PKCS8PrivateKey(bio, _key.get(), EVP_aes_128_cbc(), phrase, 6, nullptr, nullptr);
        char* data = nullptr;
        long n = BIO_get_mem_data(bio, &data);
        std::string pem(data, static_cast<size_t>(n));
        BIO_free(bio);
        return pem;
    }
    // The token address holds this instance's port, so the credential works only with the object
    // that made it and while that object lives.
    std::string CredentialJson() const {
        Json c = {{"type", "service_account"},
                  {"project_id", "quobix-test"},
                  {"private_key_id", "k1"},
                  {"private_key", PrivateKeyPem()},
                  {"client_email", EMAIL},
                  {"token_uri", TokenUri()}};
        return c.dump(2);
    }

    // Ids count up from 100 in the order sheets are added, and batch updates draw on the same
    // counter. Titles are not compared here, and a lookup by title yields the first match.
    void AddSheet(const std::string& title, std::vector<std::vector<Json>> cells) {
        std::lock_guard<std::mutex> lock(_mutex);
        _sheets.push_back({_nextSheetId++, title, std::move(cells)});
    }
    // Returns a copy made under the lock, so a test can examine it while the server goes on
    // writing. An unknown title gives an empty optional.
    std::optional<Sheet> GetSheet(const std::string& title) const {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const Sheet& s : _sheets)
            if (s.title == title) return s;
        return std::nullopt;
    }
    std::vector<std::string> Titles() const {
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<std::string> out;
        for (const Sheet& s : _sheets) out.push_back(s.title);
        return out;
    }
    // The service's clock (seconds since 1970), which judges the assertion's expiry.
    void SetNow(long long now) {
        std::lock_guard<std::mutex> lock(_mutex);
        _now = now;
    }
    // Hands out a snapshot; requests that arrive later do not show up in it.
    std::vector<Seen> Requests() const {
        std::lock_guard<std::mutex> lock(_mutex);
        return _seen;
    }
    // Matches the method exactly and the path by substring. The lock is taken inside Requests, so
    // it must not be held here.
    int Count(const std::string& method, const std::string& pathPart) const {
        int n = 0;
        for (const Seen& s : Requests()) n += s.method == method && s.path.find(pathPart) != std::string::npos;
        return n;
    }
    // The bodies of the batch updates the service accepted or refused, in order.
    std::vector<Json> Batches() const {
        std::vector<Json> out;
        for (const Seen& s : Requests())
            if (s.method == "POST" && s.path.find(":batchUpdate") != std::string::npos) out.push_back(Json::parse(s.body));
        return out;
    }
    // The parsed bodies of the value writes in order of arrival, including writes that were
    // refused and changed no cell.
    std::vector<Json> Writes() const {
        std::vector<Json> out;
        for (const Seen& s : Requests())
            if (s.method == "PUT") out.push_back(Json::parse(s.body));
        return out;
    }

private:
    // One key pair per test program: making one takes a while.
    static std::shared_ptr<EVP_PKEY> SharedKey() {
        static std::shared_ptr<EVP_PKEY> key(EVP_RSA_gen(2048), EVP_PKEY_free);
        return key;
    }

    // The error envelope of the spreadsheet routes. The token endpoint answers in the flat OAuth
    // form instead.
    static void Error(httplib::Response& r, int code, const std::string& status, const std::string& message) {
        r.status = code;
        Json e = {{"error", {{"code", code}, {"message", message}, {"status", status}}}};
        r.set_content(e.dump(), "application/json");
    }
    // The false leaves a plus sign as it is instead of turning it into a space, as suits a path
    // segment: "a%20b" becomes "a b" and "a+b" stays "a+b".
    static std::string Decode(const std::string& s) { return httplib::detail::decode_url(s, false); }

    void Note(const httplib::Request& q) {
        std::lock_guard<std::mutex> lock(_mutex);
        Seen s{q.method, q.path, {}, q.get_header_value("Authorization"), q.body, q.get_header_value("User-Agent")};
        for (const auto& [k, v] : q.params) s.params.emplace(k, v);
        _seen.push_back(std::move(s));
    }

    template <class F>
    void Guard(const httplib::Request& q, httplib::Response& r, F f) {
        // Recording comes before the checks, so a test can also see requests that end in 401 or
        // 404.
        Note(q);
        const std::string auth = q.get_header_value("Authorization");
        {
            // The lock covers just the token lookup. It has to be released before the handler
            // runs, since the handler locks the same mutex and would otherwise deadlock.
            std::lock_guard<std::mutex> lock(_mutex);
            // The prefix test runs first, which guarantees at least seven characters for the
            // substr. "Bearer ya29.fake-1" leaves "ya29.fake-1" for the lookup.
            if (auth.rfind("Bearer ", 0) != 0 || !_tokens.count(auth.substr(7)))
                return Error(r, 401, "UNAUTHENTICATED", "Request had invalid authentication credentials.");
        }
        if (q.matches.size() < 2 || Decode(q.matches[1]) != ID)
            return Error(r, 404, "NOT_FOUND", "Requested entity was not found.");
        f();
    }

    // Turns the URL alphabet back into the standard one and restores the padding a JWT leaves off,
    // because the decoder takes whole groups of four characters. Undecodable input gives an empty
    // string.
    static std::string B64UrlDecode(const std::string& in) {
        std::string s = in;
        for (char& c : s) c = c == '-' ? '+' : c == '_' ? '/' : c;
        while (s.size() % 4) s += '=';
        std::string out(s.size(), '\0');
        int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                reinterpret_cast<const unsigned char*>(s.data()), static_cast<int>(s.size()));
        if (n < 0) return "";
        // The decoder counts padding as zero bytes, so these are cut off again. "QQ" becomes
        // "QQ==", decodes to 3 bytes, and less 2 for the padding leaves the single byte "A".
        size_t pad = 0;
        for (size_t i = s.size(); i > 0 && s[i - 1] == '='; --i) ++pad;
        out.resize(static_cast<size_t>(n) - pad);
        return out;
    }

    // Checks the form, then the signature, then header, claims and times, and answers the first
    // failure with 400. This route bypasses Guard, as the client has no token yet, and so records
    // the request itself.
    void Token(const httplib::Request& q, httplib::Response& r) {
        Note(q);
        auto grant = [&](const std::string& why) {
            r.status = 400;
            r.set_content(Json{{"error", "invalid_grant"}, {"error_description", why}}.dump(), "application/json");
        };
        httplib::Params form;
        httplib::detail::parse_query_text(q.body, form);
        auto g = form.find("grant_type");
        auto a = form.find("assertion");
        if (g == form.end() || g->second != "urn:ietf:params:oauth:grant-type:jwt-bearer" || a == form.end())
            return grant("bad form");
        const std::string jwt = a->second;
        // For "a.b.c" the dots are at 1 and 3: the signed input is "a.b", exactly as sent and
        // still encoded, and the signature is "c".
        const size_t d1 = jwt.find('.'), d2 = jwt.find('.', d1 + 1);
        if (d1 == std::string::npos || d2 == std::string::npos) return grant("not a JWT");
        const std::string input = jwt.substr(0, d2), sig = B64UrlDecode(jwt.substr(d2 + 1));
        std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        // SHA-256 with an RSA key's default padding is what RS256 means. The verify call may
        // return 0 or a negative value on failure, so anything but 1 is refused.
        if (EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, _key.get()) != 1 ||
            EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(sig.data()), sig.size(),
                             reinterpret_cast<const unsigned char*>(input.data()), input.size()) != 1)
            return grant("Invalid JWT Signature.");
        // Parsing with exceptions off turns malformed JSON into a discarded value that the checks
        // below can refuse.
        Json header = Json::parse(B64UrlDecode(jwt.substr(0, d1)), nullptr, false);
        Json claims = Json::parse(B64UrlDecode(jwt.substr(d1 + 1, d2 - d1 - 1)), nullptr, false);
        // Ordered JSON compares members in sequence, so the header must hold exactly these two
        // with "alg" first.
        if (header != Json{{"alg", "RS256"}, {"typ", "JWT"}}) return grant("bad header");
        // The object test must come first, because value() throws on other types. A missing "iat"
        // or "exp" is inserted as null by the index operator and then fails the number test.
        if (!claims.is_object() || claims.value("iss", "") != EMAIL ||
            claims.value("scope", "") != "https://www.googleapis.com/auth/spreadsheets" ||
            claims.value("aud", "") != TokenUri() || !claims["iat"].is_number() || !claims["exp"].is_number())
            return grant("bad claims");
        const long long iat = claims["iat"].get<long long>(), exp = claims["exp"].get<long long>();
        long long now;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            now = _now;
        }
        // With the clock at 1000, an assertion with iat 1000 and exp 4600 passes. An exp of 4601
        // exceeds the hour, an exp of 1000 has already run out, and an iat of 1301 lies too far
        // ahead.
        if (exp > iat + 3600 || exp <= now || iat > now + 300) return grant("Invalid JWT: Token must be a short-lived token");
        std::string token;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // The counter makes each token distinct, so a test can tell a renewed token from a
            // reused one. Tokens are not removed again; the lifetime in the answer is only
            // reported.
            token = "ya29.fake-" + std::to_string(++_issued);
            _tokens.insert(token);
        }
        r.set_content(Json{{"access_token", token}, {"expires_in", 3599}, {"token_type", "Bearer"}}.dump(),
                      "application/json");
    }

    // The caller must hold the mutex for as long as it uses the pointer, since adding a sheet can
    // move the vector's elements.
    Sheet* Find(const std::string& title) {
        for (Sheet& s : _sheets)
            if (s.title == title) return &s;
        return nullptr;
    }

    void GetSpreadsheet(const httplib::Request&, httplib::Response& r) {
        std::lock_guard<std::mutex> lock(_mutex);
        Json sheets = Json::array();
        int index = 0;
        for (const Sheet& s : _sheets)
            sheets.push_back({{"properties", {{"sheetId", s.sheetId}, {"title", s.title}, {"index", index++}}}});
        r.set_content(Json{{"spreadsheetId", ID}, {"properties", {{"title", "Quobix model"}}}, {"sheets", sheets}}.dump(),
                      "application/json");
    }

    // A number as the German locale formats it: "1,5".
    static std::string German(const Json& v) {
        // Integers get no thousands separator, so 1234 becomes "1234". A floating-point 2.0 keeps
        // its fraction and becomes "2,0".
        std::string t = v.is_number_integer() ? std::to_string(v.get<long long>()) : Json(v.get<double>()).dump();
        for (char& c : t) c = c == '.' ? ',' : c;
        return t;
    }

    // A date cell yields its serial number only when values are unformatted and dates are not
    // asked for as text; otherwise it yields its text. Dates are handled first because they are
    // objects and would otherwise pass through whole.
    static Json Rendered(const Json& cell, bool unformatted, bool datesAsText) {
        if (cell.is_object() && cell.contains("date")) return (unformatted && !datesAsText) ? cell["date"] : cell["text"];
        if (unformatted) return cell;
        if (cell.is_boolean()) return cell.get<bool>() ? "WAHR" : "FALSCH";
        if (cell.is_number()) return German(cell);
        return cell;
    }

    void GetValues(const httplib::Request& q, httplib::Response& r) {
        const std::string range = Decode(q.matches[2]);
        const size_t bang = range.find('!');
        std::lock_guard<std::mutex> lock(_mutex);
        // Without a "!" the sheet stays null, and the test below then stops before it takes the
        // substring. "Items!A1:ZZ" looks up "Items"; no other cell range is accepted.
        Sheet* s = bang == std::string::npos ? nullptr : Find(range.substr(0, bang));
        if (!s || range.substr(bang + 1) != "A1:ZZ")
            return Error(r, 400, "INVALID_ARGUMENT", "Unable to parse range: " + range);
        const bool unformatted = q.get_param_value("valueRenderOption") == "UNFORMATTED_VALUE";
        const bool datesAsText = q.get_param_value("dateTimeRenderOption") == "FORMATTED_STRING";
        Json rows = Json::array();
        for (const auto& row : s->cells) {
            Json out = Json::array();
            for (const Json& c : row) out.push_back(c.is_null() ? Json("") : Rendered(c, unformatted, datesAsText));
            // Trailing empty cells are dropped, as the service does.
            while (!out.empty() && out.back() == "") out.erase(out.size() - 1);
            // An empty row between filled ones stays as an empty array, so later rows keep their
            // positions; only empty rows at the end are dropped. A sheet with nothing in it gets
            // an answer without "values".
            rows.push_back(out);
        }
        while (!rows.empty() && rows.back().empty()) rows.erase(rows.size() - 1);
        Json doc = {{"range", s->title + "!A1:ZZ1000"}, {"majorDimension", "ROWS"}};
        if (!rows.empty()) doc["values"] = rows;
        r.set_content(doc.dump(), "application/json");
    }

    void BatchUpdate(const httplib::Request& q, httplib::Response& r) {
        Json body = Json::parse(q.body, nullptr, false);
        if (!body.is_object() || !body["requests"].is_array() || body["requests"].empty())
            return Error(r, 400, "INVALID_ARGUMENT", "Must specify at least one request.");
        std::lock_guard<std::mutex> lock(_mutex);
        std::vector<std::string> titles;
        // All titles are checked before the first sheet is added, so a refused batch leaves the
        // spreadsheet unchanged.
        for (const Json& req : body["requests"]) {
            std::string t = req["addSheet"]["properties"].value("title", "");
            if (t.empty() || Find(t))
                return Error(r, 400, "INVALID_ARGUMENT",
                             "Invalid requests[0].addSheet: A sheet with the name \"" + t + "\" already exists.");
            titles.push_back(t);
        }
        Json replies = Json::array();
        for (const std::string& t : titles) {
            _sheets.push_back({_nextSheetId++, t, {}});
            // The counter has already moved on, so the id just given is one less.
            replies.push_back({{"addSheet", {{"properties", {{"sheetId", _nextSheetId - 1}, {"title", t}}}}}});
        }
        r.set_content(Json{{"spreadsheetId", ID}, {"replies", replies}}.dump(), "application/json");
    }

    void PutValues(const httplib::Request& q, httplib::Response& r) {
        if (q.get_param_value("valueInputOption") != "RAW")
            return Error(r, 400, "INVALID_ARGUMENT", "Invalid valueInputOption");
        const std::string range = Decode(q.matches[2]);
        Json body = Json::parse(q.body, nullptr, false);
        // The range in the body must equal the decoded one from the path. A missing "values" is
        // inserted as null here and so fails the array test.
        if (!body.is_object() || body.value("range", "") != range || !body["values"].is_array())
            return Error(r, 400, "INVALID_ARGUMENT", "Requested writing within range [" + range + "]");
        const std::string dim = body.value("majorDimension", "ROWS");
        if (dim != "ROWS" && dim != "COLUMNS") return Error(r, 400, "INVALID_ARGUMENT", "Invalid majorDimension");
        std::lock_guard<std::mutex> lock(_mutex);
        const size_t bang = range.find('!');
        Sheet* s = bang == std::string::npos ? nullptr : Find(range.substr(0, bang));
        // Writing starts at the top left cell. How far it reaches follows from the values sent,
        // not from the end of the range.
        if (!s || range.compare(bang + 1, 2, "A1") != 0)
            return Error(r, 400, "INVALID_ARGUMENT", "Unable to parse range: " + range);
        int cells = 0;
        const Json& values = body["values"];
        for (size_t a = 0; a < values.size(); ++a)
            for (size_t b = 0; b < values[a].size(); ++b) {
                const Json& v = values[a][b];
                if (v.is_null()) continue;  // a null entry leaves the cell as it is
                // With COLUMNS the outer index is the column: [[1,2],[3]] puts 1 in A1, 2 in A2
                // and 3 in B1. With ROWS the same values fill A1, B1 and A2.
                const size_t row = dim == "ROWS" ? a : b, col = dim == "ROWS" ? b : a;
                // The grid grows only as far as needed, and the gaps are filled with null, which
                // means empty. Cells the write does not mention keep their values.
                if (s->cells.size() <= row) s->cells.resize(row + 1);
                if (s->cells[row].size() <= col) s->cells[row].resize(col + 1);
                s->cells[row][col] = v;
                ++cells;
            }
        r.set_content(Json{{"spreadsheetId", ID}, {"updatedRange", range}, {"updatedCells", cells}}.dump(),
                      "application/json");
    }

    std::shared_ptr<EVP_PKEY> _key;
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    // Mutable so that the const accessors can lock it.
    mutable std::mutex _mutex;
    std::vector<Sheet> _sheets;
    int _nextSheetId = 100;
    // Read once at construction and then standing still until SetNow, so expiry does not depend on
    // how long a test runs.
    long long _now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::set<std::string> _tokens;
    int _issued = 0;
    std::vector<Seen> _seen;
};
