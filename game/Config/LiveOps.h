#pragma once
// Joins the live operations to the game: fills the late links of the configuration
// chain (flat configuration, configuration model, A/B groups, live-event registry) and
// adds the run report's "liveOps" section. The boot scene calls it once.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Quobix::Config::LiveOps {

void Link();
// Adds a field to the "liveOps" section, after the configuration chain's own ones.
void AddReportField(const std::string& name, std::function<nlohmann::ordered_json()> fn);
// Empties every live-operations manager (tests).
void ResetAll();

}  // namespace Quobix::Config::LiveOps
