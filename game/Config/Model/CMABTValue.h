#pragma once
// A value that differs for the members of a group (table "ABTValue").
#include <memory>
#include <string>

#include "game/Config/Model/CMABTGroup.h"

namespace Quobix::Config::Model {

class CMABTValue : public IConfigModel {
public:
    std::string id;
    std::shared_ptr<CMABTGroup> group;
    bool active = false;
    std::string defaultValue;
    std::string groupValue;

    const std::string& Id() const override { return id; }

    static const Quobix::Reflection::TypeInfo& StaticType();
    const Quobix::Reflection::TypeInfo& GetType() const override { return StaticType(); }
};

}  // namespace Quobix::Config::Model
