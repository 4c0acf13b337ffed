#pragma once
// A route of corner points that a car drives along, on the ground plane: which corner it steers
// at, how far it still has to go, and how fast it may go now so that it takes the coming corners
// and arrives at the end at the speed asked for.
#include <initializer_list>
#include <vector>

#include "platform/math/vector.h"

namespace carpark {

// How a car takes corners and brakes, for the speed limits along a route.
struct CornerPlan {
    float cornerRadius = 4;  // metres: a corner this near counts as passed; turning starts here
    float grip = 6;          // m/s²: the sideways pull the car takes through a corner
    float deceleration = 6;  // m/s²: what it plans to brake at
    float endSpeed = 0;      // m/s wanted on arriving at the end
    float endDistance = 0;   // metres short of the end where that speed is wanted
    Vector3 afterEnd;        // the way the car turns at the end (zero: none)
};

class DrivingRoute {
public:
    // `corners` from the start to the goal; the start itself is never steered at. Copied into
    // the route's own list, which keeps its room from route to route.
    void Set(const std::vector<Vector3>& corners);
    void Set(std::initializer_list<Vector3> corners);
    void Clear();
    bool empty() const { return corners_.empty(); }
    const std::vector<Vector3>& corners() const { return corners_; }
    int currentCorner() const { return next_; }
    Vector3 goal() const { return corners_.back(); }

    // Steps past the corners within `reach` of `position` (never past the goal).
    void Advance(Vector3 position, float reach);
    // The corner the car steers at.
    Vector3 SteeringTarget() const { return corners_[static_cast<size_t>(next_)]; }
    // Along the route, from `position` over the corners still ahead to the goal.
    float RemainingDistance(Vector3 position) const;
    // The highest speed at `position`, heading along `forward`, from which the car can still
    // slow down in time for each corner ahead and for the end.
    float SpeedLimit(Vector3 position, Vector3 forward, const CornerPlan& plan) const;

    // The speed through a turn of `degrees` started `radius` metres before its corner, with the
    // sideways pull `grip`.
    static float CornerSpeed(float degrees, float radius, float grip);

private:
    void Set(const Vector3* begin, const Vector3* end);

    std::vector<Vector3> corners_;
    int next_ = 0;
};

}  // namespace carpark
