#include "parking/parked_in_spot.h"

#include <cmath>

#include "parking/course_result.h"
#include "platform/core/engine.h"
#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace carpark {

void ParkedInSpot::OnStarted() {
    SceneObject* managerObject = engine().FindWithTag("Manager");
    course_ = managerObject ? managerObject->Get<CourseResult>() : nullptr;
    if (!course_)
        engine().log.Warning("ParkedInSpot on '" + object().name() +
                             "': no course result on an object tagged 'Manager'; the spot cannot end the course.");
}

bool ParkedInSpot::Inside(const SceneObject& car) const {
    const BoxCollider* box = box_.On(car);
    if (!box) return false;
    const Transform& carPose = car.transform();
    const Transform& spot = transform();
    Vector3 c = box->center(), h = box->size() * 0.5f;
    // Every corner of the box, seen from above in the spot's own axes: a tilted car's shadow
    // counts, not only its bottom face.
    // Every corner must be in, so the order they are tried in changes nothing: the one found out
    // last time is tried first, as a car standing half in the spot keeps it out frame after frame.
    for (int k = 0; k < 8; ++k) {
        int i = (firstOut_ + k) & 7;
        Vector3 corner{c.x + (i & 1 ? h.x : -h.x), c.y + (i & 2 ? h.y : -h.y), c.z + (i & 4 ? h.z : -h.z)};
        Vector3 local = spot.InverseTransformPoint(carPose.TransformPoint(corner));
        if (std::fabs(local.x) > size.x * 0.5f || std::fabs(local.z) > size.y * 0.5f) {
            firstOut_ = i;
            return false;
        }
    }
    return true;
}

bool ParkedInSpot::Parked(const SceneObject& car) const {
    const Rigidbody* body = body_.On(car);
    float speedKmh = body ? Magnitude(body->velocity()) * kKmhPerMs : 0.0f;
    return speedKmh < maxSpeedKmh && Inside(car);
}

void ParkedInSpot::OnFrame() {
    if (!course_ || course_->over()) return;
    const Time& time = engine().time;
    // Paused: the game's time stands still, and so does the hold.
    if (time.timeScale == 0) return;
    if (!car_) car_ = engine().FindWithTag("Player");  // spawned after the scene starts
    SceneObject* car = car_.get();
    if (!car || !car->activeInHierarchy() || !Parked(*car)) {
        holding_ = false;
        return;
    }
    if (!holding_) {
        holding_ = true;
        heldSince_ = time.time;
    }
    if (time.time - heldSince_ + Time::kEpsilon >= holdSeconds) course_->Win(*car);
}

}  // namespace carpark
