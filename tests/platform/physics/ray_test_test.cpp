#include "platform/physics/ray_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <cmath>
#include <random>
#include <string>

#include "platform/core/engine.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace carpark {
namespace {

// Where a box collider hit on a Bullet object sits, with its half extents and margin; false for
// another shape.
bool BoxOf(const SimObject& sim, const Collider& collider, btTransform& pose, btVector3& half, btScalar& margin) {
    auto part = std::find_if(sim.parts.begin(), sim.parts.end(), [&](auto* p) { return p->collider == &collider; });
    if (part == sim.parts.end()) return false;
    const btCollisionShape* shape = sim.ShapeAt(static_cast<int>(part - sim.parts.begin()), pose);
    if (!shape || shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    margin = shape->getMargin();
    return true;
}

// Whether a Bullet object is all boxes (a body of several among them).
bool OfBoxes(const SimObject& sim) {
    const btCollisionShape* shape = sim.shape.get();
    if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return shape->getShapeType() == BOX_SHAPE_PROXYTYPE;
    auto* compound = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (compound->getChildShape(i)->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
    return true;
}

// How far a world point lies from a box's rounded skin (negative inside), and how far from where
// its rounding begins (zero on a flat face).
float SkinGap(const btTransform& pose, const btVector3& half, btScalar margin, Vector3 point,
              float* rounding = nullptr) {
    btVector3 p = pose.invXform(Bt(point));
    btVector3 beyond;
    for (int i = 0; i < 3; ++i) beyond[i] = std::max(std::fabs(p[i]) - (half[i] - margin), btScalar(0));
    float gaps[3];
    for (int i = 0; i < 3; ++i) gaps[i] = beyond[i];
    std::sort(gaps, gaps + 3);
    if (rounding) *rounding = gaps[1];
    return beyond.length() - margin;
}

// Bullet's cast into a box stops once its point is within a millimetre of the box, measured
// across the face, and reports the box's nearest direction there, which near an edge leans
// towards the other face. Planes it meets as two triangles: only rounding apart.
constexpr float kCastStop = 1e-3f;
constexpr float kRounding = 2e-5f;      // metres, on coordinates of some metres in single precision
constexpr float kNormalDegrees = 0.1f;  // a float cosine resolves some 0.02 degrees

// Clusters of short rays through a random world of every shape, still and moving, solid and
// trigger, on several layers, bodies of several boxes among them: each ray cast against what one
// query gathered round its cluster hits what the same ray through Bullet's whole broadphase hits,
// the same collider, body and object, at the same place within Bullet's own stopping distance.
TEST(NearbyRaysTest, HitWhatWholeWorldRaysHit) {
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
    for (int i = 0; i < 80; ++i) {
        auto& o = engine.CreateObject("O" + std::to_string(i));
        o.layer = pick(7);
        o.transform().SetPosition({uniform(-8, 8), uniform(0, 3), uniform(-8, 8)});
        o.transform().SetLocalEulerAngles({uniform(0, 360), uniform(0, 360), uniform(0, 360)});
        if (pick(4) == 0) o.transform().SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), uniform(0.5f, 2)});
        Collider* c = nullptr;
        switch (pick(4)) {
            case 0:
            case 1: {
                auto& box = o.Add<BoxCollider>();
                box.SetSize({uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2)});
                if (pick(3) == 0) box.SetCenter({uniform(-0.5f, 0.5f), uniform(-0.5f, 0.5f), 0});
                c = &box;
                break;
            }
            case 2: {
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
            if (pick(2) == 0) {  // a second box on a child: a body of several parts
                auto& part = engine.CreateObject("P" + std::to_string(i));
                part.layer = pick(7);
                part.transform().SetParent(&o.transform(), false);
                part.transform().SetLocalPosition({uniform(-0.8f, 0.8f), uniform(-0.3f, 0.3f), uniform(-0.8f, 0.8f)});
                part.transform().SetLocalEulerAngles({0, uniform(0, 90), 0});
                part.Add<BoxCollider>().SetSize({uniform(0.2f, 1), uniform(0.2f, 1), uniform(0.2f, 1)});
            }
        }
    }
    engine.RunFrames(30, 0.02f);  // bodies fall and tumble: the moving set's boxes reach ahead
    PhysicsScene& scene = physics.scene();
    scene.Sync();
    NearbyRays nearby;
    int hits = 0, planeHits = 0, boxHits = 0, partHits = 0, roundingHits = 0, grazes = 0;
    float worstPlane = 0;
    for (int cluster = 0; cluster < 6000; ++cluster) {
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
        // Every other cluster leaves out, once, what all its rays leave out (chosen without a draw,
        // so the clusters stay the ones the tolerances were set on).
        if (cluster % 2) {
            bool triggers = std::any_of(rays, rays + 4, [](const RayTest& r) { return r.hitTriggers; });
            nearby.Gather(scene, lo, hi, ignore, triggers);
        } else {
            nearby.Gather(scene, lo, hi);
        }
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE("cluster " + std::to_string(cluster) + " ray " + std::to_string(r));
            RaycastHit whole, near;
            const SimObject *wholeGround = nullptr, *nearGround = nullptr;
            bool got = CastRay(scene, rays[r], whole, &wholeGround);
            bool gotNear = nearby.Cast(scene, rays[r], near, &nearGround);
            btTransform pose;
            btVector3 half;
            btScalar margin;
            if (got != gotNear || (got && near.collider != whole.collider)) {
                // Only a ray that grazes a box may tell the two apart: Bullet's cast counts a
                // pass within its stopping distance as a hit.
                const RaycastHit& grazed = got ? whole : near;
                ASSERT_TRUE(BoxOf(got ? *wholeGround : *nearGround, *grazed.collider, pose, half, margin))
                    << grazed.collider->object().name();
                EXPECT_LT(SkinGap(pose, half, margin, grazed.point), kCastStop + kRounding);
                EXPECT_LT(std::fabs(Dot(rays[r].direction, grazed.normal)), 0.25f);
                ++grazes;
                continue;
            }
            if (!got) continue;
            ++hits;
            EXPECT_EQ(near.rigidbody, whole.rigidbody);
            EXPECT_EQ(nearGround, wholeGround);
            float gap = near.distance - whole.distance;
            float angle = Angle(near.normal, whole.normal);
            EXPECT_NEAR(Magnitude(near.normal), 1, 1e-6f);
            EXPECT_LT(Distance(near.point, rays[r].origin + rays[r].direction * near.distance), kRounding);
            if (near.collider->shape() == ColliderShape::Plane) {
                ++planeHits;
                EXPECT_LT(std::fabs(gap), kRounding);
                EXPECT_LT(angle, kNormalDegrees);
                worstPlane = std::max(worstPlane, std::fabs(gap));
                continue;
            }
            if (!BoxOf(*nearGround, *near.collider, pose, half, margin) || !OfBoxes(*nearGround)) {
                // Bullet's own test on both sides.
                EXPECT_EQ(near.distance, whole.distance);
                EXPECT_EQ(near.normal, whole.normal);
                continue;
            }
            ++boxHits;
            if (near.rigidbody && near.collider->object().transform().parent()) ++partHits;
            float ourRounding = 0, theirRounding = 0;
            float ourSkin = SkinGap(pose, half, margin, near.point, &ourRounding);
            float theirSkin = SkinGap(pose, half, margin, whole.point, &theirRounding);
            EXPECT_LT(std::fabs(ourSkin), kRounding);
            // Bullet stops short of the skin, never beyond it, by at most its stopping distance.
            EXPECT_GT(gap, -kRounding);
            EXPECT_LT(theirSkin, kCastStop + kRounding);
            // On a face the normals agree; on a rounding they turn by the arc between the points.
            if (ourRounding == 0 && theirRounding == 0) {
                EXPECT_LT(angle, kNormalDegrees);
            } else {
                ++roundingHits;
                EXPECT_LT(angle, kNormalDegrees + kRad2Deg * gap / margin);
            }
        }
    }
    EXPECT_GT(hits, 2000);  // the rays do hit things, of every kind
    EXPECT_GT(planeHits, 300);
    EXPECT_GT(boxHits, 300);
    EXPECT_GT(partHits, 30);
    EXPECT_LT(grazes, hits / 200);
    EXPECT_GT(roundingHits, 50);
    EXPECT_LT(worstPlane, kRounding);
}

// The cases that matter for a wheel, one at a time, against a kerb on the ground (its edges
// rounded by a 2 cm margin), a turned and stretched block, and a car-like body of two boxes: what
// is hit, where, and that Bullet's whole-world test agrees.
TEST(NearbyRaysTest, EdgeCasesAgreeWithBullet) {
    Engine engine;
    auto& physics = engine.System<PhysicsWorld>();
    engine.CreateObject("Ground").Add<PlaneCollider>();
    auto& kerb = engine.CreateObject("Kerb");
    kerb.transform().SetPosition({0, 0.1f, 0});
    kerb.Add<BoxCollider>().SetSize({4, 0.2f, 1});  // top at 0.2, sides at z = +-0.5
    auto& block = engine.CreateObject("Block");
    block.transform().SetPosition({10, 0.5f, 0});
    block.transform().SetLocalEulerAngles({0, 30, 10});
    block.transform().SetLocalScale({2, 1, 1});
    block.Add<BoxCollider>().SetSize({1, 0.4f, 2});
    auto& car = engine.CreateObject("Car");
    car.transform().SetPosition({0, 1, 10});
    car.Add<BoxCollider>().SetSize({2, 0.5f, 4});
    auto& rb = car.Add<Rigidbody>();
    rb.SetKinematic(true);
    auto& roof = engine.CreateObject("Roof");
    roof.transform().SetParent(&car.transform(), false);
    roof.transform().SetLocalPosition({0, 0.5f, 0});  // top at 1.75
    roof.Add<BoxCollider>().SetSize({1.5f, 0.5f, 2});
    engine.RunFrames(1, 0.02f);
    PhysicsScene& scene = physics.scene();
    scene.Sync();
    const BodyRec* carBody = scene.OwnerOf(car);
    const Vector3 down{0, -1, 0};
    // On the kerb's rounding 5 mm in from its side: the rounding's centre is 2 cm in and 2 cm down.
    const float rounded = 1 - (0.18f + std::sqrt(0.02f * 0.02f - 0.015f * 0.015f));
    struct Case {
        const char* what;
        Vector3 origin, direction;
        float length;
        bool ignoreCar;
        const char* hits;  // nullptr: nothing
        float distance;    // < 0: not checked beyond Bullet's
    } cases[] = {
        {"onto the kerb, the ground beneath", {0, 1, 0}, down, 2, false, "Kerb", 0.8f},
        {"beside the kerb", {0, 1, 1}, down, 2, false, "Ground", 1},
        {"parallel to the kerb's top, a centimetre over it", {-3, 0.21f, 0}, {1, 0, 0}, 6, false, nullptr, -1},
        {"parallel to its side, 5 mm off", {-3, 0.1f, 0.505f}, {1, 0, 0}, 6, false, nullptr, -1},
        {"starting on its top, heading in", {0, 0.2f, 0}, down, 1, false, "Kerb", 0},
        {"starting on its top, heading out", {0, 0.2f, 0}, {0, 1, 0}, 1, false, nullptr, -1},
        {"starting inside it", {0, 0.1f, 0}, down, 1, false, "Ground", 0.1f},
        {"just past its edge", {0, 1, 0.501f}, down, 2, false, "Ground", 1},
        {"on its edge's rounding", {0, 1, 0.495f}, down, 2, false, "Kerb", rounded},
        {"slanting onto its side", {1, 0.15f, 2}, Normalized({0, -0.05f, -1}), 3, false, "Kerb", -1},
        {"onto the turned, stretched block", {10, 3, 0}, down, 5, false, "Block", -1},
        {"onto the top part of a body", {0, 3, 10}, down, 3, false, "Roof", 1.25f},
        {"through the body it belongs to", {0, 3, 10}, down, 4, true, "Ground", 3},
        {"from under the ground", {5, -0.5f, 5}, {0, 1, 0}, 1, false, nullptr, -1},
    };
    NearbyRays nearby;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RayTest ray;
        ray.origin = c.origin;
        ray.direction = c.direction;
        ray.distance = c.length;
        ray.ignore = c.ignoreCar ? carBody : nullptr;
        Vector3 end = ray.origin + ray.direction * ray.distance;
        nearby.Gather(scene, Min(ray.origin, end), Max(ray.origin, end), ray.ignore, false);  // as the wheels do
        RaycastHit ours, bullet;
        {
            // A ray that would hit what the gather left out is the whole world's ray.
            RayTest wider = ray;
            wider.hitTriggers = true;
            RaycastHit through, whole;
            ASSERT_EQ(nearby.Cast(scene, wider, through), CastRay(scene, wider, whole));
            EXPECT_EQ(through.distance, whole.distance);
            EXPECT_EQ(through.collider, whole.collider);
        }
        bool got = nearby.Cast(scene, ray, ours);
        ASSERT_EQ(CastRay(scene, ray, bullet), got);
        ASSERT_EQ(got, c.hits != nullptr);
        if (!got) continue;
        EXPECT_EQ(ours.collider->object().name(), c.hits);
        EXPECT_EQ(bullet.collider, ours.collider);
        EXPECT_GT(ours.distance - bullet.distance, -kRounding);
        EXPECT_LT((ours.distance - bullet.distance) * -Dot(ray.direction, ours.normal), kCastStop + kRounding);
        EXPECT_LT(Angle(ours.normal, bullet.normal), 3.0f);  // on the rounding, the turn over a millimetre
        if (c.distance >= 0) {
            EXPECT_NEAR(ours.distance, c.distance, kRounding);
        }
    }
}

// A car's four rays driving along a road of slabs, gathered for a grown box and kept, beside the
// same rays gathered afresh every step: the same hits to the last bit. On one slab alone the kept
// objects serve; meanwhile a crate is set down in the way between two looks and taken away again,
// a gate slides in from the side, a cone drops onto the road, the slab under the car is taken
// away, and the rays cross slabs laid edge to edge and two plates that overlap (a ray meets two
// at once there).
TEST(NearbyRaysTest, KeptGatherAnswersAsAFreshOne) {
    Engine engine;
    auto& physics = engine.System<PhysicsWorld>();
    auto box = [&](const std::string& name, Vector3 at, Vector3 size) -> SceneObject& {
        auto& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        o.Add<BoxCollider>().SetSize(size);
        return o;
    };
    std::vector<SceneObject*> road;
    for (int i = 0; i < 5; ++i)
        road.push_back(&box("Road" + std::to_string(i), {-6 + 5.0f * static_cast<float>(i), -0.5f, 0}, {5, 1, 8}));
    box("PlateA", {13, 0.025f, 1.3f}, {1.2f, 0.05f, 1});
    box("PlateB", {13.8f, 0.025f, 1.3f}, {1.2f, 0.05f, 1});
    auto& car = box("Car", {-6, 0.8f, 0}, {1.6f, 0.4f, 3});
    auto& carBody = car.Add<Rigidbody>();
    carBody.SetKinematic(true);
    auto& gate = box("Gate", {0, 0.2f, -9}, {1, 0.4f, 1});
    auto& gateBody = gate.Add<Rigidbody>();
    gateBody.SetKinematic(true);
    auto& cone = box("Cone", {6.5f, 7, 1.3f}, {0.3f, 0.4f, 0.3f});
    cone.Add<Rigidbody>().SetMass(2);
    SceneObject* crate = nullptr;
    PhysicsScene& scene = physics.scene();
    NearbyRays kept, fresh;
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    std::map<std::string, int> hits;
    int casts = 0;
    for (int frame = 0; frame < 500; ++frame) {
        const float x = -6 + 0.045f * static_cast<float>(frame);
        carBody.MovePosition({x, 0.8f, 0});
        if (frame >= 196 && frame < 250)  // in from the side, then along under a front wheel
            gateBody.MovePosition({x + 1.3f, 0.2f, std::min(-6 + 0.2f * static_cast<float>(frame - 195), -1.3f)});
        if (frame == 250) gateBody.MovePosition({x, 0.2f, -20});  // and off
        if (frame == 70) crate = &box("Crate", {x, 0.15f, -20}, {0.6f, 0.3f, 0.6f});
        if (frame == 111) crate->transform().SetPosition({x + 1.2f, 0.15f, -1.3f});
        if (frame == 120) crate->transform().SetPosition({x, 0.15f, -20});  // and away again
        if (frame == 340) engine.Destroy(*road[3]);                         // from under the car
        engine.Frame(0.02f);
        scene.Sync();
        if (frame > 100 && frame < 120 && frame % 2) continue;  // two steps between looks
        const BodyRec* ignore = scene.OwnerOf(car);
        RayTest rays[4];
        Vector3 lo, hi;
        for (int r = 0; r < 4; ++r) {
            RayTest& ray = rays[r];
            ray.origin = Vector3{x + (r % 2 ? 1.3f : -1.3f), 0.5f, r < 2 ? 1.3f : -1.3f} +
                         Vector3{uniform(-0.02f, 0.02f), 0, uniform(-0.02f, 0.02f)};
            ray.direction = Normalized({uniform(-0.05f, 0.05f), -1, uniform(-0.05f, 0.05f)});
            ray.distance = 0.55f;
            ray.ignore = ignore;
            const Vector3 end = ray.origin + ray.direction * ray.distance;
            lo = r ? Min(lo, Min(ray.origin, end)) : Min(ray.origin, end);
            hi = r ? Max(hi, Max(ray.origin, end)) : Max(ray.origin, end);
        }
        kept.GatherKept(scene, lo, hi, ignore, false);
        fresh.Gather(scene, lo, hi, ignore, false);
        for (int r = 0; r < 4; ++r) {
            SCOPED_TRACE("frame " + std::to_string(frame) + " ray " + std::to_string(r));
            RaycastHit a, b;
            const SimObject *groundA = nullptr, *groundB = nullptr;
            const bool gotA = kept.Cast(scene, rays[r], a, &groundA), gotB = fresh.Cast(scene, rays[r], b, &groundB);
            ++casts;
            ASSERT_EQ(gotA, gotB);
            if (!gotA) continue;
            ASSERT_EQ(a.collider, b.collider) << a.collider->object().name() << " " << b.collider->object().name();
            EXPECT_EQ(groundA, groundB);
            EXPECT_EQ(std::bit_cast<uint32_t>(a.distance), std::bit_cast<uint32_t>(b.distance));
            EXPECT_EQ(a.point, b.point);
            EXPECT_EQ(a.normal, b.normal);
            ++hits[a.collider->object().name()];
        }
    }
    // The rays met everything on the road, and ran off its end.
    for (const char* name : {"Road0", "Road3", "Road4", "PlateA", "PlateB", "Gate", "Cone", "Crate"})
        EXPECT_GT(hits[name], 0) << name;
    int onRoad = 0;
    for (const auto& [name, count] : hits) onRoad += count;
    EXPECT_GT(casts - onRoad, 100);
}

}  // namespace
}  // namespace carpark
