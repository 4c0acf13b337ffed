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
        Vector3 h = box->size() / 2;
        for (int i = 0; i < 8; ++i) {
            Vector3 corner = box->center() + Vector3{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
            half = std::max(half, std::fabs(root.InverseTransformPoint(box->transform().TransformPoint(corner)).x));
        }
    }
    return half;
}

void RoutesForPlayerCar::OnFrame() {
    if (fitted_) return;
    SceneObject* car = engine().FindWithTag("Player");
    if (!car) return;
    fitted_ = true;
    auto& nav = engine().System<NavSystem>();
    float radius = HalfWidth(*car) + margin;
    if (nav.settings.agentRadius == radius) return;
    nav.settings.agentRadius = radius;
    nav.Rebuild();
}

}  // namespace carpark
