#pragma once
// Whether any network is reachable, as the operating system reports its interfaces. Nothing is
// sent: an interface that is up, not loopback and holds an address counts.
#include <span>
#include <string_view>

namespace carpark {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct NetworkInterface {
    std::string_view name;
    bool up = false;
    bool loopback = false;
    bool hasAddress = false;  // an IPv4 address, or an IPv6 address beyond link-local
};

// A mobile data interface (rmnet*, ccmni*, wwan*, pdp_ip*, ...) gives carrier; any other usable
// one gives local area network, which wins when both are up, as phones prefer Wi-Fi.
NetworkReachability ReachabilityOf(std::span<const NetworkInterface> interfaces);

// The interfaces of this machine, through getifaddrs; not reachable when they cannot be listed.
NetworkReachability QueryNetworkReachability();

}  // namespace carpark
