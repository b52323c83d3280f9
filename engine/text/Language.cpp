/*
 * Turns a locale string, or the locale set in the environment, into one of the engine's language
 * names. System picks the variable and hands its value to FromLocale, which lowercases it, splits
 * off the region, settles Chinese by script or region and looks other codes up in a constant
 * table. Nothing is cached between calls except the fixed name list.
 */
#include "engine/text/Language.h"

#include <cctype>
#include <cstdlib>

namespace engine::Languages {
namespace {
// A language may own several rows, as he and iw do. Codes must be lowercase, because FromLocale
// compares them with lowercased text.
struct Code {
    const char* code;
    const char* name;
};
// ISO 639 codes (and their old forms) of the engine's languages.
constexpr Code CODES[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
    {"ca", "Catalan"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},      {"en", "English"},
    {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},     {"de", "German"},
    {"el", "Greek"},     {"he", "Hebrew"},     {"iw", "Hebrew"},     {"is", "Icelandic"},  {"id", "Indonesian"},
    {"in", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
    {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},
    {"pt", "Portuguese"}, {"ro", "Romanian"},  {"ru", "Russian"},    {"sh", "SerboCroatian"}, {"sr", "SerboCroatian"},
    {"hr", "SerboCroatian"}, {"bs", "SerboCroatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"}, {"es", "Spanish"},
    {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
    {"hu", "Hungarian"},
};
}  // namespace

const std::vector<std::string>& Names() {
    static const std::vector<std::string> names = {
        "Afrikaans", "Arabic",   "Basque",     "Belarusian", "Bulgarian",  "Catalan",   "Chinese",
        "Czech",     "Danish",   "Dutch",      "English",    "Estonian",   "Faroese",   "Finnish",
        "French",    "German",   "Greek",      "Hebrew",     "Icelandic",  "Indonesian", "Italian",
        "Japanese",  "Korean",   "Latvian",    "Lithuanian", "Norwegian",  "Polish",    "Portuguese",
        "Romanian",  "Russian",  "SerboCroatian", "Slovak",  "Slovenian",  "Spanish",   "Swedish",
        "Thai",      "Turkish",  "Ukrainian",  "Vietnamese", "ChineseSimplified", "ChineseTraditional",
        "Hungarian", "Unknown"};
    return names;
}

std::string FromLocale(std::string_view locale) {
    std::string l;
    for (char c : locale) l.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // Drop the encoding and modifier ("fr_fr.utf-8@euro").
    if (size_t cut = l.find_first_of(".@"); cut != std::string::npos) l.resize(cut);
    // The suffix is already cut here, so "C.UTF-8" arrives as "c" and reads as English.
    if (l.empty() || l == "c" || l == "posix") return "English";
    // "pt-BR" gives lang "pt" and rest "br"; a bare "fr" leaves rest empty.
    std::string lang = l.substr(0, l.find_first_of("_-"));
    std::string rest = lang.size() < l.size() ? l.substr(lang.size() + 1) : "";
    if (lang == "zh") {
        // A region must equal the whole rest, while a script may sit anywhere in it: "zh-Hans-HK"
        // has the rest "hans-hk", misses "hk" and so reads as simplified.
        if (rest.find("hant") != std::string::npos || rest == "tw" || rest == "hk" || rest == "mo")
            return "ChineseTraditional";
        if (rest.find("hans") != std::string::npos || rest == "cn" || rest == "sg") return "ChineseSimplified";
        return "Chinese";
    }
    for (const Code& c : CODES)
        if (lang == c.code) return c.name;
    return "Unknown";
}

std::string System() {
    // An empty variable counts as unset, but "C" in LC_ALL ends the search with English even when
    // LANG names French.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) return FromLocale(v);
    return "English";
}

}  // namespace engine::Languages
