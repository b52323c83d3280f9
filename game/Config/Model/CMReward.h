#pragma once
// One milestone of the treasure event's progress counter (table "Reward"). The field
// `templateId` is the column "prefabId".
#include <string>

#include "game/Config/Model/IConfigModel.h"

namespace Quobix::Config::Model {

class CMReward : public IConfigModel {
public:
    std::string id;
    int index = 0;
    std::string localeId;
    int cost = 0;
    int type = 0;  // 0 icon reward, 1 skin reward
    int rewardId = 0;
    std::string rewardIcon;
    std::string templateId;  // "Blue", "Gold" or "Skin"

    const std::string& Id() const override { return id; }
    int Index() const { return index; }
    const std::string& LocaleId() const { return localeId; }
    int Cost() const { return cost; }
    int Type() const { return type; }
    int RewardId() const { return rewardId; }
    const std::string& RewardIcon() const { return rewardIcon; }
    const std::string& TemplateId() const { return templateId; }

    static const Quobix::Reflection::TypeInfo& StaticType();
    const Quobix::Reflection::TypeInfo& GetType() const override { return StaticType(); }
};

}  // namespace Quobix::Config::Model
