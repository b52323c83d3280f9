/*
 * A record with one boolean switch that starts false; Id and GetType let code holding just the
 * base class identify it.
 */
#pragma once
// Table "ConfigValue": switches published with the model.
#include <string>

#include "game/Config/Model/IConfigModel.h"

namespace Quobix::Config::Model {

class CMConfigValue : public IConfigModel {
public:
    std::string id;
    bool eventIndicators = false;

    const std::string& Id() const override { return id; }

    static const Quobix::Reflection::TypeInfo& StaticType();
    const Quobix::Reflection::TypeInfo& GetType() const override { return StaticType(); }
};

}  // namespace Quobix::Config::Model
