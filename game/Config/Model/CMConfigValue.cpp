/*
 * Describes the switches record to reflection, built once on first use.
 */
#include "game/Config/Model/CMConfigValue.h"

namespace Quobix::Config::Model {

using Quobix::Reflection::TypeBuilder;
using Quobix::Reflection::TypeInfo;

namespace {
std::string Full(const char* name) { return std::string("Quobix.Config.Model.") + name; }
}  // namespace

const TypeInfo& CMConfigValue::StaticType() {
    // A new switch needs a Field entry here as well as a member in the class, or reflection will
    // not know it.
    static const TypeInfo type = TypeBuilder<CMConfigValue>("CMConfigValue", Full("CMConfigValue"))
                                     .Field("id", &CMConfigValue::id)
                                     .Field("eventIndicators", &CMConfigValue::eventIndicators)
                                     .Build();
    return type;
}

}  // namespace Quobix::Config::Model
