/*
 * Keeps one process-wide table from action name to callable. Register fills it, Run looks a name
 * up and calls the entry in place, and Names lists the entries in sorted order.
 */
#include "game/tools/DevActions.h"

#include <map>

#include "engine/core/Log.h"

namespace Quobix::Tools {

namespace {
std::map<std::string, std::function<void()>>& Actions() {
    // Allocated once and never freed, so the table outlives other statics destroyed at exit.
    static auto* actions = new std::map<std::string, std::function<void()>>();
    return *actions;
}
}  // namespace

// Registering a name again replaces its earlier action.
void DevActions::Register(const std::string& name, std::function<void()> action) { Actions()[name] = std::move(action); }
void DevActions::Unregister(const std::string& name) { Actions().erase(name); }

bool DevActions::Run(const std::string& name) {
    auto it = Actions().find(name);
    if (it == Actions().end()) {
        engine::Log::Warning("[DevActions] no developer action " + name);
        return false;
    }
    auto action = it->second;  // the action may unregister itself
    action();
    return true;
}

std::vector<std::string> DevActions::Names() {
    std::vector<std::string> out;
    for (const auto& [name, fn] : Actions()) out.push_back(name);
    return out;
}

void DevActions::Clear() { Actions().clear(); }

}  // namespace Quobix::Tools
