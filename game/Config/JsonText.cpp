/*
 * Turns one JSON value into plain text by its stored type; null gives an empty text, and arrays
 * and objects give their compact JSON.
 */
#include "game/Config/JsonText.h"

#include <charconv>
#include <cmath>

namespace Quobix::Config::JsonText {

std::string TextForm(const nlohmann::ordered_json& value) {
    switch (value.type()) {
        case nlohmann::ordered_json::value_t::string: return value.get<std::string>();
        case nlohmann::ordered_json::value_t::boolean: return value.get<bool>() ? "True" : "False";
        case nlohmann::ordered_json::value_t::number_integer: return std::to_string(value.get<int64_t>());
        case nlohmann::ordered_json::value_t::number_unsigned: return std::to_string(value.get<uint64_t>());
        case nlohmann::ordered_json::value_t::number_float: {
            double d = value.get<double>();
            char buf[64];
            // Without a format argument, to_chars writes the shortest text that reads back as the
            // same double, whatever the locale: 0.1 gives "0.1", not a long row of digits.
            auto [p, ec] = std::to_chars(buf, buf + sizeof buf, d);
            return ec == std::errc() ? std::string(buf, p) : "0";
        }
        case nlohmann::ordered_json::value_t::null: return "";
        default: return value.dump();
    }
}

}  // namespace Quobix::Config::JsonText
