#pragma once
// Analytics values the game hands to the kit: ordered, typed properties.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace kit {

// The kit's numbering of its analytics providers.
enum class AnalyticsProvider { Kit = 0, GameAnalytics = 1, ProductAnalytics = 2 };

class PropertyValue {
public:
    using Storage = std::variant<bool, int32_t, int64_t, float, double, std::string, std::vector<int32_t>>;
    PropertyValue(bool v) : _v(v) {}
    PropertyValue(int v) : _v(static_cast<int32_t>(v)) {}
    PropertyValue(long v) : _v(static_cast<int64_t>(v)) {}
    PropertyValue(long long v) : _v(static_cast<int64_t>(v)) {}
    PropertyValue(float v) : _v(v) {}
    PropertyValue(double v) : _v(v) {}
    PropertyValue(const char* v) : _v(std::string(v ? v : "")) {}
    PropertyValue(std::string v) : _v(std::move(v)) {}
    PropertyValue(std::vector<int32_t> v) : _v(std::move(v)) {}

    const Storage& value() const { return _v; }
    // "bool", "int", "long", "float", "double", "string", "int[]".
    const char* typeName() const;
    nlohmann::ordered_json ToJson() const;

private:
    Storage _v;
};

struct Property {
    std::string name;
    PropertyValue value;
};
using Properties = std::vector<Property>;

nlohmann::ordered_json ToJson(const Properties& properties);

}  // namespace kit
