#pragma once
// What the game asks of the device: network reachability and quitting.
#include <optional>

#include "platform/device/network_reachability.h"

namespace carpark {

class Device {
public:
    // Asked of the operating system each time, unless a run has fixed the answer.
    NetworkReachability internetReachability() const {
        return reachabilityOverride_ ? *reachabilityOverride_ : QueryNetworkReachability();
    }
    // For the rest of the run (play scripts, tests), the device reports `reach`.
    void OverrideReachability(NetworkReachability reach) { reachabilityOverride_ = reach; }

    bool quitRequested = false;
    void Quit() { quitRequested = true; }

private:
    std::optional<NetworkReachability> reachabilityOverride_;
};

}  // namespace carpark
