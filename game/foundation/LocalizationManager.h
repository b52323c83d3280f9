#pragma once
// The game's access to the localisation table.
#include <string>

class LocalizationManager {
public:
    // The current language as the table names it ("English", "Chinese", "Japanese"...).
    static std::string GetLanguage();
    // The text of a "TXT_*" key in the current language; the key itself when there is none.
    static std::string GetTranslation(const std::string& key);
};
