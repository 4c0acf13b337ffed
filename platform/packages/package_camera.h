#pragma once
// The car-controller package's camera, as the garage uses it: the camera that may carry the
// showroom orbit behaviour.
#include "platform/core/behaviour.h"

namespace carpark {

class Engine;
class ShowroomOrbit;

class PackageCamera : public Behaviour {
public:
    // The showroom orbit behaviour on the camera's object, or none.
    ShowroomOrbit* showroomOrbit() const;
    // Switches the orbit on or off; false when the camera carries none.
    bool SetShowroomOrbit(bool on);

    // The first package camera of the scene, or none.
    static PackageCamera* Find(const Engine& engine);
};

}  // namespace carpark
