#include "platform/physics/ray_test.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace carpark {
namespace {

// Clusters of short rays through a random world of every shape, still and moving, solid and
// trigger, on several layers: each ray cast against what one query gathered round its cluster
// must hit exactly what the same ray through Bullet's whole broadphase hits: a hair's difference
// would grow, step by step, into another run of the game.
TEST(NearbyRaysTest, HitExactlyWhatWholeWorldRaysHit) {
    Engine engine;
    auto& physics = engine.System<PhysicsWorld>();
    physics.IgnoreLayerCollision(3, 5);
    std::mt19937 random(24);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto& ground = engine.CreateObject("Ground");
    ground.Add<PlaneCollider>();
    auto& ramp = engine.CreateObject("Ramp");
    ramp.transform().SetPosition({0, -0.5f, 6});
    ramp.transform().SetLocalEulerAngles({-12, 30, 0});
    ramp.Add<PlaneCollider>();
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 60; ++i) {
        auto& o = engine.CreateObject("O" + std::to_string(i));
        o.layer = pick(7);
        o.transform().SetPosition({uniform(-8, 8), uniform(0, 3), uniform(-8, 8)});
        o.transform().SetLocalEulerAngles({uniform(0, 360), uniform(0, 360), uniform(0, 360)});
        Collider* c = nullptr;
        switch (pick(3)) {
            case 0: {
                auto& box = o.Add<BoxCollider>();
                box.SetSize({uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2)});
                c = &box;
                break;
            }
            case 1: {
                auto& sphere = o.Add<SphereCollider>();
                sphere.SetRadius(uniform(0.1f, 1));
                c = &sphere;
                break;
            }
            default: {
                auto& capsule = o.Add<CapsuleCollider>();
                capsule.SetRadius(uniform(0.1f, 0.5f));
                c = &capsule;
                break;
            }
        }
        c->SetTrigger(pick(6) == 0);
        if (int kind = pick(3); kind > 0) {
            auto& rb = o.Add<Rigidbody>();
            rb.SetKinematic(kind == 2);
            bodies.push_back(&rb);
        }
    }
    engine.RunFrames(30, 0.02f);  // bodies fall and tumble: the moving set's boxes reach ahead
    PhysicsScene& scene = physics.scene();
    scene.Sync();
    NearbyRays nearby;
    int hits = 0, planeHits = 0;
    for (int cluster = 0; cluster < 400; ++cluster) {
        Vector3 centre{uniform(-9, 9), uniform(-0.5f, 3.5f), uniform(-9, 9)};
        RayTest rays[4];
        Vector3 lo = centre, hi = centre;
        const BodyRec* ignore = bodies.empty() || pick(2) ? nullptr
                                                          : scene.OwnerOf(bodies[pick(bodies.size())]->object());
        int layer = pick(3) == 0 ? pick(7) : -1;
        for (RayTest& ray : rays) {
            ray.origin = centre + Vector3{uniform(-1.5f, 1.5f), uniform(-0.3f, 0.3f), uniform(-1, 1)};
            Vector3 d{uniform(-0.3f, 0.3f), -1, uniform(-0.3f, 0.3f)};
            if (pick(8) == 0) d = {uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
            ray.direction = Normalized(d);
            ray.distance = uniform(0.2f, 3);
            ray.ignore = ignore;
            ray.matrixLayer = layer;
            ray.hitTriggers = pick(4) == 0;
            ray.layerMask = pick(4) == 0 ? ~LayerBit(pick(7)) : kAllLayers;
            Vector3 end = ray.origin + ray.direction * ray.distance;
            lo = Min(lo, Min(ray.origin, end));
            hi = Max(hi, Max(ray.origin, end));
        }
        nearby.Gather(scene, lo, hi);
        for (int r = 0; r < 4; ++r) {
            RaycastHit whole, near;
            const SimObject *wholeGround = nullptr, *nearGround = nullptr;
            bool got = CastRay(scene, rays[r], whole, &wholeGround);
            ASSERT_EQ(nearby.Cast(scene, rays[r], near, &nearGround), got) << "cluster " << cluster << " ray " << r;
            if (!got) continue;
            ++hits;
            EXPECT_EQ(near.collider, whole.collider) << "cluster " << cluster << " ray " << r;
            EXPECT_EQ(near.rigidbody, whole.rigidbody);
            EXPECT_EQ(nearGround, wholeGround);
            if (near.collider->shape() == ColliderShape::Plane) ++planeHits;
            EXPECT_EQ(near.distance, whole.distance);  // the same numbers, not close ones
            EXPECT_EQ(near.point, whole.point);
            EXPECT_EQ(near.normal, whole.normal);
        }
    }
    EXPECT_GT(hits, 600);  // the rays do hit things, of every kind
    EXPECT_GT(planeHits, 100);
}

}  // namespace
}  // namespace carpark
