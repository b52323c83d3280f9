/*
 * Converts numbers to and from text with the standard from_chars and to_chars, so the device's
 * locale has no influence on the result.
 */
#include "game/foundation/TextNumbers.h"

#include <charconv>
#include <cmath>

namespace TextNumbers {
namespace {
template <class T>
std::optional<T> Parse(std::string_view text) {
    text = Trim(text);
    // from_chars rejects a leading plus, so it is taken off first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    T v{};
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Parsing must reach the end of the text: "12abc" stops after 12 and gives nothing, as does a
    // value too large for the type.
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    // from_chars reads "inf" and "nan" as valid floating-point values.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(v)) return std::nullopt;
    return v;
}
template <class T>
std::string Fmt(T v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string("0");
}
}  // namespace

std::string_view Trim(std::string_view t) {
    const char* ws = " \t\r\n\f\v";
    size_t a = t.find_first_not_of(ws);
    if (a == std::string_view::npos) return {};
    size_t b = t.find_last_not_of(ws);
    return t.substr(a, b - a + 1);
}
std::optional<float> ParseFloat(std::string_view t) { return Parse<float>(t); }
std::optional<double> ParseDouble(std::string_view t) { return Parse<double>(t); }
std::optional<int> ParseInt(std::string_view t) { return Parse<int>(t); }
std::string Format(float v) { return Fmt(v); }
std::string Format(double v) { return Fmt(v); }

}  // namespace TextNumbers
