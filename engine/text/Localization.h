#pragma once
// The localisation table: a text per key and language, loaded from JSON files named
// after their language ("French.json"):
//   { "TXT_PLAY": "Jouer", "FONT_MAIN": { "text": "", "asset": "DroidSansFallback" } }
// An entry may name an asset (a font) for its language. A key missing from the
// current language reads as the key itself.
//
// The current language is the set one or, when none is set, the system locale's; when
// the table lacks it, "Chinese" stands for either Chinese script and the reverse, then
// English, then the first language loaded.
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

struct LocalizedEntry {
    std::string text;
    std::string asset;  // an object name for this language (a font), empty when none
};

class Localization {
public:
    // Loads every "<Language>.json" in the folder; false when one failed (logged).
    static bool LoadFolder(const std::string& folder);
    // Loads (or merges into) one language; false and a logged error when the file is bad.
    static bool LoadFile(const std::string& path, const std::string& language);
    static bool LoadText(const std::string& json, const std::string& language, const std::string& source = "text");
    static void Clear();

    static std::vector<std::string> languages();  // sorted
    static bool HasLanguage(const std::string& language);

    // The setting: a language name, or empty for the system locale's.
    static void SetLanguage(const std::string& language);
    static const std::string& languageSetting();
    static const std::string& CurrentLanguage();

    // The text of the current language, or the key itself.
    static std::string GetTranslation(const std::string& key);
    static bool TryGetTranslation(const std::string& key, std::string& text);
    // The current language's entry of a key, or null.
    static const LocalizedEntry* GetEntry(const std::string& key);
    static const LocalizedEntry* GetEntry(const std::string& key, const std::string& language);

    // Raised when the current language changes (localised components refresh).
    static Event<>& OnLanguageChanged();
};

}  // namespace engine
