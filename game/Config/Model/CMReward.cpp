/*
 * Describes a reward milestone to reflection under a short and a full type name, built on the
 * first StaticType call and then shared.
 */
#include "game/Config/Model/CMReward.h"

namespace Quobix::Config::Model {

using Quobix::Reflection::TypeBuilder;
using Quobix::Reflection::TypeInfo;

namespace {
std::string Full(const char* name) { return std::string("Quobix.Config.Model.") + name; }
}  // namespace

const TypeInfo& CMReward::StaticType() {
    // The last field passes a third argument because its column name differs from the member name:
    // the column "prefabId" fills templateId. Dropping it would leave the field tied to
    // "templateId".
    static const TypeInfo type = TypeBuilder<CMReward>("CMReward", Full("CMReward"))
                                     .Field("id", &CMReward::id)
                                     .Field("index", &CMReward::index)
                                     .Field("localeId", &CMReward::localeId)
                                     .Field("cost", &CMReward::cost)
                                     .Field("type", &CMReward::type)
                                     .Field("rewardId", &CMReward::rewardId)
                                     .Field("rewardIcon", &CMReward::rewardIcon)
                                     .Field("templateId", &CMReward::templateId, "prefabId")
                                     .Build();
    return type;
}

}  // namespace Quobix::Config::Model
