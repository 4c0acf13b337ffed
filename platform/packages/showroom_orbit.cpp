/*
 * Late in each frame, advances an angle by the frame time and puts the object on a horizontal
 * circle around the active vehicle, turned towards a point above the vehicle's position.
 */
#include "platform/packages/showroom_orbit.h"

#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/car_package.h"

namespace carpark {

void ShowroomOrbit::OnLateFrame() {
    CarController* car = engine().System<CarPackage>().activePlayerVehicle();
    // With no active vehicle, both the angle and the pose stay as they were.
    if (!car) return;
    angle_ = Repeat(angle_ + degreesPerSecond * engine().time.deltaTime, 360.0f);
    Vector3 center = car->transform().Position();
    Vector3 offset = Quaternion::Euler(0, angle_, 0) * Vector3{0, 0, distance};
    transform().SetPosition(center + offset + Vector3::Up() * height);
    transform().LookAt(center + Vector3::Up() * lookHeight);
}

}  // namespace carpark
