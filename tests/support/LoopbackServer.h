#pragma once
// An HTTP server on 127.0.0.1 and a free port inside the test process (cpp-httplib),
// serving documents per path and counting the requests each path gets. Per path it can
// answer an HTTP error, hold the answer until released (or past any time-out), answer
// late, cut a body short of its Content-Length, or redirect anywhere.
//
//   LoopbackServer server;
//   server.Serve("/config_1.dat", LoopbackServer::Lzf(json));
//   server.Status("/missing", 404);
//   std::string url = server.Url("/config_1.dat");
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/foundation/CompressionUtils.h"

class LoopbackServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        std::string contentType = "application/octet-stream";
        double delaySeconds = 0;      // answer this late (wall clock)
        bool hold = false;            // answer only once released (or the server stops)
        size_t cutAt = std::string::npos;  // send only this many bytes of the declared body
        std::string location;         // redirect target (status 302)
    };

    LoopbackServer() {
        _server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        // One request per connection, so that stopping never waits on an idle client.
        _server.set_keep_alive_max_count(1);
        // The first request of a connection may arrive late from a busy client.
        _server.set_keep_alive_timeout(2);
        _server.set_read_timeout(1, 0);
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // stop() before the loop runs would be lost, and the join would wait for ever.
        for (int i = 0; i < 500 && !_server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Stop() {
        if (!_thread.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stopping = true;
        }
        _released.notify_all();
        _server.stop();
        _thread.join();
    }

    int port() const { return _port; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::string Url(const std::string& path) const { return Base() + path; }

    void Set(const std::string& path, Route route) {
        std::lock_guard<std::mutex> lock(_mutex);
        _routes[path] = std::move(route);
    }
    void Serve(const std::string& path, std::string body) {
        Route r;
        r.body = std::move(body);
        Set(path, std::move(r));
    }
    void Status(const std::string& path, int status) {
        Route r;
        r.status = status;
        r.body = "error " + std::to_string(status);
        Set(path, std::move(r));
    }
    void Hold(const std::string& path, std::string body) {
        Route r;
        r.body = std::move(body);
        r.hold = true;
        Set(path, std::move(r));
    }
    void Release(const std::string& path) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (auto it = _routes.find(path); it != _routes.end()) it->second.hold = false;
        }
        _released.notify_all();
    }
    void Cut(const std::string& path, std::string body, size_t keep) {
        Route r;
        r.body = std::move(body);
        r.cutAt = keep;
        Set(path, std::move(r));
    }
    void Redirect(const std::string& path, const std::string& location) {
        Route r;
        r.status = 302;
        r.location = location;
        Set(path, std::move(r));
    }
    // Every answer comes this much later (wall clock), on top of a route's own delay.
    void DelayAll(double seconds) {
        std::lock_guard<std::mutex> lock(_mutex);
        _delayAll = seconds;
    }

    int Requests(const std::string& path) const {
        std::lock_guard<std::mutex> lock(_mutex);
        auto it = _counts.find(path);
        return it == _counts.end() ? 0 : it->second;
    }
    int TotalRequests() const {
        std::lock_guard<std::mutex> lock(_mutex);
        int n = 0;
        for (auto& [p, c] : _counts) n += c;
        return n;
    }
    // Requests whose path starts with `prefix`.
    int RequestsUnder(const std::string& prefix) const {
        std::lock_guard<std::mutex> lock(_mutex);
        int n = 0;
        for (auto& [p, c] : _counts) n += p.rfind(prefix, 0) == 0 ? c : 0;
        return n;
    }

    static std::string Lzf(const std::string& text) {
        auto bytes = Quobix::Util::CompressionUtils::Compress(text);
        return std::string(bytes.begin(), bytes.end());
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        Route route;
        double delay = 0;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            ++_counts[req.path];
            auto it = _routes.find(req.path);
            if (it == _routes.end()) {
                res.status = 404;
                res.set_content("no route", "text/plain");
                return;
            }
            // Held answers wait for a release; bounded so the server always stops.
            _released.wait_for(lock, std::chrono::seconds(60), [&] {
                auto r = _routes.find(req.path);
                return _stopping || r == _routes.end() || !r->second.hold;
            });
            if (_stopping) return;
            route = _routes[req.path];
            delay = _delayAll + route.delaySeconds;
            if (delay > 0)
                _released.wait_for(lock, std::chrono::duration<double>(delay), [&] { return _stopping; });
            if (_stopping) return;
        }
        res.status = route.status;
        if (!route.location.empty()) {
            res.set_header("Location", route.location);
            return;
        }
        if (route.cutAt == std::string::npos) {
            res.set_content(route.body, route.contentType);
            return;
        }
        auto body = std::make_shared<std::string>(route.body);
        size_t keep = std::min(route.cutAt, body->size());
        res.set_content_provider(body->size(), route.contentType,
                                 [body, keep](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (offset < keep) return sink.write(body->data() + offset, keep - offset);
                                     return false;  // drops the connection short of the declared length
                                 });
    }

    httplib::Server _server;
    std::thread _thread;
    int _port = 0;
    mutable std::mutex _mutex;
    std::condition_variable _released;
    std::map<std::string, Route> _routes;
    std::map<std::string, int> _counts;
    double _delayAll = 0;
    bool _stopping = false;
};
