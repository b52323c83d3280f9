/*
 * Describes the record that pairs a default with a group's value, built once on first use and
 * returned by reference after that.
 */
#include "game/Config/Model/CMABTValue.h"

namespace Quobix::Config::Model {

using Quobix::Reflection::TypeBuilder;
using Quobix::Reflection::TypeInfo;

namespace {
std::string Full(const char* name) { return std::string("Quobix.Config.Model.") + name; }
}  // namespace

const TypeInfo& CMABTValue::StaticType() {
    // Both values are registered as text, so neither carries a type of its own; the group is a
    // shared pointer to its record.
    static const TypeInfo type = TypeBuilder<CMABTValue>("CMABTValue", Full("CMABTValue"))
                                     .Field("id", &CMABTValue::id)
                                     .Field("group", &CMABTValue::group)
                                     .Field("active", &CMABTValue::active)
                                     .Field("defaultValue", &CMABTValue::defaultValue)
                                     .Field("groupValue", &CMABTValue::groupValue)
                                     .Build();
    return type;
}

}  // namespace Quobix::Config::Model
