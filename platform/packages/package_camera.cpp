/*
 * Reaches the showroom orbit on its own object, looking it up at each call, so an orbit added or
 * removed later is noticed.
 */
#include "platform/packages/package_camera.h"

#include "platform/core/engine.h"
#include "platform/packages/showroom_orbit.h"

namespace carpark {

ShowroomOrbit* PackageCamera::showroomOrbit() const { return object().Get<ShowroomOrbit>(); }

bool PackageCamera::SetShowroomOrbit(bool on) {
    ShowroomOrbit* orbit = showroomOrbit();
    if (!orbit) return false;
    orbit->SetEnabled(on);
    return true;
}

PackageCamera* PackageCamera::Find(const Engine& engine) { return engine.FindFirst<PackageCamera>(); }

}  // namespace carpark
