#pragma once
// The car-controller package's player camera: follows its player car from behind and above.
#include <cstdint>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/math/quaternion.h"

namespace carpark {

class CarController;
class Engine;

class PlayerCamera : public Behaviour {
public:
    float distance = 6;         // behind the car
    float height = 2.5f;        // above the car's origin
    float lookHeight = 1;       // the point looked at, above the car's origin
    float followSharpness = 6;  // per second; higher catches up faster

    CarController* playerCar() const { return playerCar_.get(); }
    // The camera follows that car from now on; it starts from its place behind it.
    void SetPlayerCar(CarController& car);

    // The first player camera of the scene, or none.
    static PlayerCamera* Find(const Engine& engine);

protected:
    void OnLateFrame() override;

private:
    void Place(float blend);
    // The easing of a frame of `deltaTime`: the same frame after frame at a fixed step, so kept
    // for the last sharpness and step (to the last bit) instead of worked out again.
    float Blend(float deltaTime);
    Ref<CarController> playerCar_;
    LookRotationCache facing_;  // the same frame after frame while the car and the camera rest
    bool blendKnown_ = false;
    uint32_t blendSharpness_ = 0, blendStep_ = 0;  // bits of what `blend_` was worked out for
    float blend_ = 0;
};

}  // namespace carpark
