#pragma once
// Invariant number text: what the stored values and remote lists are written in.
#include <optional>
#include <string>
#include <string_view>

namespace TextNumbers {

// Whole text as a number (surrounding white space and a leading '+' allowed).
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
std::optional<int> ParseInt(std::string_view text);
// Shortest text that reads back as the same value ("57", "12.5").
std::string Format(float v);
std::string Format(double v);

std::string_view Trim(std::string_view text);

}  // namespace TextNumbers
