/*
 * Decides whether a text can be used as a name in C++ code, by a character check and a keyword
 * lookup that IsSafeName combines.
 */
#include "game/tools/SpreadsheetNames.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace Quobix::Config::Google::SpreadsheetNames {

// Explicit ASCII ranges keep the answer independent of the locale, and they reject accented
// letters, dots, slashes and spaces. "Level_2" passes and "2Level" fails on its first character.
// The empty test must come first because `name[0]` is read next.
bool IsIdentifier(const std::string& name) {
    if (name.empty()) return false;
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!letter(name[0])) return false;
    return std::all_of(name.begin(), name.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9'); });
}

bool IsCppKeyword(const std::string& name) {
    // The comparison is exact and case-sensitive: "class" is found, "Class" is not. The last row
    // goes beyond reserved words, with names that are special only in some contexts, such as
    // "final", and the macro NULL.
    static constexpr std::string_view KEYWORDS[] = {
        "alignas",   "alignof",      "and",         "and_eq",      "asm",          "auto",     "bitand",
        "bitor",     "bool",         "break",       "case",        "catch",        "char",     "char8_t",
        "char16_t",  "char32_t",     "class",       "compl",       "concept",      "const",    "consteval",
        "constexpr", "constinit",    "const_cast",  "continue",    "co_await",     "co_return", "co_yield",
        "decltype",  "default",      "delete",      "do",          "double",       "dynamic_cast", "else",
        "enum",      "explicit",     "export",      "extern",      "false",        "float",    "for",
        "friend",    "goto",         "if",          "inline",      "int",          "long",     "mutable",
        "namespace", "new",          "noexcept",    "not",         "not_eq",       "nullptr",  "operator",
        "or",        "or_eq",        "private",     "protected",   "public",       "register", "reinterpret_cast",
        "requires",  "return",       "short",       "signed",      "sizeof",       "static",   "static_assert",
        "static_cast", "struct",     "switch",      "template",    "this",         "thread_local", "throw",
        "true",      "try",          "typedef",     "typeid",      "typename",     "union",    "unsigned",
        "using",     "virtual",      "void",        "volatile",    "wchar_t",      "while",    "xor",
        "xor_eq",    "final",        "override",    "import",      "module",       "NULL"};
    return std::find(std::begin(KEYWORDS), std::end(KEYWORDS), std::string_view(name)) != std::end(KEYWORDS);
}

// Both tests are needed: "union" is a well-formed identifier but a keyword, while "a/b" is no
// keyword but not an identifier.
bool IsSafeName(const std::string& name) { return IsIdentifier(name) && !IsCppKeyword(name); }

}  // namespace Quobix::Config::Google::SpreadsheetNames
