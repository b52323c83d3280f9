/*
 * These tests drive the HTTP client against a real server on the loopback interface, while the
 * engine runs headless frames. A request is started, FrameLoop::RunFrame is called in a loop until
 * isDone() turns true, and then the result, code, body and error text are checked. Two clocks are
 * at work: time-outs count engine time, which moves 1/30 s per frame, while the server's handlers
 * sleep in real time. The fixture resets the frame loop and the reachability override around each
 * test, because both are static state that would leak into the next one.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/Network.h"
#include "engine/net/WebRequest.h"

using namespace engine;

namespace {

// A loopback server on a free port, for the duration of a test.
class LoopbackServer {
public:
    LoopbackServer() {
        // Handlers run on the server's own threads, not on the thread that runs the frames, so
        // they share nothing with the tests except the atomic _stopping.
        _server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello world", "text/plain");
        });
        _server.Get("/empty", [](const httplib::Request&, httplib::Response& res) { res.status = 200; });
        _server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        // With set_content the response carries its length, so a client can know the size before
        // any of the 4000 bytes arrive.
        _server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(4000, 'x'), "application/octet-stream");
        });
        // Chunked, so the response announces no length and an over-long body can only be noticed
        // while it streams in. The provider is called again with the bytes sent so far as offset:
        // eight parts of 500 bytes, then done() at offset 4000.
        _server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 4000) {
                    sink.done();
                    return true;
                }
                std::string part(500, 'y');
                return sink.write(part.data(), part.size());
            });
        });
        _server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", "file:///etc/hostname");
        });
        // 1000 naps of 10 ms hold the answer back for about 10 s of real time. Polling _stopping
        // between naps lets the destructor end the wait within one nap.
        _server.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            // Never answers while the test runs; bounded so the server always stops.
            for (int i = 0; i < 1000 && !_stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content("late", "text/plain");
        });
        _server.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            // A byte every half second: alive, but far too slow.
            res.set_chunked_content_provider("text/plain", [this](size_t offset, httplib::DataSink& sink) {
                // Half a second is slept in 10 ms pieces so that shutdown is noticed quickly. The
                // stream ends by itself once offset passes 40, which is after 41 bytes or about 20
                // s.
                for (int i = 0; i < 50 && !_stopping; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (_stopping || offset > 40) {
                    sink.done();
                    return true;
                }
                return sink.write("x", 1);
            });
        });
        _server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.body + "|" + req.get_header_value("X-Test"), "text/plain");
        });
        // One request per connection, so that stopping never waits on an idle client.
        _server.set_keep_alive_max_count(1);
        _server.set_read_timeout(1, 0);
        _server.set_keep_alive_timeout(0);
        // The system picks the port here, so Url() is valid only from this line on, and test runs
        // side by side do not compete for a fixed port.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() before the loop runs would be lost, and the join would wait for ever.
        for (int i = 0; i < 500 && !_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~LoopbackServer() {
        // The order matters: the flag goes up first so that a handler in /hang or /trickle leaves
        // its loop, then the listener is stopped, and only then can the join return promptly.
        _stopping = true;
        _server.stop();
        _thread.join();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    // Written by the test's thread and read by handler threads, hence atomic.
    std::atomic<bool> _stopping{false};
};

class WebRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Console output is muted for the length of a test and switched on again in TearDown.
        Log::SetConsole(false);
        FrameLoop::Reset();
        Network::SetReachabilityOverride(std::nullopt);
    }
    void TearDown() override {
        // Requests still in flight are ended while the server is alive: the server is a member of
        // the fixture, so it is destroyed only after TearDown has returned.
        WebRequests::AbortAll();
        FrameLoop::Reset();
        Network::SetReachabilityOverride(std::nullopt);
        Log::SetConsole(true);
    }
    // Runs headless frames until the request ends (at most 10 s of engine time).
    static void RunUntilDone(const std::shared_ptr<WebRequest>& r) {
        // 300 frames of 1/30 s make 10 s, well past the 3 s time-out most tests set. The loop
        // gives up silently, so the caller's check of result() is what catches a request that
        // never ended.
        for (int i = 0; i < 300 && !r->isDone(); ++i) FrameLoop::RunFrame(1.0 / 30);
    }
    // GoogleTest builds a new fixture for each test, so each one gets its own server and port.
    LoopbackServer server;
};

TEST_F(WebRequestTest, OkWithABody) {
    auto r = WebRequest::Get(server.Url("/hello"), {.timeoutSeconds = 3});
    // Holds even if the server has already answered, since completion is delivered by running
    // frames and none has run yet.
    EXPECT_FALSE(r->isDone());
    RunUntilDone(r);
    EXPECT_EQ(r->result(), WebResult::Success);
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->text(), "hello world");
    EXPECT_EQ(r->error(), "");
    // The server sends the name as Content-Type, so asking for it in lower case also checks that
    // header lookup ignores case.
    EXPECT_EQ(r->GetResponseHeader("content-type"), "text/plain");
}

TEST_F(WebRequestTest, OkWithNoBody) {
    auto r = WebRequest::Get(server.Url("/empty"), {.timeoutSeconds = 3});
    RunUntilDone(r);
    EXPECT_EQ(r->result(), WebResult::Success);
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_TRUE(r->data().empty());
}

TEST_F(WebRequestTest, NotFoundIsAnHttpErrorWithItsStatusLine) {
    auto r = WebRequest::Get(server.Url("/missing"), {.timeoutSeconds = 3});
    RunUntilDone(r);
    // A 404 is a completed exchange: it is told apart from a connection failure, and the body the
    // server sent stays readable through text().
    EXPECT_EQ(r->result(), WebResult::ProtocolError);
    EXPECT_TRUE(r->isHttpError());
    EXPECT_EQ(r->responseCode(), 404);
    EXPECT_EQ(r->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(r->text(), "nope");
}

TEST_F(WebRequestTest, AServerThatNeverAnswersTimesOutOnTheEngineClock) {
    auto r = WebRequest::Get(server.Url("/hang"), {.timeoutSeconds = 3});
    double doneAt = -1;
    // RunUntilDone is not used here because the engine time of the very frame that ended the
    // request is needed.
    for (int i = 0; i < 300 && doneAt < 0; ++i) {
        FrameLoop::RunFrame(1.0 / 30);
        if (r->isDone()) doneAt = FrameLoop::realtime();
    }
    EXPECT_EQ(r->result(), WebResult::ConnectionError);
    EXPECT_EQ(r->error(), "Request timeout");
    // With frames of 1/30 s the clock reaches 3.0 at frame 90, so the request has to end in that
    // frame or, if rounding leaves the sum a hair short, in the next. The 1e-9 absorbs that
    // rounding.
    EXPECT_GE(doneAt, 3.0 - 1e-9);
    EXPECT_LT(doneAt, 3.0 + 1.0 / 30 + 1e-9);
    EXPECT_EQ(WebRequests::activeCount(), 0);
}

TEST_F(WebRequestTest, ABodyOverTheCapFails) {
    // The cap has to hold both when the length is announced up front and when it is discovered
    // part by part. Here 4000 bytes meet a cap of 1000; no partial body is left in data(), and the
    // error text names the limit.
    for (const char* path : {"/big", "/big-chunked"}) {
        auto r = WebRequest::Get(server.Url(path), {.timeoutSeconds = 3, .maxBodyBytes = 1000});
        RunUntilDone(r);
        EXPECT_EQ(r->result(), WebResult::DataProcessingError) << path;
        EXPECT_TRUE(r->data().empty()) << path;
        EXPECT_NE(r->error().find("1000"), std::string::npos) << r->error();
    }
    // The cap is inclusive: 4000 bytes under a cap of 4000 still succeed.
    auto fits = WebRequest::Get(server.Url("/big"), {.timeoutSeconds = 3, .maxBodyBytes = 4000});
    RunUntilDone(fits);
    EXPECT_EQ(fits->result(), WebResult::Success);
    EXPECT_EQ(fits->data().size(), 4000u);
}

TEST_F(WebRequestTest, OnlyHttpAndHttpsAddressesAreFetched) {
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1", "no-scheme",
                            "javascript:alert(1)", ""}) {
        bool called = false;
        auto r = WebRequest::Get(url);
        // Refused before any I/O: done at once, nothing in flight.
        EXPECT_TRUE(r->isDone()) << url;
        EXPECT_EQ(r->result(), WebResult::ConnectionError) << url;
        EXPECT_FALSE(r->error().empty());
        // Registering on a request that has already ended calls the callback inside OnComplete
        // itself. No frame is run before the check, and a caller must be ready for that.
        r->OnComplete([&](WebRequest&) { called = true; });
        EXPECT_TRUE(called);
    }
    EXPECT_EQ(WebRequests::activeCount(), 0);
    // Nor followed through a redirect.
    auto r = WebRequest::Get(server.Url("/to-file"), {.timeoutSeconds = 3});
    // The first address is plain http and passes the check, so this request does need frames. It
    // fails only once the Location header points to a file address.
    RunUntilDone(r);
    EXPECT_EQ(r->result(), WebResult::ConnectionError);
}

TEST_F(WebRequestTest, PostsWithHeadersAndReportsConnectionFailures) {
    auto r = WebRequest::Post(server.Url("/echo"), "payload", "text/plain", {.headers = {{"X-Test", "yes"}}});
    RunUntilDone(r);
    // The echo handler joins the body and the X-Test header with a bar, so one comparison proves
    // that both arrived.
    EXPECT_EQ(r->text(), "payload|yes");

    // A closed port: a transport error with its text.
    auto closed = WebRequest::Get("http://127.0.0.1:1/x", {.timeoutSeconds = 3});
    RunUntilDone(closed);
    EXPECT_EQ(closed->result(), WebResult::ConnectionError);
    EXPECT_FALSE(closed->error().empty());
}

struct Fetcher : MonoBehaviour {
    std::string got;
    WebResult result = WebResult::InProgress;
    // Stays -1 until the routine has finished. It is written last in Fetch, so a value of 0 or
    // more means that result and got are filled in.
    int frame = -1;
};
// The url is taken by value so that it lives in the coroutine's frame; a reference to the
// temporary made by server.Url() would dangle if the body ran after the calling expression had
// ended.
Routine Fetch(Fetcher* f, std::string url) {
    auto r = WebRequest::Get(url, {.timeoutSeconds = 3});
    co_await r->Wait();
    f->result = r->result();
    f->got = r->text();
    f->frame = Time::frameCount();
}

TEST_F(WebRequestTest, RoutinesAwaitRequestsAndCallbacksRunOnce) {
    auto* f = GameObject::Create("fetcher")->AddComponent<Fetcher>();
    f->StartCoroutine(Fetch(f, server.Url("/hello")));
    int callbacks = 0;
    auto r = WebRequest::Get(server.Url("/hello"), {.timeoutSeconds = 3});
    r->OnComplete([&](WebRequest& w) {
        ++callbacks;
        EXPECT_EQ(w.result(), WebResult::Success);
    });
    // The first loop waits for the routine, the next call for the separate request. Both ask for
    // the same address but may end in different frames.
    for (int i = 0; i < 300 && f->frame < 0; ++i) FrameLoop::RunFrame(1.0 / 30);
    RunUntilDone(r);
    EXPECT_EQ(f->result, WebResult::Success);
    EXPECT_EQ(f->got, "hello world");
    EXPECT_EQ(callbacks, 1);
}

TEST_F(WebRequestTest, AbortAndTheOfflineOverride) {
    auto r = WebRequest::Get(server.Url("/hang"));
    // One frame gets the request under way, so Abort acts on a live transfer. It takes effect at
    // once: the checks below run without another frame.
    FrameLoop::RunFrame(1.0 / 30);
    r->Abort();
    EXPECT_EQ(r->result(), WebResult::ConnectionError);
    EXPECT_EQ(r->error(), "Request aborted");
    EXPECT_EQ(WebRequests::activeCount(), 0);

    Network::SetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Network::reachability(), NetworkReachability::NotReachable);
    EXPECT_FALSE(Network::IsReachable());
    auto offline = WebRequest::Get(server.Url("/hello"));
    // With the override saying offline, a request to a server that is up and listening is refused
    // inside Get.
    EXPECT_TRUE(offline->isDone());
    EXPECT_EQ(offline->result(), WebResult::ConnectionError);
    Network::SetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_TRUE(Network::IsReachable());
    Network::SetReachabilityOverride(std::nullopt);
    Network::reachability();  // the interfaces' answer, whatever this machine has
}

}  // namespace

TEST_F(WebRequestTest, EveryRequestEndsAServerTricklingBytesIsDroppedAndAddressesAreLoggedRedacted) {
    // No time-out given: the default one still ends a request that never answers.
    WebRequests::set_ioWaitSeconds(0);
    auto hang = WebRequest::Get(server.Url("/hang?token=s3cret"), {.timeoutSeconds = 0});
    LogCapture log;
    // 1200 frames allow 40 s of engine time. With the I/O wait at 0 they pass much faster than
    // real time, and the clock read afterwards must match the default time-out to within 0.1 s.
    for (int i = 0; i < 30 * 40 && !hang->isDone(); ++i) FrameLoop::RunFrame(1.0 / 30);
    WebRequests::set_ioWaitSeconds(0.005);
    EXPECT_EQ(hang->error(), "Request timeout");
    EXPECT_NEAR(FrameLoop::realtime(), WebRequestOptions::DEFAULT_TIMEOUT_SECONDS, 0.1);
    EXPECT_TRUE(log.Contains("/hang?token=*", LogLevel::Info));
    EXPECT_FALSE(log.Contains("s3cret", LogLevel::Info));

    // A byte every half second, with a long time-out: the low-speed limit drops it.
    auto slow = WebRequest::Get(server.Url("/trickle"), {.timeoutSeconds = 1000, .lowSpeedSeconds = 1});
    auto start = std::chrono::steady_clock::now();
    // Bounded by real time, because the server trickles in real time. With a 20 ms sleep per
    // frame, 8 s hold at most 400 frames, about 13 s of engine time, so the 1000 s time-out cannot
    // be what ends the request.
    while (!slow->isDone() && std::chrono::steady_clock::now() - start < std::chrono::seconds(8)) {
        FrameLoop::RunFrame(1.0 / 30);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(slow->result(), WebResult::ConnectionError) << slow->error();

    // The cases pin the rules of redaction: user info and fragment are dropped, each query value
    // becomes a star while its name stays, and a name without an equals sign is left as it is. An
    // empty value gets a star too. An @ counts as user info only before the path, and there the
    // last one decides.
    struct Case {
        const char* url;
        const char* logged;
    } cases[] = {
        {"https://user:pw@example.com/a?key=1&sig=abc#frag", "https://example.com/a?key=*&sig=*"},
        {"http://example.com:8080/p?flag&x=", "http://example.com:8080/p?flag&x=*"},
        {"https://example.com/path@x", "https://example.com/path@x"},
        {"https://a@b@example.com", "https://example.com"},
    };
    for (const Case& c : cases) EXPECT_EQ(WebRequest::RedactedUrl(c.url), c.logged) << c.url;
}
