#pragma once
// The text form of a JSON value as the configuration readers see it: a string as it
// is, true/false as "True"/"False", numbers invariant (12.0 reads "12").
#include <string>

#include <nlohmann/json.hpp>

namespace Quobix::Config::JsonText {

std::string TextForm(const nlohmann::ordered_json& value);

}  // namespace Quobix::Config::JsonText
