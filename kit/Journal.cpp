/*
 * Keeps each entry in memory and, while a file is open, also appends it there as one line of JSON.
 * Add builds the object once, writes it, then stores it; the queries scan the stored entries and
 * return copies in the order of adding. Neither clearing nor reopening restarts the sequence
 * numbers.
 */
#include "kit/Journal.h"

#include <cstdio>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace kit {

void Journal::Open(const std::string& path) {
    Close();
    _path = path;
    if (path.empty()) return;
    constexpr long MAX_BYTES = 8L * 1024 * 1024;
    // The size is checked before the append handle exists, so an oversized file can be renamed
    // aside and the open below starts an empty one.
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fseek(f, 0, SEEK_END);
        long size = std::ftell(f);
        std::fclose(f);
        if (size > MAX_BYTES) std::rename(path.c_str(), (path + ".1").c_str());
    }
    _file = std::fopen(path.c_str(), "ab");
    if (!_file) engine::Log::Warning("[Kit] cannot write the journal " + path + "; it stays in memory");
}

void Journal::Close() {
    if (_file) std::fclose(_file);
    _file = nullptr;
}

void Journal::Add(const std::string& kind, nlohmann::ordered_json fields) {
    nlohmann::ordered_json e;
    e["seq"] = ++_seq;
    e["frame"] = engine::Time::frameCount();
    e["time"] = engine::FrameLoop::realtime();
    e["kind"] = kind;
    for (auto it = fields.begin(); it != fields.end(); ++it) e[it.key()] = it.value();
    if (_file) {
        // Invalid UTF-8 in a string is replaced here; the default handler would throw instead.
        std::string line = e.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
        std::fwrite(line.data(), 1, line.size(), _file);
        std::fflush(_file);
    }
    _entries.push_back(std::move(e));
}

std::vector<nlohmann::ordered_json> Journal::OfKind(const std::string& kind) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : _entries)
        if (e.value("kind", "") == kind) out.push_back(e);
    return out;
}

std::vector<nlohmann::ordered_json> Journal::Events(const std::string& name) const {
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : _entries)
        if (e.value("kind", "") == "event" && e.value("name", "") == name) out.push_back(e);
    return out;
}

}  // namespace kit
