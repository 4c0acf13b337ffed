#include "content/obstacle_sweeps.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "parking/obstical_movement.h"
#include "parking/rotator.h"
#include "parking/smooth_pandulam.h"
#include "platform/core/engine.h"
#include "platform/math/convex_hull.h"
#include "platform/nav/nav_carve.h"
#include "platform/physics/collider.h"

namespace carpark {

namespace {

// Fine enough that the hull of the sampled poses misses the true arc by about a millimetre.
constexpr float kStepDegrees = 2;

// The corners of the obstacle's solid boxes (its own and its children's), as offsets from its
// position in its own orientation, so that a pose of the obstacle places them anew.
std::vector<Vector3> CornerOffsets(const SceneObject& obstacle) {
    const Transform& t = obstacle.transform();
    Quaternion toLocal = Inverse(t.Rotation());
    std::vector<Vector3> out;
    for (const BoxCollider* box : obstacle.GetAllInChildren<BoxCollider>()) {
        if (box->isTrigger()) continue;
        for (Vector3 corner : box->WorldCorners()) out.push_back(toLocal * (corner - t.Position()));
    }
    return out;
}

// World points the obstacle's boxes reach, collected pose by pose.
struct Sweep {
    std::vector<Vector3> offsets;
    std::vector<Vector3> points;

    void Pose(Vector3 position, Quaternion rotation) {
        for (Vector3 o : offsets) points.push_back(position + rotation * o);
    }
    // Every pose of a turn about `axis` (in the obstacle's own frame) from `from` to `to` degrees.
    void Turn(const Transform& t, Vector3 axis, float from, float to) {
        int steps = std::max(1, static_cast<int>(std::ceil((to - from) / kStepDegrees)));
        for (int i = 0; i <= steps; ++i)
            Pose(t.Position(), t.Rotation() * Quaternion::AngleAxis(from + (to - from) * i / steps, axis));
    }
};

// The hull of the points as an area of a new static object under `parent`.
NavCarve::Area AreaOf(const Transform& carve, const std::vector<Vector3>& points) {
    NavCarve::Area area;
    area.bottom = std::numeric_limits<float>::max();
    area.top = std::numeric_limits<float>::lowest();
    std::vector<Vector2> flat;
    flat.reserve(points.size());
    for (Vector3 p : points) {
        Vector3 local = carve.InverseTransformPoint(p);
        flat.push_back({local.x, local.z});
        area.bottom = std::min(area.bottom, local.y);
        area.top = std::max(area.top, local.y);
    }
    area.outline = ConvexHull(std::move(flat));
    return area;
}

NavCarve& CarveObject(SceneBuilder& scene, SceneObject& parent, const SceneObject& obstacle) {
    return scene.Object(obstacle.name() + "Sweep", parent).Add<NavCarve>();
}

}  // namespace

void CarveSwing(SceneBuilder& scene, SceneObject& parent, const SmoothPandulam& pendulum) {
    const SceneObject& obstacle = pendulum.object();
    Sweep sweep{CornerOffsets(obstacle), {}};
    float amplitude = std::fabs(pendulum.angle);
    sweep.Turn(obstacle.transform(), pendulum.rotationAxis, -amplitude, amplitude);
    NavCarve& carve = CarveObject(scene, parent, obstacle);
    carve.areas.push_back(AreaOf(carve.transform(), sweep.points));
}

void CarveSpin(SceneBuilder& scene, SceneObject& parent, const Rotator& rotator) {
    const SceneObject& obstacle = rotator.object();
    Sweep sweep{CornerOffsets(obstacle), {}};
    Vector3 d = rotator.dir;
    int axes = (d.x != 0) + (d.y != 0) + (d.z != 0);
    if (axes == 1) {
        sweep.Turn(obstacle.transform(), Normalized(d), 0, 360);
    } else if (axes > 1) {
        // Turning about several axes at once reaches every direction in time: the ball round it.
        float reach = 0;
        for (Vector3 o : sweep.offsets) reach = std::max(reach, Magnitude(o));
        sweep.offsets = {{reach, 0, 0}, {0, reach, 0}, {0, -reach, 0}};
        Vector3 at = obstacle.transform().Position();
        for (float a = 0; a < 360; a += kStepDegrees) sweep.Pose(at, Quaternion::AngleAxis(a, {0, 1, 0}));
    } else {
        sweep.Pose(obstacle.transform().Position(), obstacle.transform().Rotation());  // it stands still
    }
    NavCarve& carve = CarveObject(scene, parent, obstacle);
    carve.areas.push_back(AreaOf(carve.transform(), sweep.points));
}

void CarveLoop(SceneBuilder& scene, SceneObject& parent, const ObsticalMovement& mover) {
    const SceneObject& obstacle = mover.object();
    const std::vector<Vector3> offsets = CornerOffsets(obstacle);
    Quaternion rotation = obstacle.transform().Rotation();  // it moves without turning
    std::vector<Vector3> stops;
    for (const Ref<SceneObject>& w : mover.waypoints)
        if (const SceneObject* p = w.get()) stops.push_back(p->transform().Position());
    NavCarve& carve = CarveObject(scene, parent, obstacle);
    if (mover.waypoints.size() < 2 || stops.size() != mover.waypoints.size()) {
        // It never moves, or its loop is broken: it stays where it is.
        Sweep still{offsets, {}};
        still.Pose(obstacle.transform().Position(), rotation);
        carve.areas.push_back(AreaOf(carve.transform(), still.points));
        return;
    }
    // Each leg runs straight between two waypoints: the hull of the boxes at both ends.
    for (size_t i = 0; i < stops.size(); ++i) {
        Sweep leg{offsets, {}};
        leg.Pose(stops[i], rotation);
        leg.Pose(stops[(i + 1) % stops.size()], rotation);
        carve.areas.push_back(AreaOf(carve.transform(), leg.points));
    }
}

}  // namespace carpark
