/*
 * Describes a wheel slice's five fields to the reflection code, which then creates slices and
 * reads or sets those fields by name. Column names equal field names here.
 */
#include "game/Config/Model/CMWheelReward.h"

namespace Quobix::Config::Model {

using Quobix::Reflection::TypeBuilder;
using Quobix::Reflection::TypeInfo;

namespace {
std::string Full(const char* name) { return std::string("Quobix.Config.Model.") + name; }
}  // namespace

const TypeInfo& CMWheelReward::StaticType() {
    // Built on the first call and then shared; the member cache uses its address as key.
    static const TypeInfo type = TypeBuilder<CMWheelReward>("CMWheelReward", Full("CMWheelReward"))
                                     .Field("id", &CMWheelReward::id)
                                     .Field("index", &CMWheelReward::index)
                                     .Field("type", &CMWheelReward::type)
                                     .Field("value", &CMWheelReward::value)
                                     .Field("icon", &CMWheelReward::icon)
                                     .Build();
    return type;
}

}  // namespace Quobix::Config::Model
