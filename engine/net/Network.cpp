/*
 * Tells whether the device has a network by looking at its interfaces, unless an override is set,
 * which is returned without looking. No traffic is sent, so an interface that is up counts even if
 * no host answers.
 */
#include "engine/net/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace engine {
namespace {
std::optional<NetworkReachability>& Override() {
    static std::optional<NetworkReachability> o;
    return o;
}
}  // namespace

NetworkReachability Network::reachability() {
    if (Override()) return *Override();
    // Reachable when an interface other than loopback is up with an address.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An interface may be listed without an address, so the pointer is tested before its
        // family is read below.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
            continue;
        int family = i->ifa_addr->sa_family;
        up = family == AF_INET || family == AF_INET6;
    }
    // The list belongs to the caller once getifaddrs succeeds, so the loop ends by its condition
    // and not by a return.
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Network::SetReachabilityOverride(std::optional<NetworkReachability> value) { Override() = value; }
std::optional<NetworkReachability> Network::reachabilityOverride() { return Override(); }

}  // namespace engine
