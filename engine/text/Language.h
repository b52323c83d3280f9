#pragma once
// The engine's language names: English names written as one word ("English",
// "ChineseSimplified", "SerboCroatian", "Unknown"), and the system locale mapped onto them.
#include <string>
#include <string_view>
#include <vector>

namespace engine::Languages {

// Every name the engine knows, "Unknown" last.
const std::vector<std::string>& Names();
// "fr_FR.UTF-8", "pt-BR", "zh_TW" ... to a language name. "C", "POSIX" and an empty
// locale read as English; an unlisted language is "Unknown".
std::string FromLocale(std::string_view locale);
// The language of the first of LC_ALL, LC_MESSAGES and LANG that is set.
std::string System();

}  // namespace engine::Languages
