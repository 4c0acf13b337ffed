#pragma once
// What the game asks of the device: network reachability and quitting.

namespace carpark {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

struct Device {
    NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    bool quitRequested = false;

    void Quit() { quitRequested = true; }
};

}  // namespace carpark
