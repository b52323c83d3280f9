/*
 * Describes the override record to reflection, so that generic code can reach its fields by name;
 * the description is built on the first StaticType call and then shared.
 */
#include "game/Config/Model/CMABTOverride.h"

namespace Quobix::Config::Model {

using Quobix::Reflection::TypeBuilder;
using Quobix::Reflection::TypeInfo;

namespace {
std::string Full(const char* name) { return std::string("Quobix.Config.Model.") + name; }
}  // namespace

const TypeInfo& CMABTOverride::StaticType() {
    // The group is registered as a pointer to another record, not as an id. The value is
    // registered as text, so a target that is a number or a switch needs it converted first.
    static const TypeInfo type = TypeBuilder<CMABTOverride>("CMABTOverride", Full("CMABTOverride"))
                                     .Field("id", &CMABTOverride::id)
                                     .Field("group", &CMABTOverride::group)
                                     .Field("active", &CMABTOverride::active)
                                     .Field("sheet", &CMABTOverride::sheet)
                                     .Field("itemId", &CMABTOverride::itemId)
                                     .Field("property", &CMABTOverride::property)
                                     .Field("value", &CMABTOverride::value)
                                     .Build();
    return type;
}

}  // namespace Quobix::Config::Model
