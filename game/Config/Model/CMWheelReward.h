#pragma once
// One prize-wheel slice (table "WheelReward").
#include <string>

#include "game/Config/Model/IConfigModel.h"

namespace Quobix::Config::Model {

class CMWheelReward : public IConfigModel {
public:
    std::string id;
    int index = 0;
    std::string type;  // "xp", "vorl" or "skin"
    int value = 0;     // amount, or skin index for "skin"
    std::string icon;

    const std::string& Id() const override { return id; }
    int Index() const { return index; }
    const std::string& Type() const { return type; }
    int Value() const { return value; }
    const std::string& Icon() const { return icon; }

    static const Quobix::Reflection::TypeInfo& StaticType();
    const Quobix::Reflection::TypeInfo& GetType() const override { return StaticType(); }
};

}  // namespace Quobix::Config::Model
