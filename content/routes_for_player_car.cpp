/*
 * Looks for the player's car each frame until it exists, then fits the navigation mesh to its
 * width once.
 */
#include "content/routes_for_player_car.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/nav/nav_system.h"
#include "platform/physics/collider.h"

namespace carpark {

float RoutesForPlayerCar::HalfWidth(const SceneObject& car) {
    const Transform& root = car.transform();
    float half = 0;
    for (const BoxCollider* box : car.GetAllInChildren<BoxCollider>()) {
        if (box->isTrigger()) continue;
        for (Vector3 corner : box->WorldCorners())
            half = std::max(half, std::fabs(root.InverseTransformPoint(corner).x));
    }
    return half;
}

void RoutesForPlayerCar::OnFrame() {
    if (fitted_) return;
    SceneObject* car = engine().FindWithTag("Player");
    if (!car) return;
    fitted_ = true;
    StopHook(FrameHook::Frame);  // fitted once: nothing more to do a frame
    auto& nav = engine().System<NavSystem>();
    float radius = HalfWidth(*car) + margin;
    // An unchanged radius needs no new bake.
    if (nav.settings.agentRadius == radius) return;
    nav.settings.agentRadius = radius;
    nav.Rebuild();
}

}  // namespace carpark
