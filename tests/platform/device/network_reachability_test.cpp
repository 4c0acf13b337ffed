/*
 * Checks how a list of network interfaces comes down to one reachability answer, and how an
 * override takes the place of what the device reports. The first test passes hand-made lists
 * straight to ReachabilityOf, so its results don't depend on the machine running it; the second
 * goes through an engine's device.
 */
#include "platform/device/network_reachability.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"

namespace carpark {
namespace {

using R = NetworkReachability;

TEST(NetworkReachability, UsableInterfacesDecideAndLocalNetworksWinOverMobileData) {
    // The flags stand for up, loopback and having an address. The unusable lo, wifiDown and
    // wifiNoAddress each differ from wifi in just one flag, so each rule is tried by itself.
    const NetworkInterface lo{"lo", true, true, true};
    const NetworkInterface wifi{"wlan0", true, false, true};
    const NetworkInterface wifiDown{"wlan0", false, false, true};
    const NetworkInterface wifiNoAddress{"wlan0", true, false, false};
    const NetworkInterface mobile{"rmnet_data0", true, false, true};
    const NetworkInterface modem{"wwan0", true, false, true};
    const NetworkInterface mobileDown{"ccmni1", false, false, true};
    struct Case {
        std::vector<NetworkInterface> interfaces;
        R expected;
    } cases[] = {
        {{}, R::NotReachable},
        {{lo}, R::NotReachable},
        {{lo, wifiDown, wifiNoAddress, mobileDown}, R::NotReachable},
        {{lo, wifi}, R::ReachableViaLocalAreaNetwork},
        {{lo, mobile}, R::ReachableViaCarrierDataNetwork},
        {{modem}, R::ReachableViaCarrierDataNetwork},
        {{mobile, wifi}, R::ReachableViaLocalAreaNetwork},
        {{wifiDown, mobile}, R::ReachableViaCarrierDataNetwork},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interfaces.size());
        EXPECT_EQ(ReachabilityOf(c.interfaces), c.expected);
    }
}

TEST(NetworkReachability, AnOverrideHoldsForTheRestOfTheRun) {
    Engine engine;
    engine.device.internetReachability();  // asks this machine; whatever it answers, it answers
    engine.device.OverrideReachability(R::NotReachable);
    EXPECT_EQ(engine.device.internetReachability(), R::NotReachable);
    // A later override replaces the earlier one.
    engine.device.OverrideReachability(R::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(engine.device.internetReachability(), R::ReachableViaCarrierDataNetwork);
}

}  // namespace
}  // namespace carpark
