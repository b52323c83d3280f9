#pragma once
// Web requests on libcurl's multi interface, driven by the frame loop (start of each
// frame) and awaitable from routines:
//
//   auto req = WebRequest::Get(url, {.timeoutSeconds = 3});
//   co_await req->Wait();
//   if (req->result() == WebResult::Success) Use(req->text());
//
// Only http and https addresses are fetched; anything else fails before any I/O.
// The time-out runs on the engine clock (FrameLoop::realtime), so a headless run at a
// fixed frame time times out after the same number of frames as a windowed one after
// the same seconds. Completion callbacks and routine resumption happen on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

enum class WebResult {
    InProgress,
    Success,              // any HTTP status below 400, with a body of zero or more bytes
    ConnectionError,      // transport failure, time-out, refused address, abort, offline
    ProtocolError,        // HTTP status 400 or above
    DataProcessingError,  // the body went over its size cap
};
const char* WebResultName(WebResult r);

struct WebRequestOptions {
    // Every request ends: a finite time-out (engine clock; 0 or less takes the default),
    // and a transfer slower than lowSpeedBytesPerSecond for lowSpeedSeconds (wall clock)
    // is dropped, so a server trickling a byte now and then cannot hold it for ever.
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 30;
    double timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;
    long lowSpeedBytesPerSecond = 64;
    long lowSpeedSeconds = 10;
    long connectTimeoutSeconds = 15;
    size_t maxBodyBytes = 32u * 1024 * 1024;  // a larger body fails the request
    std::vector<std::pair<std::string, std::string>> headers;
    int maxRedirects = 8;  // followed only to http and https
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    // Each starts the request at once.
    static std::shared_ptr<WebRequest> Get(const std::string& url, WebRequestOptions options = {});
    static std::shared_ptr<WebRequest> Post(const std::string& url, std::string body, const std::string& contentType,
                                            WebRequestOptions options = {});
    static std::shared_ptr<WebRequest> Send(const std::string& method, const std::string& url, std::string body,
                                            WebRequestOptions options = {});
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& url() const { return _url; }
    // The address as logs show it: no user name or password, no query values
    // ("https://host/p?key=*&token=*").
    static std::string RedactedUrl(const std::string& url);
    const std::string& method() const { return _method; }
    bool isDone() const { return _result != WebResult::InProgress; }
    WebResult result() const { return _result; }
    bool isNetworkError() const { return _result == WebResult::ConnectionError; }
    bool isHttpError() const { return _result == WebResult::ProtocolError; }
    // Empty on success; otherwise what went wrong ("HTTP/1.1 404 Not Found", "Request timeout", ...).
    const std::string& error() const { return _error; }
    long responseCode() const { return _responseCode; }
    const std::vector<uint8_t>& data() const { return _body; }
    std::string text() const { return std::string(_body.begin(), _body.end()); }
    // A response header by case-insensitive name; empty when absent.
    std::string GetResponseHeader(const std::string& name) const;

    // Runs once when the request ends (at once when it already has).
    void OnComplete(std::function<void(WebRequest&)> fn);
    void Abort();
    // co_await req->Wait() in a routine resumes once the request is done.
    WaitUntil Wait();

private:
    friend class WebRequests;
    friend struct WebRequestAccess;
    WebRequest() = default;
    void Finish(WebResult r, std::string error);

    std::string _method, _url, _requestBody;
    WebRequestOptions _options;
    WebResult _result = WebResult::InProgress;
    std::string _error;
    long _responseCode = 0;
    std::string _statusLine;
    std::vector<uint8_t> _body;
    std::vector<std::pair<std::string, std::string>> _responseHeaders;
    std::vector<std::function<void(WebRequest&)>> _onComplete;
    double _deadline = 0;
    bool _overCap = false;
    void* _easy = nullptr;
    void* _headerList = nullptr;
    char _curlError[256] = {};
};

// Awaits a request in a routine: co_await WaitForWebRequest(req).
struct WaitForWebRequest : WaitUntil {
    explicit WaitForWebRequest(std::shared_ptr<WebRequest> request);
};

// The engine side: the frame loop steps transfers at the start of every frame.
class WebRequests {
public:
    // Moves transfers on, completes finished and timed-out requests. Hooked into the
    // frame loop on the first request; tests may call it directly.
    static void Step();
    // A headless run advances the engine clock faster than real time; a frame with
    // transfers in flight then waits for the network for at most this long (default
    // 5 ms), so that fast servers answer within time-outs measured on the engine clock.
    // Frames that take real time (windowed) do not wait.
    static void set_ioWaitSeconds(double seconds);
    static int activeCount();
    static void AbortAll();
};

}  // namespace engine
