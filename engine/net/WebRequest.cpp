/*
 * Runs HTTP requests on one shared libcurl multi handle that moves only when Step is called. Send
 * fills a request and hands it to Start, which either fails it on the spot or puts it in the
 * active map. Step performs the transfers, libcurl delivers headers and body through two
 * callbacks, and Complete turns the libcurl code and HTTP status into a result. Every ending goes
 * through Finish, which sets the result once and then runs the completion callbacks. Nothing here
 * locks, so all calls belong on one thread.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <chrono>
#include <map>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/net/Network.h"

namespace engine {

namespace {

// The shared pointer in active keeps a request alive while libcurl holds raw pointers to it, so a
// caller may drop its own. hook stays 0 until the frame hook is installed, and a negative
// lastEngine means no step has been measured yet.
struct State {
    CURLM* multi = nullptr;
    std::map<CURL*, std::shared_ptr<WebRequest>> active;
    int hook = 0;
    double ioWaitMax = 0.005;
    double lastEngine = -1;  // engine clock and wall clock at the previous step
    std::chrono::steady_clock::time_point lastWall;
};
// Never deleted, so a request destroyed during program exit can still reach the multi handle.
State& S() {
    static State* s = new State();
    return *s;
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The address's scheme in lower case, or empty when it has none.
std::string Scheme(const std::string& url) {
    size_t p = url.find("://");
    if (p == std::string::npos || p == 0) return "";
    std::string s = url.substr(0, p);
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return "";
    return Lower(s);
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.pop_back();
    size_t b = s.find_first_not_of(" \t");
    return b == std::string::npos ? "" : s.substr(b);
}

}  // namespace

struct WebRequestAccess {
    static size_t OnBody(char* data, size_t size, size_t n, void* user) {
        auto* r = static_cast<WebRequest*>(user);
        size_t bytes = size * n;
        // Checked before the append, so _body never passes the cap. With a cap of 100 and 90 bytes
        // held, a chunk of 10 is taken and one of 11 stops the transfer.
        if (r->_body.size() + bytes > r->_options.maxBodyBytes) {
            r->_overCap = true;
            return 0;  // stops the transfer
        }
        r->_body.insert(r->_body.end(), data, data + bytes);
        return bytes;
    }
    static size_t OnHeader(char* data, size_t size, size_t n, void* user) {
        auto* r = static_cast<WebRequest*>(user);
        size_t bytes = size * n;
        std::string line(data, bytes);
        if (line.rfind("HTTP/", 0) == 0) {  // a new response (after a redirect or a 100)
            r->_statusLine = Trim(line);
            r->_responseHeaders.clear();
        } else if (size_t colon = line.find(':'); colon != std::string::npos) {
            // Lower-case names are what GetResponseHeader compares with. Splitting at the first
            // colon keeps a value such as 12:30 whole.
            r->_responseHeaders.emplace_back(Lower(Trim(line.substr(0, colon))), Trim(line.substr(colon + 1)));
        }
        // Any other count would make libcurl fail the transfer, so lines without a colon are
        // accepted and dropped.
        return bytes;
    }
    static bool Start(const std::shared_ptr<WebRequest>& r);
    static void Complete(WebRequest& r, CURLcode code);
    static void Release(WebRequest& r);
};

const char* WebResultName(WebResult r) {
    switch (r) {
        case WebResult::InProgress: return "InProgress";
        case WebResult::Success: return "Success";
        case WebResult::ConnectionError: return "ConnectionError";
        case WebResult::ProtocolError: return "ProtocolError";
        case WebResult::DataProcessingError: return "DataProcessingError";
    }
    return "?";
}

// On false the request has already been finished with an error, so Send still returns a usable
// object whose callbacks run as soon as they are added.
bool WebRequestAccess::Start(const std::shared_ptr<WebRequest>& r) {
    State& s = S();
    std::string scheme = Scheme(r->_url);
    if (scheme != "http" && scheme != "https") {
        r->Finish(WebResult::ConnectionError, scheme.empty() ? "Unsupported address: " + WebRequest::RedactedUrl(r->_url)
                                                             : "Unsupported protocol: " + scheme);
        return false;
    }
    if (auto o = Network::reachabilityOverride(); o && *o == NetworkReachability::NotReachable) {
        r->Finish(WebResult::ConnectionError, "Network unreachable (offline)");
        return false;
    }
    // Runs once per process and keeps its outcome, so after a failure every later request that
    // gets this far ends here too.
    static bool globalInit = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    if (!globalInit) {
        r->Finish(WebResult::ConnectionError, "Network library failed to start");
        return false;
    }
    if (!s.multi) s.multi = curl_multi_init();
    CURL* e = curl_easy_init();
    if (!s.multi || !e) {
        if (e) curl_easy_cleanup(e);
        r->Finish(WebResult::ConnectionError, "Network library failed to start");
        return false;
    }
    r->_easy = e;
    curl_easy_setopt(e, CURLOPT_URL, r->_url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, r->_options.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, r->_options.maxRedirects)));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "vorl/1.0");
    // libcurl writes up to CURL_ERROR_SIZE bytes here, which is 256, the size of _curlError.
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->_curlError);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequestAccess::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequestAccess::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, r.get());
    // Refuses early when the server announces too large a body; OnBody still counts for when no
    // size is announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r->_options.maxBodyBytes));
    if (r->_method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (r->_method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        if (r->_method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, r->_method.c_str());
        // libcurl does not copy this data, so _requestBody must stay unchanged until Release. The
        // explicit size allows zero bytes in the body.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->_requestBody.data());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r->_requestBody.size()));
    }
    curl_slist* headers = nullptr;
    // The append copies the string, but the list itself must outlive the transfer, so Release
    // frees it.
    for (auto& [k, v] : r->_options.headers) headers = curl_slist_append(headers, (k + ": " + v).c_str());
    r->_headerList = headers;
    if (headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);

    // Zero would select libcurl's own connect time-out here and switch off the low-speed check
    // below, hence the floor of 1.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, std::max(1L, r->_options.connectTimeoutSeconds));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, r->_options.lowSpeedBytesPerSecond));
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, r->_options.lowSpeedSeconds));
    // NaN, infinity, zero and negative values take the default, so each started transfer has a
    // finite deadline: begun at 12 with a time-out of 3, it expires at 15.
    const double timeout = std::isfinite(r->_options.timeoutSeconds) && r->_options.timeoutSeconds > 0
                               ? r->_options.timeoutSeconds
                               : WebRequestOptions::DEFAULT_TIMEOUT_SECONDS;
    r->_deadline = FrameLoop::realtime() + timeout;
    if (curl_multi_add_handle(s.multi, e) != CURLM_OK) {
        Release(*r);
        r->Finish(WebResult::ConnectionError, "Network library refused the request");
        return false;
    }
    s.active[e] = r;
    if (!s.hook) s.hook = FrameLoop::AddHook(FramePhase::Input, [] { WebRequests::Step(); });
    return true;
}

// Can run repeatedly because both pointers are cleared. The handle must leave the multi handle
// before its cleanup, and the header list is freed last because the easy handle refers to it.
void WebRequestAccess::Release(WebRequest& r) {
    if (r._easy) {
        CURL* e = static_cast<CURL*>(r._easy);
        if (S().multi) curl_multi_remove_handle(S().multi, e);
        curl_easy_cleanup(e);
        r._easy = nullptr;
    }
    if (r._headerList) {
        curl_slist_free_all(static_cast<curl_slist*>(r._headerList));
        r._headerList = nullptr;
    }
}

// Reads the status from the easy handle, so Step releases it only afterwards. The cap is tested
// first because stopping in OnBody also arrives as a libcurl error and would otherwise be reported
// as a connection failure.
void WebRequestAccess::Complete(WebRequest& r, CURLcode code) {
    long status = 0;
    curl_easy_getinfo(static_cast<CURL*>(r._easy), CURLINFO_RESPONSE_CODE, &status);
    r._responseCode = status;
    if (r._overCap || code == CURLE_FILESIZE_EXCEEDED) {
        r._body.clear();
        r.Finish(WebResult::DataProcessingError,
                 "Response body exceeds the limit of " + std::to_string(r._options.maxBodyBytes) + " bytes");
        return;
    }
    if (code != CURLE_OK) {
        std::string text = r._curlError[0] ? std::string(r._curlError) : curl_easy_strerror(code);
        r.Finish(WebResult::ConnectionError, text);
        return;
    }
    // The body is kept, so callers can read an error page. With redirects off, a 302 is below 400
    // and counts as success.
    if (status >= 400) {
        r.Finish(WebResult::ProtocolError, r._statusLine.empty() ? "HTTP " + std::to_string(status) : r._statusLine);
        return;
    }
    r.Finish(WebResult::Success, "");
}

// Requests ---------------------------------------------------------------------

std::shared_ptr<WebRequest> WebRequest::Send(const std::string& method, const std::string& url, std::string body,
                                             WebRequestOptions options) {
    std::shared_ptr<WebRequest> r(new WebRequest());
    r->_method = method;
    r->_url = url;
    r->_requestBody = std::move(body);
    r->_options = std::move(options);
    WebRequestAccess::Start(r);
    return r;
}
std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, WebRequestOptions options) {
    return Send("GET", url, "", std::move(options));
}
std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, std::string body, const std::string& contentType,
                                             WebRequestOptions options) {
    options.headers.emplace_back("Content-Type", contentType);
    return Send("POST", url, std::move(body), std::move(options));
}

WebRequest::~WebRequest() { WebRequestAccess::Release(*this); }

std::string WebRequest::GetResponseHeader(const std::string& name) const {
    std::string want = Lower(name);
    for (auto& [k, v] : _responseHeaders)
        if (k == want) return v;
    return "";
}

// Drops the fragment, cuts the user part up to the last @ before the path, then masks the values
// after each equals sign: u:p@h/p?key=1&b=2#x becomes h/p?key=*&b=*.
std::string WebRequest::RedactedUrl(const std::string& url) {
    std::string out = url;
    size_t fragment = out.find('#');
    if (fragment != std::string::npos) out.erase(fragment);
    size_t start = out.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    size_t authorityEnd = out.find_first_of("/?", start);
    if (authorityEnd == std::string::npos) authorityEnd = out.size();
    size_t at = out.rfind('@', authorityEnd - 1);
    if (authorityEnd > start && at != std::string::npos && at >= start) {
        out.erase(start, at + 1 - start);
        authorityEnd -= at + 1 - start;
    }
    size_t q = out.find('?', authorityEnd);
    if (q == std::string::npos) return out;
    std::string query = out.substr(q + 1), redacted;
    size_t from = 0;
    // Using <= gives a trailing & its empty pair, so a=1& becomes a=*&.
    while (from <= query.size()) {
        size_t amp = query.find('&', from);
        std::string pair = query.substr(from, amp == std::string::npos ? std::string::npos : amp - from);
        if (!redacted.empty() || from > 0) redacted.push_back('&');
        size_t eq = pair.find('=');
        redacted += eq == std::string::npos ? pair : pair.substr(0, eq) + "=*";
        if (amp == std::string::npos) break;
        from = amp + 1;
    }
    return out.substr(0, q + 1) + redacted;
}

void WebRequest::Finish(WebResult r, std::string error) {
    if (isDone()) return;
    _result = r;
    _error = std::move(error);
    if (r != WebResult::Success)
        Log::Info("WebRequest: " + _method + " " + RedactedUrl(_url) + ": " + WebResultName(r) + " (" + _error + ")");
    // The result is already set, so a callback that calls OnComplete runs the new function at once
    // instead of changing this list.
    auto callbacks = std::move(_onComplete);
    _onComplete.clear();
    for (auto& fn : callbacks)
        if (fn) fn(*this);
}

void WebRequest::OnComplete(std::function<void(WebRequest&)> fn) {
    if (!fn) return;
    if (isDone()) fn(*this);
    else _onComplete.push_back(std::move(fn));
}

void WebRequest::Abort() {
    if (isDone()) return;
    // Erasing the map entry may drop the last reference while Finish still needs the object.
    auto keep = shared_from_this();
    if (_easy) S().active.erase(static_cast<CURL*>(_easy));
    WebRequestAccess::Release(*this);
    Finish(WebResult::ConnectionError, "Request aborted");
}

WaitUntil WebRequest::Wait() {
    auto self = shared_from_this();
    return WaitUntil([self] { return self->isDone(); });
}

// A null request counts as done, so awaiting it does not hang.
WaitForWebRequest::WaitForWebRequest(std::shared_ptr<WebRequest> request)
    : WaitUntil([r = std::move(request)] { return !r || r->isDone(); }) {}

// Engine side ----------------------------------------------------------------------

void WebRequests::Step() {
    State& s = S();
    if (!s.multi || s.active.empty()) return;
    int running = 0;
    curl_multi_perform(s.multi, &running);
    // When the engine clock ran ahead of the wall clock since the last step (a headless
    // run at fixed frame time), give the network some of that time, so that time-outs
    // on the engine clock do not fire on servers that would answer in real time.
    const double engineNow = FrameLoop::realtime();
    const auto wallNow = std::chrono::steady_clock::now();
    double wait = 0;
    if (s.lastEngine >= 0) {
        double engineStep = engineNow - s.lastEngine;
        double wallStep = std::chrono::duration<double>(wallNow - s.lastWall).count();
        // An engine step of 16 ms that took 2 ms of wall time leaves 14 ms, cut to the default
        // limit of 5. A windowed frame gives about zero.
        wait = std::clamp(engineStep - wallStep, 0.0, s.ioWaitMax);
    }
    s.lastEngine = engineNow;
    s.lastWall = wallNow;
    if (running > 0 && wait > 0) {
        int fds = 0;
        curl_multi_poll(s.multi, nullptr, 0, static_cast<int>(wait * 1000 + 0.5), &fds);
        curl_multi_perform(s.multi, &running);
    }
    // Collected first and completed below, because callbacks may start or abort requests and so
    // change the active map.
    std::vector<std::pair<std::shared_ptr<WebRequest>, CURLcode>> done;
    int left = 0;
    while (CURLMsg* m = curl_multi_info_read(s.multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        auto it = s.active.find(m->easy_handle);
        if (it == s.active.end()) continue;
        done.emplace_back(it->second, m->data.result);
        s.active.erase(it);
    }
    // Time-outs on the engine clock, after the transfers had their chance this frame.
    const double now = FrameLoop::realtime();
    std::vector<std::shared_ptr<WebRequest>> expired;
    for (auto it = s.active.begin(); it != s.active.end();) {
        if (it->second->_deadline > 0 && now >= it->second->_deadline) {
            expired.push_back(it->second);
            it = s.active.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& [r, code] : done) {
        WebRequestAccess::Complete(*r, code);
        WebRequestAccess::Release(*r);
    }
    // Finish ignores the time-out if a callback above has already aborted the request.
    for (auto& r : expired) {
        WebRequestAccess::Release(*r);
        r->Finish(WebResult::ConnectionError, "Request timeout");
    }
}

void WebRequests::set_ioWaitSeconds(double seconds) { S().ioWaitMax = std::max(0.0, seconds); }
int WebRequests::activeCount() { return static_cast<int>(S().active.size()); }

void WebRequests::AbortAll() {
    // Copied because Abort erases from the map; requests that callbacks start meanwhile are not
    // aborted.
    std::vector<std::shared_ptr<WebRequest>> all;
    for (auto& [e, r] : S().active) all.push_back(r);
    for (auto& r : all) r->Abort();
}

}  // namespace engine
