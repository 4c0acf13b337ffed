#include "platform/device/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>

namespace carpark {

namespace {

// Names the kernels of phones and modems give their mobile data interfaces.
bool IsMobileDataName(std::string_view name) {
    for (std::string_view prefix : {"rmnet", "ccmni", "wwan", "pdp_ip", "v4-rmnet", "v4-ccmni"})
        if (name.starts_with(prefix)) return true;
    return false;
}

bool HoldsAddress(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) return true;
    if (address->sa_family != AF_INET6) return false;  // link-layer entries carry no route
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr);  // every interface that is up has one
}

}  // namespace

NetworkReachability ReachabilityOf(std::span<const NetworkInterface> interfaces) {
    bool carrier = false;
    for (const NetworkInterface& i : interfaces) {
        if (!i.up || i.loopback || !i.hasAddress) continue;
        if (!IsMobileDataName(i.name)) return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

NetworkReachability QueryNetworkReachability() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    // Each interface judged alone and the best kept is the whole list's answer (local area over
    // carrier over none), with nothing gathered on the heap: the game asks every few seconds.
    NetworkReachability reach = NetworkReachability::NotReachable;
    for (const ifaddrs* a = list; a; a = a->ifa_next) {
        const NetworkInterface one{a->ifa_name ? a->ifa_name : "", (a->ifa_flags & IFF_UP) != 0,
                                   (a->ifa_flags & IFF_LOOPBACK) != 0, HoldsAddress(a->ifa_addr)};
        reach = std::max(reach, ReachabilityOf({&one, 1}));  // the name lives in the list until freed
    }
    freeifaddrs(list);
    return reach;
}

}  // namespace carpark
