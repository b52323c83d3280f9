#pragma once
// Joins the live operations to the game: fills the late links of the configuration
// chain (flat configuration, configuration model, A/B groups, live-event registry) and
// adds the run report's "liveOps" section. The boot scene calls it once.
namespace Quobix::Config::LiveOps {

void Link();
// Empties every live-operations manager (tests).
void ResetAll();

}  // namespace Quobix::Config::LiveOps
