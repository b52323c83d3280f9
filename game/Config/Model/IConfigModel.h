#pragma once
// Every configuration-model record: reachable by name, with an id unique in its table.
#include <string>

#include "game/Config/Reflection/TypeInfo.h"

namespace Quobix::Config::Model {

class IConfigModel : public Quobix::Reflection::Reflectable {
public:
    virtual const std::string& Id() const = 0;
};

}  // namespace Quobix::Config::Model
