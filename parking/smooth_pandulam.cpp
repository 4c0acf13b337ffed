/*
 * Sets the pose afresh from the starting rotation and the clock, so no drift accumulates.
 */
#include "parking/smooth_pandulam.h"

#include <cmath>

#include "platform/core/engine.h"

namespace carpark {

void SmoothPandulam::OnStarted() { startRotation = transform().LocalRotation(); }

void SmoothPandulam::OnFrame() {
    float swing = angle * static_cast<float>(std::sin(engine().time.time * speed));
    // Multiplied on the right, the swing turns about the starting frame's axis.
    transform().SetLocalRotation(startRotation * Quaternion::AngleAxis(swing, rotationAxis));
}

}  // namespace carpark
