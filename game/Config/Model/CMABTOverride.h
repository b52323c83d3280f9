#pragma once
// A change that members of a group get in one record of another table (table "ABTOverride").
#include <memory>
#include <string>

#include "game/Config/Model/CMABTGroup.h"

namespace Quobix::Config::Model {

class CMABTOverride : public IConfigModel {
public:
    std::string id;
    std::shared_ptr<CMABTGroup> group;
    bool active = false;
    std::string sheet;
    std::string itemId;
    std::string property;
    std::string value;

    const std::string& Id() const override { return id; }

    static const Quobix::Reflection::TypeInfo& StaticType();
    const Quobix::Reflection::TypeInfo& GetType() const override { return StaticType(); }
};

}  // namespace Quobix::Config::Model
