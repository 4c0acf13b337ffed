#include "police/driving_route.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace carpark {

namespace {

constexpr float kMinCornerSpeed = 2.0f;  // m/s: even a hairpin is taken rolling
constexpr int kCornersAhead = 4;         // a corner further ahead never limits the speed now

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// The turn between two headings on the ground, in degrees; 0 when either is (nearly) nil.
float Turn(Vector3 from, Vector3 to) {
    from = Flat(from);
    to = Flat(to);
    if (SqrMagnitude(from) < 1e-6f || SqrMagnitude(to) < 1e-6f) return 0;
    return Angle(from, to);
}

// The highest speed from which braking at `deceleration` over `distance` leaves `speed`.
float BrakingSpeed(float speed, float distance, float deceleration) {
    return std::sqrt(speed * speed + 2 * deceleration * std::max(distance, 0.0f));
}

}  // namespace

float DrivingRoute::CornerSpeed(float degrees, float radius, float grip) {
    if (!(degrees > 0.1f)) return std::numeric_limits<float>::infinity();  // straight on (or no turn known)
    if (degrees >= 179.9f) return kMinCornerSpeed;                         // turning back
    // An arc that leaves one leg and joins the next `radius` from the corner.
    float arc = std::max(radius, 0.0f) / std::tan(degrees * 0.5f * kDeg2Rad);
    float speed = std::sqrt(std::max(grip, 0.0f) * arc);
    return std::isfinite(speed) ? std::max(speed, kMinCornerSpeed) : kMinCornerSpeed;
}

void DrivingRoute::Set(const std::vector<Vector3>& corners) { Set(corners.data(), corners.data() + corners.size()); }

void DrivingRoute::Set(std::initializer_list<Vector3> corners) { Set(corners.begin(), corners.end()); }

void DrivingRoute::Set(const Vector3* begin, const Vector3* end) {
    corners_.assign(begin, end);
    next_ = corners_.size() > 1 ? 1 : 0;
}

void DrivingRoute::Clear() {
    corners_.clear();
    next_ = 0;
}

void DrivingRoute::Advance(Vector3 position, float reach) {
    int last = static_cast<int>(corners_.size()) - 1;
    while (next_ < last && FlatDistance(position, corners_[static_cast<size_t>(next_)]) <= reach) ++next_;
}

float DrivingRoute::RemainingDistance(Vector3 position) const {
    if (corners_.empty()) return 0;
    float total = FlatDistance(position, corners_[static_cast<size_t>(next_)]);
    for (size_t i = static_cast<size_t>(next_) + 1; i < corners_.size(); ++i)
        total += FlatDistance(corners_[i - 1], corners_[i]);
    return total;
}

float DrivingRoute::SpeedLimit(Vector3 position, Vector3 forward, const CornerPlan& plan) const {
    if (corners_.empty()) return std::numeric_limits<float>::infinity();
    // Pointing away from the corner it steers at, the car turns where it is.
    Vector3 ahead = corners_[static_cast<size_t>(next_)] - position;
    float limit = FlatDistance(position, corners_[static_cast<size_t>(next_)]) > plan.cornerRadius
                      ? CornerSpeed(Turn(forward, ahead), plan.cornerRadius, plan.grip)
                      : std::numeric_limits<float>::infinity();
    float along = 0;
    Vector3 from = position, lastLeg = ahead;
    int last = static_cast<int>(corners_.size()) - 1;
    for (int i = next_; i <= last && i < next_ + kCornersAhead; ++i) {
        Vector3 corner = corners_[static_cast<size_t>(i)];
        along += FlatDistance(from, corner);
        if (i < last) {
            float turn = Turn(corner - from, corners_[static_cast<size_t>(i) + 1] - corner);
            float speed = CornerSpeed(turn, plan.cornerRadius, plan.grip);
            limit = std::min(limit, BrakingSpeed(speed, along - plan.cornerRadius, plan.deceleration));
        }
        lastLeg = corner - from;
        from = corner;
    }
    if (last < next_ + kCornersAhead) {
        float endSpeed = plan.endSpeed;
        if (plan.afterEnd != Vector3::Zero())
            endSpeed = std::min(endSpeed, CornerSpeed(Turn(lastLeg, plan.afterEnd), plan.cornerRadius, plan.grip));
        limit = std::min(limit, BrakingSpeed(endSpeed, along - plan.endDistance, plan.deceleration));
    }
    return limit;
}

}  // namespace carpark
