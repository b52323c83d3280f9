#pragma once
// Every developer-window button is also a named action ("Cheats.MaxSize"), so input
// scripts can press it headless: {"at": 9, "dev": "Cheats.MaxSize"}.
#include <functional>
#include <string>
#include <vector>

namespace Quobix::Tools {

class DevActions {
public:
    static void Register(const std::string& name, std::function<void()> action);
    static void Unregister(const std::string& name);
    // False (and logged) when no action has the name.
    static bool Run(const std::string& name);
    static std::vector<std::string> Names();
    static void Clear();
};

}  // namespace Quobix::Tools
