#pragma once
// State shared by the configuration model's loading, processing and query files.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/Config/ConfigModelManager.h"
#include "game/Config/HostedSteps.h"

namespace Quobix::Config::detail {

// The tables of one processed document.
struct LoadedModel {
    std::vector<std::shared_ptr<ConfigModelTable>> tables;  // in the order first met
    std::vector<std::pair<const Reflection::TypeInfo*, std::vector<const Reflection::MemberInfo*>>> fields;
};

struct ModelState {
    engine::Event<> onInit;
    engine::Event<std::string> onError;
    std::string remoteUri;
    int version = 0;
    bool initialised = false;
    LoadedModel model;
    ConfigModelManager::LoadReport report;
    std::vector<const Reflection::TypeInfo*> extraTypes;
    HostedSteps steps{"ConfigModelManager"};
};
ModelState& M();

// Breaks the references between records so that dropped tables free their rows.
void Release(LoadedModel& model);

}  // namespace Quobix::Config::detail
