#pragma once
// Whether the device can reach the network, from its interfaces, unless overridden
// (tests, offline play). While overridden as not reachable, web requests fail at once.
#include <optional>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Network {
public:
    static NetworkReachability reachability();
    static bool IsReachable() { return reachability() != NetworkReachability::NotReachable; }
    static void SetReachabilityOverride(std::optional<NetworkReachability> value);
    static std::optional<NetworkReachability> reachabilityOverride();
};

}  // namespace engine
