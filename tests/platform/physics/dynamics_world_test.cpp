#include "platform/physics/dynamics_world.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace carpark {
namespace {

constexpr btScalar kDt = 0.02f;

// One Bullet world with its bodies: Bullet's own world, or ours that leaves sleepers out of its
// passes. Both are built and driven by the same calls.
template <class World>
struct Rig {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
    btSphereShape ball{0.2f};
    btStaticPlaneShape plane{btVector3(0, 1, 0), 0};
    std::vector<std::unique_ptr<btRigidBody>> bodies;  // the same order in every rig

    Rig() {
        world.setGravity(btVector3(0, -9.81f, 0));
        Add(&plane, 0, btVector3(0, 0, 0));
    }
    ~Rig() {
        for (auto& b : bodies)
            if (b) world.removeRigidBody(b.get());
    }
    btRigidBody& Add(btCollisionShape* shape, btScalar mass, btVector3 at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        auto body = std::make_unique<btRigidBody>(mass, nullptr, shape, inertia);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        if (mass > 0) {
            body->setCcdMotionThreshold(0.2f);  // fast bodies sweep, as the game's do
            body->setCcdSweptSphereRadius(0.1f);
        }
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return *bodies.back();
    }
    void Remove(size_t i) {
        world.removeRigidBody(bodies[i].get());
        bodies[i].reset();
    }
};

using Plain = Rig<btDiscreteDynamicsWorld>;
using Ours = Rig<DynamicsWorld>;

// Everything a step leaves in a body, bit for bit.
void ExpectSame(const btRigidBody& a, const btRigidBody& b, const std::string& where) {
    auto same = [](const btVector3& x, const btVector3& y) {
        return x.x() == y.x() && x.y() == y.y() && x.z() == y.z();
    };
    const btTransform &ta = a.getWorldTransform(), &tb = b.getWorldTransform();
    EXPECT_TRUE(same(ta.getOrigin(), tb.getOrigin())) << where;
    for (int r = 0; r < 3; ++r) EXPECT_TRUE(same(ta.getBasis()[r], tb.getBasis()[r])) << where;
    EXPECT_TRUE(same(a.getLinearVelocity(), b.getLinearVelocity())) << where;
    EXPECT_TRUE(same(a.getAngularVelocity(), b.getAngularVelocity())) << where;
    EXPECT_EQ(a.getActivationState(), b.getActivationState()) << where;
    EXPECT_EQ(a.getDeactivationTime(), b.getDeactivationTime()) << where;
}

// Crates rest on the ground, one stack among them, until they sleep; then a fast ball hits one,
// one is pushed, one is given a force without being woken, bodies come and go, and one is
// teleported. Ours must step every body exactly as Bullet does, and leave sleepers out meanwhile.
TEST(DynamicsWorldTest, StepsEveryBodyAsBulletsOwnWorldWhileLeavingSleepersOut) {
    Plain plain;
    Ours ours;
    // Body 0 is the ground; 1-24 the crates, in rows of six 2 m apart; 25-27 the stack.
    auto build = [](auto& rig) {
        for (int i = 0; i < 24; ++i)
            rig.Add(&rig.box, 10, btVector3(static_cast<float>(i % 6) * 2, 0.5f, static_cast<float>(i / 6) * 2));
        for (int level = 0; level < 3; ++level)
            rig.Add(&rig.box, 10, btVector3(20, 0.5f + static_cast<float>(level) * 1.01f, 0));
    };
    build(plain);
    build(ours);
    struct Event {
        int step;
        std::function<void(Plain&)> plain;
        std::function<void(Ours&)> ours;
    };
    auto on = [](int step, auto f) { return Event{step, f, f}; };
    const std::vector<Event> events{
        // A ball thrown at the first row's third crate: it wakes by joining the ball's island.
        on(250,
           [](auto& rig) {
               btRigidBody& ball = rig.Add(&rig.ball, 2, btVector3(4, 0.5f, -6));
               ball.setLinearVelocity(btVector3(0, 0, 30));
           }),
        // Pushed before a step.
        on(300,
           [](auto& rig) {
               rig.bodies[8]->setLinearVelocity(btVector3(3, 0, 0));
               rig.bodies[8]->activate(true);
           }),
        // A force on a sleeper, not woken: Bullet clears it unused.
        on(310, [](auto& rig) { rig.bodies[14]->applyCentralForce(btVector3(0, 5000, 0)); }),
        // A sleeper and the stack's top leave; a new crate drops in.
        on(330,
           [](auto& rig) {
               rig.Remove(20);
               rig.Remove(27);
               rig.Add(&rig.box, 10, btVector3(6, 3, 6));
           }),
        // A sleeper teleported and woken, as a kinematic move or the game's teleport does.
        on(360,
           [](auto& rig) {
               rig.bodies[5]->setWorldTransform(
                   btTransform(btQuaternion(btVector3(0, 1, 0), 0.5f), btVector3(5, 2, 9)));
               rig.bodies[5]->activate(true);
           }),
    };
    int mostAsleep = 0;
    size_t next = 0;
    for (int step = 0; step < 700; ++step) {
        for (; next < events.size() && events[next].step == step; ++next) {
            events[next].plain(plain);
            events[next].ours(ours);
        }
        plain.world.stepSimulation(kDt, 0);
        ours.world.stepSimulation(kDt, 0);
        mostAsleep = std::max(mostAsleep, ours.world.sleepingCount());
        ASSERT_EQ(plain.bodies.size(), ours.bodies.size());
        for (size_t i = 0; i < plain.bodies.size(); ++i)
            if (plain.bodies[i])
                ExpectSame(*plain.bodies[i], *ours.bodies[i],
                           "step " + std::to_string(step) + " body " + std::to_string(i));
        if (::testing::Test::HasFailure()) return;
    }
    EXPECT_GE(mostAsleep, 24);  // the crates were left out while they slept
    // The ball's crate and the pushed one moved; the rest sleep, left out again.
    EXPECT_GT(ours.bodies[3]->getWorldTransform().getOrigin().z(), 1.0f);
    EXPECT_GT(ours.bodies[8]->getWorldTransform().getOrigin().x(), 2.5f);
    int sleepers = 0;
    for (auto& b : ours.bodies) sleepers += b && b->getActivationState() == ISLAND_SLEEPING && b->getInvMass() > 0;
    EXPECT_EQ(ours.world.sleepingCount(), sleepers);
}

}  // namespace
}  // namespace carpark
