#pragma once
// Bot names and loading-tip keys. The name lists are shipped data (one name per line
// under data/bot_names/ in the content folder), read once when first asked for and kept
// as comma-separated strings.
#include <array>
#include <string>
#include <vector>

class StringDatabase {
public:
    static const std::string& LIST_NAME();
    static const std::string& LIST_NAME_CHINESE();
    static const std::string& LIST_NAME_JAPANESE();
    static constexpr std::array<const char*, 11> LIST_TIPS{
        "TXT_LOADING_TIPS_0", "TXT_LOADING_TIPS_1", "TXT_LOADING_TIPS_2", "TXT_LOADING_TIPS_3",
        "TXT_LOADING_TIPS_4", "TXT_LOADING_TIPS_5", "TXT_LOADING_TIPS_6", "TXT_LOADING_TIPS_7",
        "TXT_LOADING_TIPS_8", "TXT_LOADING_TIPS_9", "TXT_LOADING_TIPS_10"};

    // The names bots draw from in this language: the Latin list, joined with the Chinese
    // or Japanese one for those languages, split at the commas.
    static std::vector<std::string> BotNames(const std::string& language);
    // Splits a comma-separated list, dropping empty pieces.
    static std::vector<std::string> Split(const std::string& list);

    // Forgets the loaded lists (tests that change the content folder).
    static void Reload();
};
