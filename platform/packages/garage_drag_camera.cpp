#include "platform/packages/garage_drag_camera.h"

#include <cmath>

#include "platform/core/engine.h"

namespace carpark {

Vector3 GarageDragCamera::Center() const {
    if (SceneObject* t = target.get()) return t->transform().Position();
    return pivot;
}

void GarageDragCamera::OnStarted() {
    // Keep the place the scene gave the camera: read it back as an orbit about the centre.
    Vector3 offset = transform().Position() - Center();
    float length = Magnitude(offset);
    if (length < 0.01f) return;
    distance_ = length;
    pitch_ = Clamp(std::asin(Clamp(offset.y / length, -1.0f, 1.0f)) * kRad2Deg, minPitch, maxPitch);
    yaw_ = std::atan2(-offset.x, -offset.z) * kRad2Deg;
}

void GarageDragCamera::OnLateFrame() {
    const auto& touches = engine().input.Touches();
    if (isDragging && touches.size() == 1 && touches[0].phase == TouchPhase::Moved) {
        yaw_ += touches[0].deltaPosition.x * degreesPerPixel;
        pitch_ = Clamp(pitch_ - touches[0].deltaPosition.y * degreesPerPixel, minPitch, maxPitch);
    }
    Vector3 center = Center();
    Vector3 offset = Quaternion::Euler(pitch_, yaw_, 0) * Vector3{0, 0, -distance_};  // behind, raised by the pitch
    transform().SetPosition(center + offset);
    transform().LookAt(center);
}

}  // namespace carpark
