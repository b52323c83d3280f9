/*
 * Turns typed properties into a JSON array that keeps their order and any repeated names.
 */
#include "kit/Analytics.h"

namespace kit {

const char* PropertyValue::typeName() const {
    // Indexed by the variant's alternative, so the names must stay in the order of Storage.
    static const char* names[] = {"bool", "int", "long", "float", "double", "string", "int[]"};
    return names[_v.index()];
}

nlohmann::ordered_json PropertyValue::ToJson() const {
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, _v);
}

nlohmann::ordered_json ToJson(const Properties& properties) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (const Property& p : properties)
        out.push_back({{"name", p.name}, {"type", p.value.typeName()}, {"value", p.value.ToJson()}});
    return out;
}

}  // namespace kit
