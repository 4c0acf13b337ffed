/*
 * Runs the physics world through engine frames and checks what game code sees of it: poses,
 * velocities, sleep, contact and trigger callbacks, rays and lines. Many tests build a few boxes
 * with the fixture's helpers, run some fixed steps and compare with figures worked out by hand;
 * Recorder counts callbacks, Driver and Circler keep a body moving. The later tests compare two
 * ways to one answer: records kept up to date against rebuilt ones, shortcut steps against plain
 * ones, a cached owner against a fresh walk up the parents.
 */
#include "platform/physics/physics_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_scene.h"
#include "platform/physics/rigidbody.h"

namespace carpark {
namespace {

constexpr float kDt = 0.02f;  // one physics step per frame

// Notes the callbacks its object receives, so a test can tell a contact told once from one told
// again. Collisions and triggers are counted apart, and hits lists collisions only.
struct Recorder : Behaviour {
    int collisions = 0, entered = 0, left = 0;
    // Overwritten by each collision, and meaningless while collisions is 0.
    Collision last;
    // Shared by entering and leaving: it holds the collider of whichever came last.
    Collider* lastOther = nullptr;
    std::vector<std::string> hits;  // the other party of every contact, in order
    void OnCollisionEntered(const Collision& c) override {
        ++collisions;
        last = c;
        // The name is that of the object the contact reports, which for a body with child
        // colliders is the body's object and not the child.
        hits.push_back(c.gameObject->name());
    }
    void OnTriggerEntered(Collider& c) override {
        ++entered;
        lastOther = &c;
    }
    void OnTriggerLeft(Collider& c) override {
        ++left;
        lastOther = &c;
    }
};

// Holds a body's velocity every physics step, like a behaviour driving it.
struct Driver : Behaviour {
    Vector3 velocity;
    // Set anew before each step, so a body stopped by a wall keeps pushing against it. The
    // Rigidbody must be on the same object, as the result is used unchecked.
    void OnPhysicsStep() override { object().Get<Rigidbody>()->SetVelocity(velocity); }
};

// One engine per test, with helpers that place objects at rest. Run advances by frames of kDt, so
// 50 frames are one second.
struct PhysicsTest : ::testing::Test {
    Engine engine;
    // Declared after engine because it is taken from it.
    PhysicsWorld& physics = engine.System<PhysicsWorld>();

    SceneObject& Ground() {
        auto& g = engine.CreateObject("Ground");
        g.Add<PlaneCollider>();
        return g;
    }
    // The box is static until Body is called on the object it returns; many tests below use it
    // that way for moving bodies too.
    SceneObject& StaticBox(const std::string& name, Vector3 at, Vector3 size = {1, 1, 1}, bool trigger = false) {
        auto& o = engine.CreateObject(name);
        o.transform().SetPosition(at);
        auto& box = o.Add<BoxCollider>();
        box.SetSize(size);
        box.SetTrigger(trigger);
        return o;
    }
    Rigidbody& Body(SceneObject& o, bool gravity = true) {
        auto& rb = o.Add<Rigidbody>();
        rb.useGravity = gravity;
        return rb;
    }
    void Run(int frames) { engine.RunFrames(frames, kDt); }
};

TEST_F(PhysicsTest, BoxFallsOntoGroundAndRests) {
    Ground();
    auto& box = StaticBox("Box", {0, 3, 0});
    auto& rb = Body(box);
    // 0.2 s of falling: at about 9.8 m/s2 that is some 2 m/s and 0.2 m, well past both limits
    // below.
    Run(10);
    EXPECT_LT(box.transform().Position().y, 2.9f);
    EXPECT_LT(rb.velocity().y, -1.0f);
    Run(150);
    Vector3 p = box.transform().Position();
    // Half the height of a 1 m box standing on the ground at y = 0.
    EXPECT_NEAR(p.y, 0.5f, 0.02f);
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    EXPECT_LT(Magnitude(rb.velocity()), 0.05f);
    EXPECT_LT(Angle(box.transform().Rotation(), Quaternion::Identity()), 1.0f);
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    struct Case {
        ForceMode mode;
        float expected;  // x velocity after one step for a push of 10 on a 2 kg body
    };
    // With a step of 0.02 s: a force gives 10 / 2 * 0.02 = 0.1, an acceleration 10 * 0.02 = 0.2,
    // an impulse 10 / 2 = 5, and a velocity change the full 10, whatever the mass.
    const Case cases[] = {{ForceMode::Force, 0.1f},
                          {ForceMode::Acceleration, 0.2f},
                          {ForceMode::Impulse, 5.0f},
                          {ForceMode::VelocityChange, 10.0f}};
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        // 10 m apart along z, so the bodies never meet while they drift along x.
        auto& o = StaticBox("Body", {0, 0, 10.0f * static_cast<float>(bodies.size())});
        auto& rb = Body(o, false);
        rb.SetMass(2);
        rb.AddForce({10, 0, 0}, c.mode);
        bodies.push_back(&rb);
    }
    // If the force were still acting in the second frame, the first body would read 0.2 and not
    // 0.1.
    for (int frame = 0; frame < 2; ++frame) {  // a force acts for one step only
        Run(1);
        for (size_t i = 0; i < bodies.size(); ++i)
            EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expected, 1e-4f) << i << " frame " << frame;
    }
}

// What is asked of a body while it is out of the simulation is dropped at that step, not kept for
// when it comes back, whether it was asked as it left or steps later; asking of one that is then
// destroyed in the same frame is harmless.
TEST_F(PhysicsTest, RequestsMadeOutOfTheSimulationDoNotCarryOver) {
    // Each case gets a body of its own at the same index in bodies, so the two lists must stay in
    // step.
    const std::pair<const char*, std::function<void(Rigidbody&)>> cases[] = {
        {"force",
         [](Rigidbody& rb) {
             rb.AddForce({100, 0, 0});
         }},
        {"acceleration",
         [](Rigidbody& rb) {
             rb.AddForce({100, 0, 0}, ForceMode::Acceleration);
         }},
        {"torque",
         [](Rigidbody& rb) {
             // Pushing upwards 1 m to the side of the centre of mass gives the body both a speed
             // and a spin.
             rb.AddForceAtPosition({0, 100, 0}, rb.worldCenterOfMass() + Vector3{1, 0, 0});
         }},
        {"move",
         [](Rigidbody& rb) {
             rb.MovePosition({3, 0, 0});
         }},
        {"turn", [](Rigidbody& rb) { rb.MoveRotation(Quaternion::Euler(0, 90, 0)); }},
    };
    // With 0 the request comes in the frame that switches the body off, before a step has run
    // without it; with 1 and 3 the body has already been left out of steps.
    for (int stepsOut : {0, 1, 3}) {  // steps already out of the simulation when asked
        SCOPED_TRACE(stepsOut);
        std::vector<std::pair<SceneObject*, Rigidbody*>> bodies;
        for (const auto& [name, ask] : cases) {
            auto& o = StaticBox(name, {0, 0, 10.0f * static_cast<float>(bodies.size())});
            bodies.push_back({&o, &Body(o, false)});
        }
        auto& doomed = StaticBox("Doomed", {0, 0, -10});
        Rigidbody& doomedBody = Body(doomed, false);
        // One step with the bodies active, so they have really been in the simulation before they
        // leave it.
        Run(1);

        for (auto& [o, rb] : bodies) o->SetActive(false);
        Run(stepsOut);
        for (size_t i = 0; i < bodies.size(); ++i) cases[i].second(*bodies[i].second);
        // Asked while this body is still active, just before it may be destroyed.
        cases[0].second(doomedBody);
        // Only as the others leave: later, the lists made again without it would find any request.
        if (stepsOut == 0) engine.Destroy(doomed);
        // This is the step that must drop the requests; the bodies come back only after it.
        Run(1);
        for (auto& [o, rb] : bodies) o->SetActive(true);
        // Two steps with the bodies back in: a request that survived would show in either one.
        Run(2);
        for (size_t i = 0; i < bodies.size(); ++i) {
            const Transform& t = bodies[i].first->transform();
            // Compared exactly, with no tolerance: without gravity or a request there is nothing
            // that may change a body at all.
            EXPECT_EQ(Magnitude(bodies[i].second->velocity()), 0.0f) << cases[i].first;
            EXPECT_EQ(Magnitude(bodies[i].second->angularVelocity()), 0.0f) << cases[i].first;
            EXPECT_EQ(t.Position(), (Vector3{0, 0, 10.0f * static_cast<float>(i)})) << cases[i].first;
            EXPECT_EQ(t.Rotation(), Quaternion::Identity()) << cases[i].first;
        }

        // Asked again once back in, each request acts.
        for (size_t i = 0; i < bodies.size(); ++i) cases[i].second(*bodies[i].second);
        Run(1);
        for (size_t i = 0; i < bodies.size(); ++i) {
            const Transform& t = bodies[i].first->transform();
            // The requests show in different places, a force as velocity, a move or turn as a
            // changed pose, so any one of these signs will do.
            const bool moved = Magnitude(bodies[i].second->velocity()) > 0 ||
                               Magnitude(bodies[i].second->angularVelocity()) > 0 ||
                               t.Position() != Vector3{0, 0, 10.0f * static_cast<float>(i)} ||
                               t.Rotation() != Quaternion::Identity();
            EXPECT_TRUE(moved) << cases[i].first;
        }
        for (auto& [o, rb] : bodies) engine.Destroy(*o);
        // With stepsOut at 0 it was destroyed above, so it must not be destroyed again here.
        if (stepsOut != 0) engine.Destroy(doomed);
        // Lets the destroyed bodies go before the next round puts new ones in the same places.
        Run(1);
    }
}

TEST_F(PhysicsTest, DragDampsTheWholeMotionOrACarsSlideOnly) {
    struct Case {
        bool slideOnly;
        // In the body's own axes: x is sideways, y is up and z is ahead.
        Vector3 kept;  // share of each local velocity component left after a second at drag 1
    };
    // Each step divides the velocity by 1 + drag * dt. Over 50 steps that is 1 / 1.02^50, about
    // 0.37, so the 3 m/s slide ends near 1.11 m/s in both cases.
    const float damped = std::pow(1 / (1 + kDt), 1 / kDt);
    // With dragOnSlideOnly just the sideways part shrinks; the 2 m/s up and 4 m/s ahead are left
    // whole.
    const Case cases[] = {{false, {damped, damped, damped}}, {true, {damped, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slideOnly);
        auto& o = StaticBox("Body", {0, 5, 0});
        o.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // its right is the world's -z
        auto& rb = Body(o, false);
        rb.drag = 1;
        rb.angularDrag = 0;
        rb.dragOnSlideOnly = c.slideOnly;
        rb.SetVelocity({4, 2, -3});  // 3 m/s to its right, 4 m/s ahead, 2 m/s up
        Run(50);
        Vector3 v = rb.velocity();
        // The body's right is the world's -z, hence the minus sign; its forward is the world's +x,
        // so v.x is compared with the share for z.
        EXPECT_NEAR(-v.z, 3 * c.kept.x, 1e-3f);
        EXPECT_NEAR(v.y, 2 * c.kept.y, 1e-3f);
        EXPECT_NEAR(v.x, 4 * c.kept.z, 1e-3f);
        engine.Destroy(o);
        Run(1);
    }
}

TEST_F(PhysicsTest, ContactIsReportedOnceToEveryPartyAndAgainAfterSeparating) {
    auto& wall = StaticBox("Wall", {3, 0, 0});
    auto& wallRec = wall.Add<Recorder>();
    // The moving body's colliders sit on children: the touching child and the body's object hear it.
    auto& car = engine.CreateObject("Car");
    // The body sits on the parent, which has no collider of its own; the child boxes added below
    // belong to it.
    auto& carRb = Body(car, false);
    auto& carRec = car.Add<Recorder>();
    auto& driver = car.Add<Driver>();
    auto& tail = engine.CreateObject("Tail", &car);
    tail.transform().SetLocalPosition({-1.5f, 0, 0});
    tail.Add<BoxCollider>();
    auto& tailRec = tail.Add<Recorder>();
    auto& bumper = engine.CreateObject("Bumper", &car);
    auto& bumperBox = bumper.Add<BoxCollider>();
    auto& bumperRec = bumper.Add<Recorder>();
    // The bumper's face starts at x = 0.5 and the wall's is at 2.5, so the 2 m between them take
    // 50 of the 60 frames below.
    driver.velocity = {2, 0, 0};

    Run(60);  // reaches the wall after about 1 s and keeps pushing
    // About ten steps of steady pushing still count as one contact. It is told to the wall, the
    // car and the touching bumper, and not to the tail.
    EXPECT_EQ(wallRec.collisions, 1);
    EXPECT_EQ(carRec.collisions, 1);
    EXPECT_EQ(bumperRec.collisions, 1);
    EXPECT_EQ(tailRec.collisions, 0);
    EXPECT_NEAR(car.transform().Position().x, 2.0f, 0.05f);  // blocked by the wall's face

    EXPECT_EQ(carRec.last.gameObject, &wall);
    EXPECT_EQ(carRec.last.collider, wall.Get<BoxCollider>());
    // The wall is static, so there is no body to report.
    EXPECT_EQ(carRec.last.rigidbody, nullptr);
    EXPECT_NEAR(carRec.last.normal.x, -1.0f, 0.01f);            // away from the wall, towards the car
    EXPECT_NEAR(carRec.last.relativeVelocity.x, -2.0f, 0.05f);  // the wall's velocity minus the car's
    EXPECT_NEAR(carRec.last.point.x, 2.5f, 0.05f);
    EXPECT_GT(carRec.last.impulse, 0.0f);
    EXPECT_EQ(wallRec.last.gameObject, &car);  // the object that owns the body, not the child
    EXPECT_EQ(wallRec.last.collider, &bumperBox);
    EXPECT_EQ(wallRec.last.rigidbody, &carRb);
    EXPECT_NEAR(wallRec.last.normal.x, 1.0f, 0.01f);

    // 20 frames at 2 m/s back the car off by 0.8 m, and the 40 after them are enough to return.
    // Only the separation in between makes this a new contact.
    driver.velocity = {-2, 0, 0};
    Run(20);
    driver.velocity = {2, 0, 0};
    Run(40);
    EXPECT_EQ(wallRec.collisions, 2);
    EXPECT_EQ(carRec.collisions, 2);
    EXPECT_EQ(bumperRec.collisions, 2);
}

// The zone spans x 2.5 to 3.5 and the ball moves at 3 m/s, so it is at 2.7 after 45 frames and at
// 6.3 after 105.
TEST_F(PhysicsTest, BodyPassingThroughTriggerEntersAndLeavesOnce) {
    auto& zone = StaticBox("Zone", {3, 0, 0}, {1, 2, 2}, true);
    auto& zoneRec = zone.Add<Recorder>();
    StaticBox("Bollard", {3, 0, 0.8f}, {0.2f, 0.2f, 0.2f});  // static inside the zone: never reported
    auto& ball = engine.CreateObject("Ball");
    auto& ballCollider = ball.Add<SphereCollider>();
    auto& rb = Body(ball, false);
    auto& ballRec = ball.Add<Recorder>();
    rb.SetVelocity({3, 0, 0});

    Run(45);  // 0.9 s: inside the zone
    EXPECT_EQ(zoneRec.entered, 1);
    // Both sides are told, the zone of the ball's collider and the ball of the zone's.
    EXPECT_EQ(ballRec.entered, 1);
    EXPECT_EQ(zoneRec.left, 0);
    EXPECT_EQ(zoneRec.lastOther, &ballCollider);
    EXPECT_EQ(ballRec.lastOther, zone.Get<BoxCollider>());

    Run(60);
    EXPECT_EQ(zoneRec.entered, 1);
    EXPECT_EQ(zoneRec.left, 1);
    EXPECT_EQ(ballRec.left, 1);
    // Going through a trigger is not a collision, and the bollard, at z 0.7 to 0.9, lies beside
    // the ball's path.
    EXPECT_EQ(ballRec.collisions, 0);
    EXPECT_GT(ball.transform().Position().x, 5.0f);  // a trigger does not block
}

// Crates asleep on the ground, the middle one inside a trigger: while they sleep nothing is told
// again. Each way of waking one wakes that one alone; it slides on without landing again, and the
// one in the trigger leaves it once when pushed out.
TEST_F(PhysicsTest, SleepingCratesWakeOneByOneAndKeepTheirContactsAndTriggers) {
    struct Case {
        const char* how;
        int crate;  // 0, 1 (in the zone) or 2
        std::function<void(Engine&, Rigidbody&)> wake;
    };
    const Case cases[] = {
        {"hit by a driven body", 0,
         [](Engine& engine, Rigidbody& crate) {
             auto& car = engine.CreateObject("Car");
             // Raised by 0.1 m so the driven box, which has no gravity, clears the ground and
             // touches nothing but the crate.
             car.transform().SetPosition(crate.transform().Position() + Vector3{0, 0.1f, -3});
             car.Add<BoxCollider>();
             car.Add<Rigidbody>().useGravity = false;
             car.Add<Driver>().velocity = {0, 0, 4};  // away from the others: it reaches the crate in 0.5 s
         }},
        {"given a velocity", 2,
         [](Engine&, Rigidbody& crate) {
             crate.SetVelocity({4, 0, 0});
         }},
        {"given a force", 0,
         [](Engine&, Rigidbody& crate) {
             crate.AddForce({4, 0, 0}, ForceMode::Impulse);
         }},
        {"pushed out of the zone", 1,
         [](Engine&, Rigidbody& crate) {
             // Half the zone and half the crate add up to 1.5 m along z, the distance it must
             // slide to be out.
             crate.SetVelocity({0, 0, 5});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // A world of its own for each case, so that waking one crate cannot affect the next case.
        Engine engine;
        engine.CreateObject("Ground").Add<PlaneCollider>();
        auto& zone = engine.CreateObject("Zone");
        auto& zoneBox = zone.Add<BoxCollider>();
        zoneBox.SetSize({2, 2, 2});
        zoneBox.SetTrigger(true);
        // The zone spans x 3 to 5. The crates stand at x = 0, 4 and 8, so only the middle one is
        // inside it.
        zone.transform().SetPosition({4, 0.5f, 0});
        auto& zoneRec = zone.Add<Recorder>();
        std::vector<Rigidbody*> crates;
        std::vector<Recorder*> heard;
        for (int i = 0; i < 3; ++i) {
            auto& o = engine.CreateObject("Crate" + std::to_string(i));
            o.transform().SetPosition({4.0f * static_cast<float>(i), 0.5f, 0});
            o.Add<BoxCollider>();
            crates.push_back(&o.Add<Rigidbody>());
            heard.push_back(&o.Add<Recorder>());
        }
        // Four seconds, enough for the crates to land, settle and fall asleep, as the assertions
        // below demand before anything is woken.
        engine.RunFrames(200, kDt);
        std::vector<Vector3> resting;
        for (Rigidbody* rb : crates) {
            ASSERT_TRUE(rb->IsSleeping());
            resting.push_back(rb->transform().Position());
        }
        ASSERT_EQ(zoneRec.entered, 1);
        for (Recorder* r : heard) ASSERT_EQ(r->hits, std::vector<std::string>{"Ground"});

        Rigidbody& target = *crates[static_cast<size_t>(c.crate)];
        Vector3 was = target.transform().Position();
        c.wake(engine, target);
        // 0.6 s: the driven body reaches its crate after 0.5 s, so the target must be awake by now
        // in every case. The distance is measured after another 0.6 s.
        engine.RunFrames(30, kDt);
        EXPECT_FALSE(target.IsSleeping());
        engine.RunFrames(30, kDt);
        EXPECT_GT(Distance(target.transform().Position(), was), 0.5f);
        for (size_t i = 0; i < crates.size(); ++i) {
            if (crates[i] == &target) continue;
            EXPECT_TRUE(crates[i]->IsSleeping()) << i;
            // Exact equality, because a crate left asleep must not be moved at all.
            EXPECT_EQ(crates[i]->transform().Position(), resting[i]) << i;
        }
        // Its landing was told once; only the body driven into it is new.
        std::vector<std::string> expected{"Ground"};
        // Two cases use crate 0, so the index alone does not tell whether a body was driven into
        // it.
        if (c.crate == 0 && std::string(c.how) == "hit by a driven body") expected.push_back("Car");
        for (size_t i = 0; i < heard.size(); ++i)
            EXPECT_EQ(heard[i]->hits, crates[i] == &target ? expected : std::vector<std::string>{"Ground"}) << i;
        EXPECT_EQ(zoneRec.entered, 1);
        EXPECT_EQ(zoneRec.left, c.crate == 1 ? 1 : 0);
    }
}

// Leaving a trigger is told only when a body moves out of it. One that is switched off or
// destroyed inside goes without a callback, and coming back counts as entering again.
TEST_F(PhysicsTest, KinematicBodyInTriggerLeavesSilentlyWhenDeactivatedOrDestroyed) {
    auto& zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto& zoneRec = zone.Add<Recorder>();
    auto& crate = StaticBox("Crate", {0, 0, 0});
    Body(crate).SetKinematic(true);
    Run(2);
    EXPECT_EQ(zoneRec.entered, 1);

    crate.SetActive(false);
    Run(2);
    // The crate has left the simulation, as the ray below confirms, yet the zone hears nothing.
    EXPECT_EQ(zoneRec.left, 0);
    RaycastHit hit;
    // The ray runs straight down through the crate's place. It also crosses the zone, which is
    // skipped because triggers are not asked for.
    EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));

    crate.SetActive(true);
    Run(2);
    // Switched on again where it was, the crate counts as a new arrival.
    EXPECT_EQ(zoneRec.entered, 2);
    EXPECT_TRUE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));

    engine.Destroy(crate);
    Run(2);
    EXPECT_EQ(zoneRec.left, 0);
    EXPECT_FALSE(physics.Raycast({0, 10, 0}, {0, -1, 0}, 20, &hit));
}

TEST_F(PhysicsTest, KinematicFlagStopsMotionAndTransformTeleports) {
    Ground();
    auto& box = StaticBox("Box", {0, 5, 0});
    auto& rb = Body(box);
    Run(10);
    rb.SetKinematic(true);
    Run(1);
    // Read after a step with the flag on, since the body was falling until then; from here on it
    // must not move at all.
    float held = box.transform().Position().y;
    Run(50);
    EXPECT_EQ(box.transform().Position().y, held);

    rb.SetKinematic(false);
    Run(10);
    EXPECT_LT(box.transform().Position().y, held - 0.1f);

    // Writing the transform of a moving body puts it there at once; it does not sweep across or
    // get pulled back by the simulation. One step of falling from y = 10 costs far less than the
    // metre allowed.
    box.transform().SetPosition({4, 10, 0});
    Run(1);
    EXPECT_NEAR(box.transform().Position().x, 4.0f, 1e-4f);
    EXPECT_GT(box.transform().Position().y, 9.0f);
}

TEST_F(PhysicsTest, KinematicMovePositionPushesBodiesInTheWay) {
    Ground();
    auto& crate = StaticBox("Crate", {2, 0.5f, 0});
    auto& crateRec = crate.Add<Recorder>();
    Body(crate);
    auto& pusher = StaticBox("Pusher", {0, 0.5f, 0}, {1, 1, 2});
    auto& rb = Body(pusher);
    rb.SetKinematic(true);
    // Lets the crate touch the ground first, which fixes the order of the contacts expected at the
    // end.
    Run(5);
    Vector3 target = pusher.transform().Position();
    for (int i = 0; i < 50; ++i) {
        // 50 steps of 0.04 m take the pusher from x = 0 to 2. Its face starts 1 m from the
        // crate's, so it pushes for the second half of the way.
        target.x += 0.04f;  // 2 m/s
        rb.MovePosition(target);
        Run(1);
        // A kinematic body reaches its target within the step, whatever stands in the way.
        ASSERT_NEAR(pusher.transform().Position().x, target.x, 1e-5f);
    }
    // In contact the centres are 1 m apart, half a box each; 0.1 m is left for overlap.
    EXPECT_GT(crate.transform().Position().x, target.x + 0.9f);  // pushed ahead of the pusher
    EXPECT_EQ(crateRec.hits, (std::vector<std::string>{"Ground", "Pusher"}));
}

TEST_F(PhysicsTest, IgnoredLayerPairsDoNotCollide) {
    auto& floor = StaticBox("Floor", {0, 0, 0}, {10, 1, 10});
    floor.layer = 8;
    auto& ghost = StaticBox("Ghost", {0, 2, 0});
    ghost.layer = 9;
    Body(ghost);
    auto& solid = StaticBox("Solid", {3, 2, 0});
    Body(solid);
    // Only the pair 8 and 9 is switched off. The solid box on the default layer still lands on the
    // same floor, whose top is at 0.5, and rests with its centre at 1.
    physics.IgnoreLayerCollision(8, 9);
    Run(60);
    EXPECT_LT(ghost.transform().Position().y, -1.0f);
    EXPECT_NEAR(solid.transform().Position().y, 1.0f, 0.02f);
}

TEST_F(PhysicsTest, RaysHitTheFirstColliderOfTheMask) {
    auto& nearBox = StaticBox("Near", {0, 0, 5});
    auto& farBox = StaticBox("Far", {0, 0, 10});
    farBox.layer = 8;
    auto& zone = StaticBox("Zone", {0, 0, 2}, {1, 1, 1}, true);
    auto& wide = StaticBox("Wide", {0, 0, -5});
    // Four times the size, so its face is 2 m from its centre: at z = -3, not -4.5.
    wide.transform().SetLocalScale({4, 4, 4});
    // A body whose two child colliders sit on different layers.
    auto& body = engine.CreateObject("Body");
    // Off to the side at x = 5, clear of the rays along z.
    body.transform().SetPosition({5, 0, 0});
    auto& rb = Body(body, false);
    auto& lower = engine.CreateObject("Lower", &body);
    lower.transform().SetLocalPosition({0, -1, 0});
    lower.Add<BoxCollider>();
    auto& upper = engine.CreateObject("Upper", &body);
    upper.transform().SetLocalPosition({0, 1, 0});
    upper.layer = 9;
    upper.Add<BoxCollider>();

    struct Case {
        const char* name;
        Vector3 origin, direction;
        float maxDistance;
        uint32_t mask;
        bool triggers;
        SceneObject* expected;
        float distance;
    };
    // Distances run to the face of a box, half a metre before its centre: the near box at z = 5 is
    // hit at 4.5. The first case has a direction of length 2 and still reads 4.5, so distances are
    // in metres and not in multiples of the direction. The lower child's top is at y = -0.5, which
    // is 5.5 from y = 5; its ray passes through the upper child, whose layer is not in the mask.
    const Case cases[] = {
        {"first on all layers", {0, 0, 0}, {0, 0, 2}, 100, kAllLayers, false, &nearBox, 4.5f},
        {"other layers skipped", {0, 0, 0}, {0, 0, 1}, 100, LayerBit(8), false, &farBox, 9.5f},
        {"trigger when asked", {0, 0, 0}, {0, 0, 1}, 100, kAllLayers, true, &zone, 1.5f},
        {"too short", {0, 0, 0}, {0, 0, 1}, 4, kAllLayers, false, nullptr, 0},
        {"starting inside skips it", {0, 0, 5}, {0, 0, 1}, 100, kAllLayers, false, &farBox, 4.5f},
        {"scaled by the object", {0, 0, 0}, {0, 0, -1}, 100, kAllLayers, false, &wide, 3.0f},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 100, kAllLayers, false, nullptr, 0},
        {"compound child by layer", {5, 5, 0}, {0, -1, 0}, 100, LayerBit(0), false, &lower, 5.5f},
        {"compound child on top", {5, 5, 0}, {0, -1, 0}, 100, kAllLayers, false, &upper, 3.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = physics.Raycast(c.origin, c.direction, c.maxDistance, &hit, c.mask, c.triggers);
        // An expected object of null means the ray must miss.
        ASSERT_EQ(got, c.expected != nullptr) << c.name;
        if (!got) continue;
        EXPECT_EQ(&hit.collider->object(), c.expected) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        // A child collider reports the body above it, and a static box reports none.
        EXPECT_EQ(hit.rigidbody, c.expected == &lower || c.expected == &upper ? &rb : nullptr) << c.name;
    }
    RaycastHit hit;
    ASSERT_TRUE(physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit));
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // Lines skip triggers and end at their end point.
    EXPECT_TRUE(physics.Linecast({0, 0, 0}, {0, 0, 7}, &hit));
    EXPECT_EQ(&hit.collider->object(), &nearBox);
    EXPECT_FALSE(physics.Linecast({0, 0, 0}, {0, 0, 4}, &hit));
    // With the mask set to layer 8 the line passes through the near box.
    EXPECT_TRUE(physics.Linecast({0, 0, 0}, {0, 0, 20}, &hit, LayerBit(8)));
    EXPECT_EQ(&hit.collider->object(), &farBox);
    EXPECT_FALSE(physics.Linecast({0, 0, 0}, {0, 0, 0}, &hit));
}

// A line that starts a hair in front of a face hits it there: a camera creeping up to a wall
// step by step is stopped at the face, never let through.
TEST_F(PhysicsTest, LinesStartingJustBeforeAFaceHitIt) {
    StaticBox("Wall", {0, 0, 3.5f});  // near face at z = 3
    auto& ball = engine.CreateObject("Ball");
    ball.transform().SetPosition({5, 0, 3.5f});
    ball.Add<SphereCollider>().SetRadius(0.5f);  // near face at z = 3, seen from x = 5
    // The lines all end 0.1 m behind the face and differ only in how close they start. Floats just
    // below 3 are about 2.4e-7 apart, so even a gap of 1e-6 is still a start in front of the face.
    for (float gap : {1e-6f, 1e-3f, 0.02f, 0.039f}) {
        RaycastHit hit;
        ASSERT_TRUE(physics.Linecast({0, 0, 3 - gap}, {0, 0, 3.1f}, &hit)) << gap;
        EXPECT_NEAR(hit.point.z, 3, 2e-3f) << gap;  // within the cast's own tolerance
        ASSERT_TRUE(physics.Linecast({5, 0, 3 - gap}, {5, 0, 3.1f}, &hit)) << "sphere " << gap;
        EXPECT_NEAR(hit.point.z, 3, 1e-3f) << "sphere " << gap;
    }
}

// Rays see every kind of change at once, without a step in between: each record is brought up
// to date from what changed, so a missed notice shows here as a stale hit.
TEST(PhysicsChangeTest, RaysSeeEachChangeAtOnce) {
    // One static block under a holder, its face 4.5 m down the ray along z. The cart waits at x =
    // 5, off the ray and without a collider, as a body for the block to be moved under. The
    // members are initialised in the order written, the engine first.
    struct Scene {
        Engine engine;
        PhysicsWorld& physics = engine.System<PhysicsWorld>();
        SceneObject& holder = engine.CreateObject("Holder");
        SceneObject& block = engine.CreateObject("Block", &holder);
        BoxCollider& box = block.Add<BoxCollider>();
        SceneObject& cart = engine.CreateObject("Cart");
        Rigidbody& cartBody = cart.Add<Rigidbody>();
        Scene() {
            block.transform().SetLocalPosition({0, 0, 5});
            cart.transform().SetPosition({5, 0, 0});
            cartBody.useGravity = false;
        }
        // Gives the block a body without gravity, so that a frame run by a case does not make it
        // fall.
        Rigidbody* AddBody() {
            auto& rb = block.Add<Rigidbody>();
            rb.useGravity = false;
            return &rb;
        }
    };
    struct Case {
        const char* name;
        std::function<Rigidbody*(Scene&)> change;  // the body the block belongs to afterwards
        float distance;                            // < 0: no hit
    };
    // The distances follow from the block's centre at z = 5 and its half metre of depth. Moving
    // the parent by 2 gives 7 - 0.5 = 6.5, doubling its scale gives 10 - 1 = 9, and a depth of 3
    // gives 5 - 1.5 = 3.5.
    const Case cases[] = {
        {"parent moved",
         [](Scene& s) {
             s.holder.transform().SetPosition({0, 0, 2});
             return nullptr;
         },
         6.5f},
        {"parent rescaled",
         [](Scene& s) {
             s.holder.transform().SetLocalScale({2, 2, 2});
             return nullptr;
         },
         9.0f},
        {"parent deactivated",
         [](Scene& s) {
             s.holder.SetActive(false);
             return nullptr;
         },
         -1},
        {"parent deactivated and back",
         [](Scene& s) {
             s.holder.SetActive(false);
             // The ray brings the records up to date with the block gone. Without it, switching
             // off and on could cancel out before the world looked.
             s.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, nullptr);
             s.holder.SetActive(true);
             return nullptr;
         },
         4.5f},
        {"collider disabled",
         [](Scene& s) {
             s.box.SetEnabled(false);
             return nullptr;
         },
         -1},
        {"collider resized",
         [](Scene& s) {
             s.box.SetSize({1, 1, 3});
             return nullptr;
         },
         3.5f},
        {"collider centre moved",
         [](Scene& s) {
             s.box.SetCenter({0, 0, 1});
             return nullptr;
         },
         5.5f},
        {"made a trigger",
         [](Scene& s) {
             s.box.SetTrigger(true);
             return nullptr;
         },
         -1},
        {"destroyed, before the frame ends",
         [](Scene& s) {
             s.engine.Destroy(s.block);
             return nullptr;
         },
         -1},
        {"collider destroyed alone",
         [](Scene& s) {
             // Just the collider goes; the object that held it stays.
             s.engine.Destroy(s.box);
             return nullptr;
         },
         -1},
        {"given a body", [](Scene& s) { return s.AddBody(); }, 4.5f},
        {"body's collider resized",
         [](Scene& s) {
             Rigidbody* rb = s.AddBody();
             // The ray makes the world take in the new body first, so the resize below is a change
             // to an existing body and not part of its first build.
             s.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, nullptr);
             s.box.SetSize({1, 1, 3});
             return rb;
         },
         3.5f},
        {"body moved by game code",
         [](Scene& s) {
             Rigidbody* rb = s.AddBody();
             s.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, nullptr);
             s.block.transform().SetPosition({0, 0, 8});
             return rb;
         },
         7.5f},
        {"body removed",
         [](Scene& s) {
             s.engine.Destroy(*s.AddBody());
             // The body is gone for good after this frame, and the block must then be hit as a
             // static box again, with no body reported.
             s.engine.Frame(kDt);
             return nullptr;
         },
         4.5f},
        {"body disabled, then its parent moves",
         [](Scene& s) {
             s.AddBody()->SetEnabled(false);
             s.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, nullptr);
             // With its body disabled the block is static again and has to follow its parent.
             s.holder.transform().SetPosition({0, 0, 2});
             return nullptr;
         },
         6.5f},
        {"moved below a body",
         [](Scene& s) {
             // The block keeps its place in the world when it changes parent, so the distance
             // stays 4.5 and only the owner changes.
             s.block.transform().SetParent(&s.cart.transform());
             return &s.cartBody;
         },
         4.5f},
        {"moved below an inactive object",
         [](Scene& s) {
             s.block.transform().SetParent(&s.engine.CreateObject("Off").Inactive().transform());
             return nullptr;
         },
         -1},
        {"its own body removed below another body",
         [](Scene& s) {
             s.block.transform().SetParent(&s.cart.transform());
             // Once its own body is destroyed, the block's nearest body is the cart's above it.
             s.engine.Destroy(*s.AddBody());
             s.engine.Frame(kDt);
             return &s.cartBody;
         },
         4.5f},
        {"moved below a body, which then moves",
         [](Scene& s) {
             s.block.transform().SetParent(&s.cart.transform());
             s.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, nullptr);
             // The cart takes the block 2 m along, from 4.5 to 6.5.
             s.cart.transform().SetPosition({5, 0, 2});
             return &s.cartBody;
         },
         6.5f},
    };
    for (const Case& c : cases) {
        Scene scene;
        RaycastHit hit;
        // Besides checking the start, this first ray makes the world record the unchanged scene,
        // so that what follows is seen as a change to it.
        ASSERT_TRUE(scene.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit)) << c.name;
        Rigidbody* body = c.change(scene);
        bool got = scene.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, &hit);
        ASSERT_EQ(got, c.distance >= 0) << c.name;
        if (!got) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.name;
        EXPECT_EQ(hit.rigidbody, body) << c.name;
    }
}

// Random changes to a small scene: after each, rays through the world as kept up to date must
// agree with rays through the world rebuilt from scratch.
TEST(PhysicsChangeTest, KeptUpToDateMatchesRebuiltFromScratch) {
    Engine engine;
    auto& physics = engine.System<PhysicsWorld>();
    // A fixed seed, so a failure at some step comes up again on the next run.
    std::mt19937 random(11);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    // An index from 0 to n - 1; n must be at least 1.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    std::vector<SceneObject*> objects;
    std::vector<BoxCollider*> boxes;
    for (int i = 0; i < 12; ++i) {
        // Four chains of three, such as 0 over 1 over 2, so changes to a parent have children and
        // grandchildren to reach.
        SceneObject* parent = i % 3 == 0 ? nullptr : objects[i - 1];
        auto& o = engine.CreateObject("O" + std::to_string(i), parent);
        o.transform().SetLocalPosition({uniform(-4, 4), uniform(-1, 1), uniform(-4, 4)});
        // Objects 1, 5 and 9 get no collider, which puts plain objects between or below ones that
        // have a box.
        if (i % 4 != 1) boxes.push_back(&o.Add<BoxCollider>());
        objects.push_back(&o);
    }
    // 24 rays, 15 degrees apart on a circle of radius 12 and at five heights, all aimed at the
    // origin. A miss is stored as well, so a collider that wrongly appears or vanishes also shows.
    auto cast = [&] {
        std::vector<std::tuple<Collider*, Rigidbody*, float>> hits;
        for (int r = 0; r < 24; ++r) {
            float a = static_cast<float>(r) * 0.2618f;
            Vector3 origin{12 * std::cos(a), static_cast<float>(r % 5) - 2, 12 * std::sin(a)};
            RaycastHit hit;
            if (physics.Raycast(origin, -origin, 30, &hit))
                hits.emplace_back(hit.collider, hit.rigidbody, hit.distance);
            else
                hits.emplace_back(nullptr, nullptr, -1);
        }
        return hits;
    };
    for (int step = 0; step < 400; ++step) {
        SceneObject& o = *objects[pick(objects.size())];
        switch (pick(9)) {
            case 0: o.transform().SetLocalPosition({uniform(-4, 4), uniform(-1, 1), uniform(-4, 4)}); break;
            case 1: o.transform().SetLocalEulerAngles({uniform(0, 360), uniform(0, 360), uniform(0, 360)}); break;
            case 2: o.transform().SetLocalScale(Vector3{1, 1, 1} * uniform(0.5f, 2)); break;
            case 3: o.SetActive(!o.activeSelf()); break;
            case 4: {
                BoxCollider& box = *boxes[pick(boxes.size())];
                box.SetEnabled(!box.enabled());
                break;
            }
            case 5: {
                SceneObject* parent = pick(4) == 0 ? nullptr : objects[pick(objects.size())];
                o.transform().SetParent(parent ? &parent->transform() : nullptr, pick(2) == 0);
                break;
            }
            case 6: boxes[pick(boxes.size())]->SetSize({uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2)}); break;
            case 7:
                if (auto* rb = o.Get<Rigidbody>()) {
                    // The frame after Destroy removes the component, so a later Get cannot find
                    // it.
                    engine.Destroy(*rb);
                    engine.Frame(kDt);
                } else {
                    // Kinematic, so that the bodies stay where the random changes put them and do
                    // not fall in the frames run here.
                    o.Add<Rigidbody>().SetKinematic(true);
                }
                break;
            case 8:
                if (auto* rb = o.Get<Rigidbody>()) rb->SetEnabled(!rb->enabled());
                break;
        }
        // This cast has to come before the layer call below, which throws away the very records
        // under test.
        auto kept = cast();
        // No object here is put on layer 31, so the pair changes no hit; the flag alternates so
        // that each call really changes the setting.
        physics.IgnoreLayerCollision(31, 31, step % 2 == 0);  // everything rebuilt at the next sync
        auto rebuilt = cast();
        for (size_t r = 0; r < kept.size(); ++r) {
            ASSERT_EQ(std::get<0>(kept[r]), std::get<0>(rebuilt[r])) << "step " << step << " ray " << r;
            ASSERT_EQ(std::get<1>(kept[r]), std::get<1>(rebuilt[r])) << "step " << step << " ray " << r;
            ASSERT_NEAR(std::get<2>(kept[r]), std::get<2>(rebuilt[r]), 1e-4f) << "step " << step << " ray " << r;
        }
    }
}

TEST_F(PhysicsTest, MassChangedAfterTheFirstStepTakesEffect) {
    auto& o = StaticBox("Body", {0, 0, 0});
    auto& rb = Body(o, false);
    // The body has to be in the simulation with its first mass, so that the new one is a change to
    // it. The push then gives 10 / 4 * 0.02 = 0.05 m/s.
    Run(1);
    rb.SetMass(4);
    rb.AddForce({10, 0, 0});
    Run(1);
    EXPECT_NEAR(rb.velocity().x, 10.0f / 4 * kDt, 1e-5f);
}

// A kinematic body carried round a circle, pushing what it meets.
struct Circler : Behaviour {
    float angle = 0;
    void OnPhysicsStep() override {
        // 0.03 rad at radius 3 is about 0.09 m a step, or 4.5 m/s. Angle 0 is the mover's starting
        // place, so it begins without a jump.
        angle += 0.03f;
        object().Get<Rigidbody>()->MovePosition({3 * std::cos(angle), 0.5f, 3 * std::sin(angle)});
    }
};

// The shortcuts of a step beside the plain way (bounds through Bullet before and after every step,
// gravity given every step, a body's own pose write queued, Normalize, every step's contacts
// compared with the last step's in full): the same busy scene, pushed, moved, reweighed, turned
// off and on, asleep and awake, gives the same poses, velocities, sleep, broadphase bounds, ray
// hits and contact events, to the bit.
TEST(PhysicsStepShortcutsTest, MatchThePlainStepsToTheBit) {
    // One copy of the busy scene. Both copies are built by this constructor, so the same index in
    // bodies and in heard means the same object in each.
    struct World {
        std::unique_ptr<Engine> engine = std::make_unique<Engine>();
        std::vector<Rigidbody*> bodies;
        std::vector<Recorder*> heard;
        explicit World(bool plain) {
            Engine& e = *engine;
            // Chosen before any object exists, so the whole life of the scene runs one way.
            e.System<PhysicsWorld>().scene().SetPlainSteps(plain);
            e.CreateObject("Ground").Add<PlaneCollider>();
            auto& zone = e.CreateObject("Zone");
            zone.transform().SetPosition({0, 0.5f, 0});
            auto& zoneBox = zone.Add<BoxCollider>();
            zoneBox.SetSize({3, 2, 3});
            zoneBox.SetTrigger(true);
            // The zone's recorder is heard[0], which the end of the test relies on.
            heard.push_back(&zone.Add<Recorder>());
            for (int i = 0; i < 8; ++i) {
                auto& o = e.CreateObject("Crate" + std::to_string(i));
                o.transform().SetPosition({static_cast<float>(i % 4) * 1.5f - 2,
                                           0.5f + static_cast<float>(i / 4) * 1.3f, static_cast<float>(i % 3) - 1});
                o.transform().SetEulerAngles({0, 17.0f * static_cast<float>(i), static_cast<float>(i % 2) * 8});
                o.Add<BoxCollider>();
                // The crates are bodies 0 to 7, in two layers. The mover, the carrier and the
                // rider follow as 8, 9 and 10.
                bodies.push_back(&o.Add<Rigidbody>());
                heard.push_back(&o.Add<Recorder>());
            }
            auto& mover = e.CreateObject("Mover");
            mover.transform().SetPosition({3, 0.5f, 0});
            mover.Add<BoxCollider>();
            bodies.push_back(&mover.Add<Rigidbody>());
            bodies.back()->SetKinematic(true);
            mover.Add<Circler>();
            auto& carrier = e.CreateObject("Carrier");
            carrier.transform().SetPosition({0, 3, 4});
            carrier.Add<BoxCollider>();
            bodies.push_back(&carrier.Add<Rigidbody>());
            auto& sensor = e.CreateObject("Sensor", &carrier);
            auto& sensorBox = sensor.Add<BoxCollider>();
            sensorBox.SetSize({2, 2, 2});
            // A trigger that travels with the carrier, whereas the zone stands still.
            sensorBox.SetTrigger(true);
            heard.push_back(&sensor.Add<Recorder>());
            // A kinematic body riding on another: the carrier's every move takes it along.
            auto& rider = e.CreateObject("Rider", &carrier);
            rider.transform().SetLocalPosition({0, 1.5f, 0});
            rider.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
            rider.Add<BoxCollider>();
            bodies.push_back(&rider.Add<Rigidbody>());
            bodies.back()->SetKinematic(true);
        }
        // Everything either way must agree on after a frame, as bits.
        std::vector<uint32_t> State() {
            std::vector<uint32_t> out;
            // Comparing bits is stricter than comparing floats: 0 and -0 count as different.
            auto put = [&](float f) { out.push_back(std::bit_cast<uint32_t>(f)); };
            auto put3 = [&](Vector3 v) { put(v.x), put(v.y), put(v.z); };
            for (Rigidbody* rb : bodies) {
                put3(rb->transform().Position());
                Quaternion q = rb->transform().Rotation();
                put(q.x), put(q.y), put(q.z), put(q.w);
                put3(rb->velocity());
                put3(rb->angularVelocity());
                out.push_back(rb->IsSleeping());
            }
            PhysicsScene& scene = engine->System<PhysicsWorld>().scene();
            for (auto& b : scene.bodies()) {
                // A body with no simulated object at the moment has no bounds to read.
                if (!b->sim) continue;
                // The triggers of a body are simulated objects of their own, each with its own
                // bounds in the broadphase.
                std::vector<const SimObject*> sims{b->sim.get()};
                for (auto& t : b->triggers) sims.push_back(t.get());
                for (const SimObject* sim : sims) {
                    btVector3 lo, hi;
                    scene.broadphase().getAabb(sim->object->getBroadphaseHandle(), lo, hi);
                    for (int i = 0; i < 3; ++i) put(lo[i]), put(hi[i]);
                }
            }
            // Six rays about 60 degrees apart, from 6 m out towards the middle, so that queries
            // made between steps are compared too.
            for (int r = 0; r < 6; ++r) {
                float a = static_cast<float>(r) * 1.05f;
                RaycastHit hit;
                Vector3 origin{6 * std::cos(a), 0.4f + 0.3f * static_cast<float>(r % 3), 6 * std::sin(a)};
                bool got = engine->System<PhysicsWorld>().Raycast(origin, -origin, 12, &hit);
                out.push_back(got);
                // The hit holds a result only if something was hit.
                if (got) put(hit.distance), put3(hit.point), put3(hit.normal);
            }
            for (Recorder* r : heard) {
                out.push_back(static_cast<uint32_t>(r->collisions));
                out.push_back(static_cast<uint32_t>(r->entered));
                out.push_back(static_cast<uint32_t>(r->left));
                // Before the first collision there is nothing in last to compare.
                if (r->collisions > 0)
                    put3(r->last.point), put3(r->last.normal), put3(r->last.relativeVelocity), put(r->last.impulse);
                for (const std::string& other : r->hits)
                    out.push_back(static_cast<uint32_t>(std::hash<std::string>{}(other)));
            }
            return out;
        }
    };
    // Masses whose weight Bullet works out differently when it is given the mass (m g) and when
    // it is given gravity (g / (1 / m)).
    const float kMasses[] = {0x1.91eb7cp+0f, 0x1.a6665cp+0f, 0x1.bffff4p+0f};
    World plain(true), quick(false);
    std::mt19937 random(5);
    for (int frame = 0; frame < 900; ++frame) {
        if (frame % 7 == 0) {
            // The random values are drawn once, outside the loop over the two worlds, so both get
            // the same change. The range 0 to 10 must match the number of bodies.
            size_t which = std::uniform_int_distribution<size_t>(0, 10)(random);
            int what = std::uniform_int_distribution<int>(0, 5)(random);
            float amount = std::uniform_real_distribution<float>(-3, 3)(random);
            for (World* w : {&plain, &quick}) {
                Rigidbody& rb = *w->bodies[which];
                switch (what) {
                    case 0: rb.AddForce({amount, 2, -amount}, ForceMode::Impulse); break;
                    case 1: rb.transform().SetPosition({amount, 1.5f, amount * 0.5f}); break;
                    // The mass depends on the body picked, so a body gets the same one each time.
                    case 2: rb.SetMass(kMasses[which % 3]); break;
                    case 3: rb.SetVelocity({0, amount, 1}); break;
                    // Works as a toggle, so a body switched off comes back only when this change
                    // hits it again.
                    case 4: rb.object().SetActive(!rb.object().activeSelf()); break;
                    case 5: rb.MovePosition({amount, 2, 0}); break;
                }
            }
        }
        // A third of a step's length: frames without a step, so queries between steps count.
        plain.engine->Frame(kDt / 3);
        quick.engine->Frame(kDt / 3);
        // Checked after each frame and fatal, so a failure names the first frame where the two
        // ways part.
        ASSERT_EQ(plain.State(), quick.State()) << "frame " << frame;
    }
    // The scene did what the shortcuts are for: bodies slept, touched and crossed the triggers.
    EXPECT_GT(plain.heard[0]->entered, 0);
    int collisions = 0;
    for (Recorder* r : plain.heard) collisions += r->collisions;
    // If nothing had touched, the two scenes would agree without having tried the contact
    // shortcut.
    EXPECT_GT(collisions, 10);
}

// The owner a wheel keeps from step to step is the one a fresh walk up its parents finds, after
// each change that moves it: a new parent, a body added, turned off, destroyed, or one in between.
TEST(OwnerCacheTest, FollowsEveryChangeAboveTheObject) {
    Engine engine;
    auto& physics = engine.System<PhysicsWorld>();
    auto& carA = engine.CreateObject("CarA");
    Rigidbody& bodyA = carA.Add<Rigidbody>();
    auto& carB = engine.CreateObject("CarB");
    // The second car keeps its body throughout, so the axle always has an owner to fall back on
    // while it hangs there.
    carB.Add<Rigidbody>();
    auto& axle = engine.CreateObject("Axle");
    auto& wheel = engine.CreateObject("Wheel");
    axle.transform().SetParent(&carA.transform());
    wheel.transform().SetParent(&axle.transform());
    PhysicsScene& scene = physics.scene();
    // One cache serves all the steps below, so an answer left over from an earlier step would be
    // caught.
    PhysicsScene::OwnerCache cache;
    // The steps build on one another, so their order matters. The wheel's owner goes from car A to
    // car B, to the axle's own body, back to B while that body is off, to the axle again, to B
    // once it is destroyed, to none, to A, and to none at the end.
    const std::vector<std::pair<std::string, std::function<void()>>> steps{
        {"first", [] {}},
        {"unchanged", [] {}},
        {"axle moved to the other car", [&] { axle.transform().SetParent(&carB.transform()); }},
        {"a body on the axle", [&] { axle.Add<Rigidbody>(); }},
        {"the axle's body off", [&] { axle.Get<Rigidbody>()->SetEnabled(false); }},
        {"the axle's body on", [&] { axle.Get<Rigidbody>()->SetEnabled(true); }},
        {"the axle's body gone", [&] { engine.Destroy(*axle.Get<Rigidbody>()); }},
        {"the wheel taken off", [&] { wheel.transform().SetParent(nullptr); }},
        {"back on the first car", [&] { wheel.transform().SetParent(&carA.transform()); }},
        {"its body gone", [&] { engine.Destroy(bodyA); }},
    };
    for (const auto& [what, change] : steps) {
        change();
        engine.RunFrames(1, 0.02f);  // destroyed components go, changes reach the scene
        // Takes in the change before the cache is asked; the comparison is with the overload that
        // uses no cache.
        scene.Sync();
        EXPECT_EQ(scene.OwnerOf(wheel, cache), scene.OwnerOf(wheel)) << what;
    }
    // The wheel is still under the first car, whose body is gone, so nothing above it owns it.
    EXPECT_EQ(scene.OwnerOf(wheel, cache), nullptr);
}

}  // namespace
}  // namespace carpark
