/*
 * Sets the mode on the engine's car package itself, not on a single car, and logs it.
 */
#include "vehicle/control_mode_setter.h"

#include "platform/core/engine.h"
#include "platform/packages/car_package.h"

namespace carpark {

void ControlModeSetter::OnCreated() {
    engine().System<CarPackage>().SetControlMode(ControlMode::Mobile);
    engine().log.Info("Control mode set to Mobile for this platform.");
}

}  // namespace carpark
