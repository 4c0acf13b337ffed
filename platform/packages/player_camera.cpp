/*
 * Moves the camera part of the way towards its place behind the car in each late frame, and turns
 * it to the car at once; only the position is eased. SetPlayerCar places it with a blend of 1,
 * which jumps the whole way.
 */
#include "platform/packages/player_camera.h"

#include <bit>

#include "platform/core/engine.h"
#include "platform/math/scalar.h"
#include "platform/packages/car_controller.h"

namespace carpark {

PlayerCamera* PlayerCamera::Find(const Engine& engine) { return engine.FindFirst<PlayerCamera>(); }

void PlayerCamera::SetPlayerCar(CarController& car) {
    playerCar_ = car;
    Place(1);
}

void PlayerCamera::OnLateFrame() {
    // Frame-rate independent easing towards the place behind the car.
    Place(Blend(engine().time.deltaTime));
}

float PlayerCamera::Blend(float deltaTime) {
    const uint32_t sharpness = std::bit_cast<uint32_t>(followSharpness), step = std::bit_cast<uint32_t>(deltaTime);
    if (!blendKnown_ || sharpness != blendSharpness_ || step != blendStep_) {
        blendKnown_ = true;
        blendSharpness_ = sharpness;
        blendStep_ = step;
        blend_ = SmoothingFactor(followSharpness, deltaTime);
    }
    return blend_;
}

void PlayerCamera::Place(float blend) {
    CarController* car = playerCar_.get();
    if (!car) return;
    const Transform& target = car->transform();
    const Vector3 at = target.Position();  // placing the camera does not move the car
    Vector3 back = ProjectOnPlane(target.Forward(), Vector3::Up());
    // The forward direction is flattened first, so a slope does not change the horizontal
    // distance. A car pointing almost straight up or down leaves too little to normalize, and the
    // world's back direction stands in.
    back = SqrMagnitude(back) > 1e-6f ? Normalized(back) * -distance : Vector3::Back() * distance;
    Vector3 wanted = at + back + Vector3::Up() * height;
    Transform& self = transform();
    self.SetPosition(Lerp(self.Position(), wanted, blend));
    self.LookAt(at + Vector3::Up() * lookHeight, Vector3::Up(), facing_);
}

}  // namespace carpark
