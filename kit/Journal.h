#pragma once
// What the game asked of the kit, in order: one JSON object per entry, kept in memory
// and appended as a line to a file in the persistent folder (kit_journal.jsonl).
//   {"seq":4,"frame":31,"time":1.03,"kind":"event","name":"mainview","properties":[...],...}
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kit {

class Journal {
public:
    // Appends to this file from now on (empty: memory only). A file over 8 MiB is rotated.
    void Open(const std::string& path);
    void Close();
    ~Journal() { Close(); }

    // Adds frame, time and sequence fields in front of the entry's own.
    void Add(const std::string& kind, nlohmann::ordered_json fields);
    const std::vector<nlohmann::ordered_json>& entries() const { return _entries; }
    // Entries of one kind, and of the kind "event" with one name.
    std::vector<nlohmann::ordered_json> OfKind(const std::string& kind) const;
    std::vector<nlohmann::ordered_json> Events(const std::string& name) const;
    void Clear() { _entries.clear(); }
    const std::string& path() const { return _path; }

private:
    std::vector<nlohmann::ordered_json> _entries;
    std::FILE* _file = nullptr;
    std::string _path;
    long _seq = 0;
};

}  // namespace kit
