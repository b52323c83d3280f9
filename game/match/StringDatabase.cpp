/*
 * Supplies bot names from text files, one list per script, each held as a single comma-joined
 * string. The first request for any list reads all three files into a shared cache, and later ones
 * reuse it until Reload empties it. BotNames joins the lists that suit a language and splits them
 * into separate names.
 */
#include "game/match/StringDatabase.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace {

struct Lists {
    std::string latin, chinese, japanese;
};

// Used when the shipped files are missing or empty, so a match always has names.
constexpr const char* FALLBACK_LATIN = "Blip,Zorbo,Munchy,Grubble,Snacko,Wobbly,Gulpo";

// Also strips the carriage return that Windows line ends leave before the newline; a line of
// blanks alone comes out empty.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return s.substr(b, e - b);
}

// One name per line; blank lines are skipped, and a line with a comma would split into
// two names, so it is skipped too.
std::string ReadList(const std::string& file, const char* fallback) {
    const std::string path = engine::Files::Combine(engine::Application::dataPath(), "data/bot_names/" + file);
    std::optional<std::string> text = engine::Files::ReadText(path, engine::Files::MAX_SETTINGS_BYTES);
    std::string joined;
    int skipped = 0;
    if (text) {
        size_t from = 0;
        // The last line needs no newline: its end is taken as the text's size, which pushes `from`
        // past the size and ends the loop. For "A\nB", of size 3, `from` goes 0, 2, 4.
        while (from <= text->size()) {
            size_t nl = text->find('\n', from);
            if (nl == std::string::npos) nl = text->size();
            std::string line = Trim(text->substr(from, nl - from));
            from = nl + 1;
            if (line.empty()) continue;
            if (line.find(',') != std::string::npos) {
                ++skipped;
                continue;
            }
            if (!joined.empty()) joined += ',';
            joined += line;
        }
    }
    if (skipped > 0)
        engine::Log::Warning("[StringDatabase] skipped " + std::to_string(skipped) + " names with a comma in " + path);
    // Covers a file that cannot be read as well as one whose lines were all skipped, so the result
    // has at least one name.
    if (joined.empty()) {
        engine::Log::Warning("[StringDatabase] no names in " + path + ", using the built-in list");
        return fallback;
    }
    return joined;
}

std::optional<Lists>& Cache() {
    static std::optional<Lists> lists;
    return lists;
}

// The reference points into the cache, so it and the strings the LIST_NAME methods return are
// valid only until Reload.
const Lists& Get() {
    auto& c = Cache();
    if (!c) {
        Lists l;
        l.latin = ReadList("latin.txt", FALLBACK_LATIN);
        // The joined lists stay usable with the Latin names alone.
        l.chinese = ReadList("chinese.txt", FALLBACK_LATIN);
        l.japanese = ReadList("japanese.txt", FALLBACK_LATIN);
        c = std::move(l);
    }
    return *c;
}

}  // namespace

const std::string& StringDatabase::LIST_NAME() { return Get().latin; }
const std::string& StringDatabase::LIST_NAME_CHINESE() { return Get().chinese; }
const std::string& StringDatabase::LIST_NAME_JAPANESE() { return Get().japanese; }

std::vector<std::string> StringDatabase::Split(const std::string& list) {
    std::vector<std::string> out;
    size_t from = 0;
    while (from <= list.size()) {
        size_t comma = list.find(',', from);
        if (comma == std::string::npos) comma = list.size();
        // Empty pieces are dropped: "A,,B" gives "A" and "B", and an empty list gives no names.
        if (comma > from) out.push_back(list.substr(from, comma - from));
        from = comma + 1;
    }
    return out;
}

std::vector<std::string> StringDatabase::BotNames(const std::string& language) {
    // A copy, since the additions below must not reach the cached list. Names found in both lists
    // appear twice in the result.
    std::string list = LIST_NAME();
    if (language == "Chinese") list += "," + LIST_NAME_CHINESE();
    else if (language == "Japanese") list += "," + LIST_NAME_JAPANESE();
    return Split(list);
}

// Only empties the cache; the files are read again at the next request.
void StringDatabase::Reload() { Cache().reset(); }
