#include "platform/physics/wheel_step.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace carpark {
namespace {

constexpr float kDt = 0.02f;

// A car whose wheels are placed from its body's simulated pose, beside the same car placed up its
// transforms (the plain steps): the car stands on a turned and raised street, its centre of mass
// off its origin, its front wheels one level further down under a turned axle, the front wheels
// climbing a kerb, the car driven, steered and braked.
struct StreetCar {
    Engine engine;
    Rigidbody* body = nullptr;
    Collider* kerb = nullptr;
    std::vector<WheelCollider*> wheels;

    explicit StreetCar(bool plain) {
        engine.System<PhysicsWorld>().scene().SetPlainSteps(plain);
        auto& street = engine.CreateObject("Street");
        street.transform().SetPosition({3, 0.5f, -2});
        street.transform().SetEulerAngles({0, 35, 0});
        street.Add<BoxCollider>().SetSize({20, 1, 40});
        auto& kerb = engine.CreateObject("Kerb", &street);
        kerb.transform().SetLocalPosition({0, 0.57f, 4});
        auto& kerbBox = kerb.Add<BoxCollider>();
        kerbBox.SetSize({6, 0.14f, 3});
        this->kerb = &kerbBox;
        auto& car = engine.CreateObject("Car", &street);
        car.transform().SetLocalPosition({0.2f, 1.2f, 0});
        body = &car.Add<Rigidbody>();
        body->SetMass(1200);
        body->SetCenterOfMass({0.05f, -0.15f, 0.1f});
        auto& shell = car.Add<BoxCollider>();
        shell.SetSize({1.8f, 0.5f, 4});
        shell.SetCenter({0, 0.35f, 0});
        // The front axle turned half round: its wheels' left and right swap, their up stays.
        auto& axle = engine.CreateObject("Axle", &car);
        axle.transform().SetLocalPosition({0, 0, 1.3f});
        axle.transform().SetLocalEulerAngles({0, 180, 0});
        for (int i = 0; i < 4; ++i) {
            bool front = i < 2;
            auto& o = engine.CreateObject("Wheel" + std::to_string(i), front ? &axle : &car);
            o.transform().SetLocalPosition({i % 2 ? 0.8f : -0.8f, 0, front ? 0 : -1.3f});
            WheelCollider& wheel = o.Add<WheelCollider>();
            wheel.center = {0, 0.05f, 0};
            wheel.loadSensitivity = 0.1f;
            wheels.push_back(&wheel);
        }
    }
    void Drive(float motor, float steer, float brake) {
        for (size_t i = 0; i < wheels.size(); ++i) {
            wheels[i]->motorTorque = i >= 2 ? motor : 0;
            wheels[i]->steerAngle = i < 2 ? steer : 0;
            wheels[i]->brakeTorque = brake;
        }
    }
};

// The two ways differ in the last bits of each ray's origin and directions; a stiff spring and the
// tyres' slip carry that on, so the runs drift apart by rounding's growth, never by a step: over
// five seconds of driving they stay within a tenth of a millimetre, and the wheels touch and leave
// the ground on the same steps.
TEST(WheelStepTest, PlacedFromTheBodyAgreesWithPlacedUpTheTransforms) {
    StreetCar plain(true), quick(false);
    struct Phase {
        const char* name;
        float motor, steer, brake;
        int frames;
    };
    float worstPosition = 0, worstExtension = 0, worstRpm = 0;
    int grounded = 0, onKerb = 0;
    for (const Phase& p : {Phase{"settling", 0, 0, 0, 50}, Phase{"onto the kerb", 700, 0, 0, 60},
                           Phase{"turning", 500, -20, 0, 60}, Phase{"braking", 0, 10, 2500, 60}}) {
        SCOPED_TRACE(p.name);
        plain.Drive(p.motor, p.steer, p.brake);
        quick.Drive(p.motor, p.steer, p.brake);
        for (int f = 0; f < p.frames; ++f) {
            plain.engine.Frame(kDt);
            quick.engine.Frame(kDt);
            worstPosition = std::max(worstPosition,
                                     Distance(plain.body->transform().Position(), quick.body->transform().Position()));
            for (size_t i = 0; i < plain.wheels.size(); ++i) {
                const WheelCollider &a = *plain.wheels[i], &b = *quick.wheels[i];
                ASSERT_EQ(a.isGrounded(), b.isGrounded()) << "wheel " << i << " frame " << f;
                grounded += a.isGrounded();
                WheelHit hit;
                onKerb += b.GetGroundHit(hit) && hit.collider == quick.kerb;
                worstExtension = std::max(worstExtension, std::fabs(a.SuspensionExtension() - b.SuspensionExtension()));
                worstRpm = std::max(worstRpm, std::fabs(a.rpm() - b.rpm()));
            }
        }
    }
    // Seen: 2e-6 m, 1.4e-6 of the travel, 1e-4 rpm; the bounds leave room for a build whose
    // rounding differs (the sanitized one), while a wheel placed wrong by a millimetre fails them.
    EXPECT_LT(worstPosition, 1e-4f);   // metres
    EXPECT_LT(worstExtension, 1e-4f);  // of the 0.2 m travel: 0.02 mm
    EXPECT_LT(worstRpm, 1e-2f);        // of some hundreds
    EXPECT_GT(worstPosition, 0.0f);    // the two ways are not one (the test would show nothing)
    EXPECT_GT(grounded, 600);          // the wheels were on the ground most of the run
    // The car went: onto the kerb and round.
    EXPECT_GT(onKerb, 20);
    EXPECT_GT(Distance(quick.body->transform().Position(), Vector3{3, 1.5f, -2}), 3.0f);
}

// A rear wheel changed between steps on both cars alike (it sits right under its body, where its
// placement in the body's frame is kept from step to step): the two ways still agree as closely.
TEST(WheelStepTest, PlacementFollowsEveryChangeToTheWheel) {
    struct Change {
        const char* what;
        void (*apply)(StreetCar&);
    };
    const Change changes[] = {
        {"moved on the body",
         [](StreetCar& car) {
             Transform& t = car.wheels[2]->transform();
             t.SetLocalPosition(t.LocalPosition() + Vector3{0, 0.1f, 0.05f});
         }},
        {"cambered",
         [](StreetCar& car) {
             car.wheels[2]->transform().SetLocalEulerAngles({0, 0, 10});
         }},
        {"scaled",
         [](StreetCar& car) {
             car.wheels[2]->transform().SetLocalScale({1.5f, 1.5f, 1.5f});
         }},
        {"its centre moved",
         [](StreetCar& car) {
             car.wheels[2]->center = {0, -0.05f, 0.1f};
         }},
        {"steered", [](StreetCar& car) { car.wheels[2]->steerAngle = 15; }},
        {"hung under the axle",
         [](StreetCar& car) { car.wheels[2]->transform().SetParent(car.wheels[0]->transform().parent(), false); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        StreetCar plain(true), quick(false);
        plain.Drive(600, 0, 0);
        quick.Drive(600, 0, 0);
        float worstPosition = 0, worstExtension = 0;
        int touchesApart = 0;  // wheel steps where one car's wheel touched and the other's did not
        for (int f = 0; f < 80; ++f) {
            if (f == 40) {
                change.apply(plain);
                change.apply(quick);
            }
            plain.engine.Frame(kDt);
            quick.engine.Frame(kDt);
            worstPosition = std::max(worstPosition,
                                     Distance(plain.body->transform().Position(), quick.body->transform().Position()));
            for (size_t i = 0; i < plain.wheels.size(); ++i) {
                touchesApart += plain.wheels[i]->isGrounded() != quick.wheels[i]->isGrounded();
                worstExtension = std::max(worstExtension, std::fabs(plain.wheels[i]->SuspensionExtension() -
                                                                    quick.wheels[i]->SuspensionExtension()));
            }
        }
        EXPECT_EQ(touchesApart, 0);
        EXPECT_LT(worstPosition, 1e-4f);
        EXPECT_LT(worstExtension, 1e-4f);
    }
}

}  // namespace
}  // namespace carpark
