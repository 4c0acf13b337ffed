#include "platform/physics/wheel_collider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace carpark {
namespace {

constexpr float kDt = 0.02f;
constexpr float kMass = 1200;
// Wheel tops sit at the body's origin; at rest the default spring holds each wheel halfway down
// its 0.2 m travel, so the body rests 0.1 + 0.35 m above the ground.
constexpr float kRestHeight = 0.45f;

// A 1200 kg car on a ground plane: one box body and four default wheels.
struct CarWorld {
    Engine engine;
    SceneObject* car = nullptr;
    Rigidbody* body = nullptr;
    WheelCollider* front[2] = {};
    WheelCollider* rear[2] = {};

    explicit CarWorld(Vector3 at = {0, 0.6f, 0}) {
        engine.CreateObject("Ground").Add<PlaneCollider>();
        car = &engine.CreateObject("Car");
        car->transform().SetPosition(at);
        body = &car->Add<Rigidbody>();
        body->SetMass(kMass);
        body->SetCenterOfMass({0, -0.1f, 0});
        auto& shell = car->Add<BoxCollider>();
        shell.SetSize({1.8f, 0.5f, 4});
        shell.SetCenter({0, 0.35f, 0});
        for (int i = 0; i < 4; ++i) {
            auto& o = engine.CreateObject("Wheel", car);
            o.transform().SetLocalPosition({i % 2 ? 0.8f : -0.8f, 0, i < 2 ? 1.3f : -1.3f});
            WheelCollider& wheel = o.Add<WheelCollider>();
            if (i < 2)
                front[i] = &wheel;
            else
                rear[i - 2] = &wheel;
        }
    }
    std::vector<WheelCollider*> wheels() const { return {front[0], front[1], rear[0], rear[1]}; }
    void Run(int frames) { engine.RunFrames(frames, kDt); }
    Vector3 position() const { return car->transform().Position(); }
    void Drive(float motor, float steer = 0, float brake = 0) {
        for (auto* w : rear) w->motorTorque = motor;
        for (auto* w : front) w->steerAngle = steer;
        for (auto* w : wheels()) w->brakeTorque = brake;
    }
};

TEST(WheelFrictionCurveTest, RisesToExtremumThenSettlesOnAsymptote) {
    WheelFrictionCurve c{0.4f, 1, 0.8f, 0.5f, 2};
    EXPECT_EQ(c.Evaluate(0), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.4f), 2.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.8f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(5), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(-0.4f), -2.0f);  // the sign follows the slip
    float a = c.Evaluate(0.1f), b = c.Evaluate(0.2f), d = c.Evaluate(0.3f);
    EXPECT_LT(0.0f, a);
    EXPECT_LT(a, b);
    EXPECT_LT(b, d);
    EXPECT_LT(d, 2.0f);
    float m = c.Evaluate(0.6f);
    EXPECT_LT(1.0f, m);
    EXPECT_LT(m, 2.0f);

    // Degenerate curves stay finite.
    EXPECT_EQ(WheelFrictionCurve{}.Evaluate(1), 0.0f);
    EXPECT_FLOAT_EQ((WheelFrictionCurve{0, 1, 0, 0.5f, 1}.Evaluate(0.1f)), 0.5f);
    EXPECT_FLOAT_EQ((WheelFrictionCurve{0.5f, 1, 0.2f, 0.5f, 1}.Evaluate(0.6f)), 0.5f);
    EXPECT_EQ(c.Evaluate(std::nanf("")), 0.0f);
}

TEST(WheelColliderTest, CarRestsOnItsSuspension) {
    CarWorld w;
    for (auto* wheel : w.wheels()) EXPECT_FALSE(wheel->isGrounded());
    w.Run(100);
    EXPECT_NEAR(w.position().y, kRestHeight, 0.01f);
    EXPECT_NEAR(w.position().x, 0.0f, 0.001f);
    EXPECT_NEAR(w.position().z, 0.0f, 0.001f);
    EXPECT_LT(Magnitude(w.body->velocity()), 0.01f);
    float load = 0;
    for (auto* wheel : w.wheels()) {
        WheelHit hit;
        ASSERT_TRUE(wheel->GetGroundHit(hit));
        EXPECT_EQ(hit.collider, w.engine.Find("Ground")->Get<PlaneCollider>());
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
        load += hit.force;
        Vector3 pos;
        Quaternion rot;
        wheel->GetWorldPose(pos, rot);
        EXPECT_NEAR(pos.y, 0.35f, 0.01f);  // the wheel's centre is a radius above the ground
        EXPECT_NEAR(wheel->rpm(), 0.0f, 1.0f);
    }
    EXPECT_NEAR(load, kMass * 9.81f, kMass * 9.81f * 0.02f);
}

TEST(WheelColliderTest, MotorDrivesForwardAndBrakeStops) {
    CarWorld w;
    w.Run(50);
    w.Drive(400);
    w.Run(150);
    Vector3 p = w.position();
    EXPECT_GT(p.z, 3.0f);
    EXPECT_NEAR(p.x, 0.0f, 0.05f);
    EXPECT_GT(w.body->velocity().z, 2.0f);
    EXPECT_GT(w.rear[0]->rpm(), 0.0f);
    EXPECT_LT(Angle(w.car->transform().Rotation(), Quaternion::Identity()), 2.0f);  // no spin, no flip
    Vector3 pose;
    Quaternion turn;
    w.front[0]->GetWorldPose(pose, turn);
    EXPECT_GT(Angle(turn, w.car->transform().Rotation()), 0.0f);  // the rolling wheel turns

    w.Drive(0, 0, 1500);
    w.Run(150);
    EXPECT_LT(Magnitude(w.body->velocity()), 0.05f);
    float stopped = w.position().z;
    w.Run(50);
    EXPECT_NEAR(w.position().z, stopped, 0.01f);
    EXPECT_NEAR(w.rear[0]->rpm(), 0.0f, 1.0f);
}

TEST(WheelColliderTest, PositiveSteerAngleTurnsRight) {
    CarWorld w;
    w.Run(50);
    w.Drive(300, 20);
    w.Run(150);
    EXPECT_GT(w.position().x, 0.5f);
    float yaw = w.car->transform().EulerAngles().y;
    EXPECT_GT(yaw, 5.0f);
    EXPECT_LT(yaw, 180.0f);
}

TEST(WheelColliderTest, LowerSidewaysStiffnessSlidesFurther) {
    float slid[2] = {};
    const float stiffness[2] = {1.0f, 0.3f};
    for (int i = 0; i < 2; ++i) {
        CarWorld w;
        for (auto* wheel : w.wheels()) wheel->sidewaysFriction.stiffness = stiffness[i];
        w.Run(50);
        w.body->SetVelocity({6, 0, 0});
        w.Run(200);
        slid[i] = w.position().x;
        EXPECT_LT(std::fabs(w.body->velocity().x), 0.05f) << stiffness[i];  // it does come to rest
    }
    EXPECT_GT(slid[0], 0.0f);
    EXPECT_GT(slid[1], slid[0] * 1.5f) << slid[0] << " " << slid[1];
}

TEST(WheelColliderTest, LoadSensitivityLetsTheMoreLoadedWheelsGripLessThanInProportion) {
    for (float sensitivity : {0.0f, 0.3f}) {
        SCOPED_TRACE(sensitivity);
        CarWorld w;
        w.body->SetCenterOfMass({0, -0.1f, 0.6f});  // the front axle carries most of the car
        for (auto* wheel : w.wheels()) wheel->loadSensitivity = sensitivity;
        w.Run(100);
        float load[2] = {}, grip[2] = {}, extension[2] = {};  // front, rear
        for (int axle = 0; axle < 2; ++axle)
            for (auto* wheel : axle ? w.rear : w.front) {
                WheelHit hit;
                ASSERT_TRUE(wheel->GetGroundHit(hit));
                load[axle] += hit.force;
                grip[axle] += wheel->peakForwardForce();  // the default forward curve peaks at 1
                extension[axle] += wheel->SuspensionExtension() / 2;
            }
        EXPECT_GT(load[0], load[1] * 1.5f);
        EXPECT_LT(extension[0], 0.5f);  // the loaded front sits down, the rear rises
        EXPECT_GT(extension[1], 0.5f);
        if (sensitivity == 0) {
            EXPECT_NEAR(grip[0], load[0], 1);
            EXPECT_NEAR(grip[1], load[1], 1);
        } else {
            EXPECT_LT(grip[0], load[0] * 0.95f);
            EXPECT_GT(grip[1], load[1] * 1.05f);
            EXPECT_LT(grip[0] + grip[1], load[0] + load[1]);
        }
    }
}

TEST(WheelColliderTest, AWheelDrivenWithinItsGripRollsAndOneDrivenPastItSpins) {
    struct Case {
        float share;  // of the torque the rear tyres hold at their peak
        bool spins;
    };
    for (Case c : {Case{0.8f, false}, Case{3.0f, true}}) {
        SCOPED_TRACE(c.share);
        CarWorld w;
        w.Run(50);
        float torque = c.share * w.rear[0]->peakForwardForce() * w.rear[0]->radius;
        w.Drive(torque);
        w.Run(25);
        float ground = w.body->velocity().z, rim = w.rear[0]->rpm() * 2 * kPi / 60 * w.rear[0]->radius;
        if (c.spins) {
            EXPECT_GT(rim, ground * 2);
            // It still pulls, with the grip of the curve's tail.
            EXPECT_GT(ground, 0.5f * 0.5f * 9.81f * 0.5f * 0.8f);
        } else {
            EXPECT_LT(std::fabs(rim - ground), 0.2f * ground);  // a slip well short of the curve's peak
            // Both rear tyres pull with the whole torque: 2 T / r over the car's mass, for half a second.
            EXPECT_NEAR(ground, 2 * torque / w.rear[0]->radius / kMass * 0.5f, 0.1f * ground);
        }
    }
}

// The model's pose in the car's space is the world pose brought into it, whether the car is
// scaled or not, steered and spinning, at rest or on the move.
TEST(WheelColliderTest, PoseInTheParentIsTheWorldPoseSeenFromIt) {
    for (Vector3 scale : {Vector3::One(), Vector3{1.5f, 0.5f, 2}}) {
        SCOPED_TRACE(scale.x);
        CarWorld w;
        w.car->transform().SetRotation(Quaternion::Euler(3, 40, -5));
        w.car->transform().SetLocalScale(scale);
        w.Drive(300, 20);
        for (int frames : {0, 30}) {
            w.Run(frames);
            for (WheelCollider* wheel : w.wheels()) {
                Vector3 world, local;
                Quaternion worldTurn, localTurn;
                wheel->GetWorldPose(world, worldTurn);
                wheel->GetPoseInParent(local, localTurn);
                const Transform& car = w.car->transform();
                EXPECT_LT(Distance(car.TransformPoint(local), world), 1e-4f);
                EXPECT_LT(Angle(car.Rotation() * localTurn, worldTurn), 0.01f);
            }
        }
    }
}

// The spin's turn is kept between steps: a wheel asked for its pose every step and one asked only
// now and then give the same pose, bit for bit, at rest, rolling, braked to a stop and backing up.
TEST(WheelColliderTest, PoseAskedEveryStepIsThePoseAskedOnce) {
    CarWorld often, seldom;
    auto pose = [](WheelCollider* wheel) {
        std::pair<Vector3, Quaternion> p;
        wheel->GetWorldPose(p.first, p.second);
        return p;
    };
    auto expectSame = [&](const char* phase) {
        SCOPED_TRACE(phase);
        for (int i = 0; i < 4; ++i) {
            auto a = pose(often.wheels()[i]), b = pose(seldom.wheels()[i]);
            EXPECT_EQ(a.first, b.first) << i;
            EXPECT_EQ(a.second, b.second) << i;
        }
    };
    auto run = [&](int frames) {
        for (int f = 0; f < frames; ++f) {
            often.Run(1);
            for (WheelCollider* wheel : often.wheels()) pose(wheel);
            seldom.Run(1);
        }
    };
    struct Phase {
        const char* name;
        float motor, steer, brake;
        int frames;
    };
    for (const Phase& p :
         {Phase{"at rest", 0, 0, 0, 40}, Phase{"rolling", 400, 12, 0, 60}, Phase{"braked", 0, -8, 1500, 80},
          Phase{"held", 0, -8, 1500, 20}, Phase{"backing", -300, 0, 0, 50}}) {
        often.Drive(p.motor, p.steer, p.brake);
        seldom.Drive(p.motor, p.steer, p.brake);
        run(p.frames);
        expectSame(p.name);
    }
    // At rest the wheel does not turn about its axle: its model turns only as the car and steer do.
    CarWorld still;
    still.Run(40);
    const Quaternion car = still.car->transform().Rotation();
    for (WheelCollider* wheel : still.wheels()) EXPECT_EQ(pose(wheel).second, car * wheel->SteerRotation());
}

TEST(WheelColliderTest, SameInputsGiveTheSameRun) {
    struct Trace {
        std::vector<Vector3> positions;
        std::vector<Quaternion> rotations;
    };
    auto run = [] {
        CarWorld w({0.3f, 0.7f, -1});
        Trace t;
        auto sample = [&] {
            t.positions.push_back(w.position());
            t.rotations.push_back(w.car->transform().Rotation());
        };
        w.Run(30);
        sample();
        w.Drive(500, 15);
        for (int i = 0; i < 10; ++i) {
            w.Run(10);
            sample();
        }
        w.Drive(0, -10, 800);
        w.Run(60);
        sample();
        return t;
    };
    Trace a = run();
    Trace b = run();
    ASSERT_EQ(a.positions.size(), b.positions.size());
    for (size_t i = 0; i < a.positions.size(); ++i) {
        EXPECT_EQ(a.positions[i], b.positions[i]) << i;
        EXPECT_EQ(a.rotations[i], b.rotations[i]) << i;
    }
    EXPECT_GT(Distance(a.positions.front(), a.positions.back()), 2.0f);  // the car did move
}

}  // namespace
}  // namespace carpark
