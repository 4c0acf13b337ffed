// The game's five cars on flat ground in their three set-ups (as they start, with their own drift
// set-up, with the package's drift preset): they stay on their wheels at full lock at any speed
// they reach, pull away briskly and differently, hold a drift, and get their handling back when
// a drift set-up is switched off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/cars.h"
#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/car_package.h"
#include "platform/packages/vehicle_list.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "tests/support/game_play.h"
#include "vehicle/drift_toggle.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

constexpr int kCars = 5;

enum class Handling { StartUp, DriftOn, DriftMode };
const char* Name(Handling s) {
    return s == Handling::StartUp ? "start-up" : s == Handling::DriftOn ? "DriftOn" : "DriftMode";
}
constexpr Handling kHandlings[] = {Handling::StartUp, Handling::DriftOn, Handling::DriftMode};

// One car of the game's list, spawned on an endless flat ground, settled on its wheels, engine
// running, in one of the three set-ups.
struct Flat {
    Engine engine;
    CarController* car = nullptr;

    Flat(int index, Handling setUp) {
        RegisterCars(engine);
        engine.scenes().Register("Flat", [](SceneBuilder& b) { b.Object("Ground").Add<PlaneCollider>(); });
        engine.LoadScene("Flat");
        engine.Frame(kDt);
        auto& cars = engine.System<CarPackage>();
        car = cars.Spawn(*cars.vehicleList()->vehicles[static_cast<size_t>(index)], {0, 0.1f, 0}, {}, true, true, true);
        engine.RunFrames(30, kDt);
        if (setUp == Handling::DriftOn) car->object().Get<DriftToggle>()->ToggleDrift(true);
        if (setUp == Handling::DriftMode) cars.SetBehaviourPreset(kDriftPreset);
    }
    ~Flat() { engine.System<CarPackage>().SetBehaviourPreset(kSimulationPreset); }

    Transform& body() const { return car->transform(); }
    float Kmh() const { return Magnitude(car->body()->velocity()) * 3.6f; }
    void Axes(float vertical, float horizontal) {
        engine.input.SetAxis("Vertical", vertical);
        engine.input.SetAxis("Horizontal", horizontal);
    }
    // Full throttle until the speed is reached; false when it is not within the time.
    bool SpeedUpTo(float kmh, float seconds = 90) {
        Axes(1, 0);
        for (int f = 0; f < seconds / kDt && Kmh() < kmh; ++f) engine.Frame(kDt);
        return Kmh() >= kmh;
    }
    // Seconds of full throttle from rest to each speed (-1 where not reached in the time).
    std::vector<float> TimesTo(std::vector<float> kmh, float seconds) {
        std::vector<float> at(kmh.size(), -1);
        Axes(1, 0);
        for (int f = 1; f <= seconds / kDt; ++f) {
            engine.Frame(kDt);
            for (size_t i = 0; i < kmh.size(); ++i)
                if (at[i] < 0 && Kmh() >= kmh[i]) at[i] = f * kDt;
        }
        return at;
    }
    // Degrees the body leans about its own forward axis.
    float Roll() const { return std::asin(std::clamp(std::fabs(body().Right().y), 0.0f, 1.0f)) * kRad2Deg; }
    // Degrees between the heading and the motion of the middle of the rear axle.
    float RearSlip() const {
        Vector3 axle = body().TransformPoint({0, 0, car->RearWheels()[0]->transform().LocalPosition().z});
        Vector3 v = car->body()->GetPointVelocity(axle);
        return std::atan2(std::fabs(Dot(v, body().Right())), std::fabs(Dot(v, body().Forward()))) * kRad2Deg;
    }
    // Degrees between the heading and the course (the direction the car moves in).
    float OffCourse() const {
        Vector3 v = car->body()->velocity();
        if (Magnitude(v) < 0.5f) return 0;
        return std::acos(std::clamp(Dot(Normalized(v), body().Forward()), -1.0f, 1.0f)) * kRad2Deg;
    }
};

TEST(CarHandling, FullLockAtEverySpeedKeepsEveryCarOnItsWheels) {
    for (int index = 0; index < kCars; ++index)
        for (Handling setUp : kHandlings) {
            float top;
            {
                Flat probe(index, setUp);
                probe.SpeedUpTo(1000, 90);
                top = probe.Kmh();
            }
            // Every 10 km/h it reaches, to the left and to the right in turn.
            int turns = 0;
            for (float kmh = 10; kmh < top; kmh += 10, ++turns) {
                SCOPED_TRACE(::testing::Message() << "car " << index << ", " << Name(setUp) << ", " << kmh << " km/h");
                Flat run(index, setUp);
                ASSERT_TRUE(run.SpeedUpTo(kmh));
                run.Axes(1, turns % 2 ? -1.0f : 1.0f);
                float roll = 0, airborne[4] = {}, longest = 0;
                for (int f = 0; f < 3 / kDt; ++f) {
                    run.engine.Frame(kDt);
                    roll = std::max(roll, run.Roll());
                    auto wheels = run.car->AllWheels();
                    for (size_t w = 0; w < wheels.size(); ++w) {
                        airborne[w] = wheels[w]->isGrounded() ? 0 : airborne[w] + kDt;
                        longest = std::max(longest, airborne[w]);
                    }
                }
                EXPECT_LT(roll, 20.0f);
                EXPECT_LE(longest, 0.5f);
                EXPECT_GT(run.body().Up().y, 0.9f);
            }
            EXPECT_GE(turns, 12) << "car " << index << " tops out at " << top << " km/h";
        }
}

TEST(CarHandling, EveryCarReachesFiftyWithinSixSecondsAndSixtyWithinTen) {
    for (int index = 0; index < kCars; ++index)
        for (Handling setUp : kHandlings) {
            SCOPED_TRACE(::testing::Message() << "car " << index << ", " << Name(setUp));
            Flat run(index, setUp);
            std::vector<float> at = run.TimesTo({50, 60}, 10);
            EXPECT_GT(at[0], 0.0f);
            EXPECT_LE(at[0], 6.0f);
            EXPECT_GT(at[1], 0.0f);
            EXPECT_LE(at[1], 10.0f);
        }
}

TEST(CarHandling, TheFiveCarsDifferInAccelerationAndTopSpeed) {
    std::vector<float> toHundred, top;
    for (int index = 0; index < kCars; ++index) {
        Flat run(index, Handling::StartUp);
        std::vector<float> at = run.TimesTo({100}, 120);
        toHundred.push_back(at[0]);
        top.push_back(run.Kmh());
        EXPECT_LE(top.back(), run.car->maxSpeed * 3.6f + 1);
        EXPECT_GT(top.back(), 130.0f);
    }
    for (int a = 0; a < kCars; ++a)
        for (int b = a + 1; b < kCars; ++b) {
            SCOPED_TRACE(::testing::Message() << "cars " << a << " and " << b);
            EXPECT_GT(std::fabs(toHundred[a] - toHundred[b]), 0.2f) << toHundred[a] << " s, " << toHundred[b] << " s";
            EXPECT_GT(std::fabs(top[a] - top[b]), 3.0f) << top[a] << " km/h, " << top[b] << " km/h";
        }
}

TEST(CarHandling, TheDriftSetUpsSlideTheRearAndHoldTheCourseAtFortyAndHalfLock) {
    struct Case {
        Handling setUp;
        float throttle;  // held through the turn
    };
    const Case cases[] = {{Handling::DriftOn, 1},   {Handling::DriftOn, 0}, {Handling::DriftMode, 1},
                          {Handling::DriftMode, 0}, {Handling::StartUp, 1}, {Handling::StartUp, 0}};
    for (int index = 0; index < kCars; ++index)
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "car " << index << ", " << Name(c.setUp) << ", throttle " << c.throttle);
            Flat run(index, c.setUp);
            ASSERT_TRUE(run.SpeedUpTo(40));
            run.Axes(c.throttle, 0.5f);
            float slip = 0, off = 0;
            for (int f = 0; f < 3 / kDt; ++f) {
                run.engine.Frame(kDt);
                slip = std::max(slip, run.RearSlip());
                off = std::max(off, run.OffCourse());
            }
            if (c.setUp == Handling::StartUp) {
                EXPECT_LT(slip, 10.0f);  // the grip set-up does not slide
            } else {
                EXPECT_GE(slip, 10.0f);
                EXPECT_LE(slip, 45.0f);
            }
            EXPECT_LT(off, 90.0f);
        }
}

TEST(CarHandling, ThePresetsGiveBackExactlyTheTuningTheCarHadBefore) {
    for (bool driftOnFirst : {false, true}) {
        SCOPED_TRACE(driftOnFirst ? "after DriftOn" : "start-up");
        Flat run(2, Handling::StartUp);
        if (driftOnFirst) run.car->object().Get<DriftToggle>()->ToggleDrift(true);
        auto tuning = [&] {
            std::vector<float> t;
            for (WheelCollider* w : run.car->AllWheels())
                for (const WheelFrictionCurve& c : {w->forwardFriction, w->sidewaysFriction})
                    t.insert(t.end(),
                             {c.extremumSlip, c.extremumValue, c.asymptoteSlip, c.asymptoteValue, c.stiffness});
            t.push_back(run.car->body()->drag);
            t.push_back(run.car->body()->angularDrag);
            return t;
        };
        std::vector<float> before = tuning();
        auto& cars = run.engine.System<CarPackage>();
        cars.SetBehaviourPreset(kDriftPreset);
        EXPECT_NE(tuning(), before);
        cars.SetBehaviourPreset(kSimulationPreset);
        EXPECT_EQ(tuning(), before);
    }
}

// The city played from its start: the car pulls away and turns one way, then the other. Each
// variant first presses the drift buttons (or lets the same frames pass) before it drives, their
// drawer open.
std::string DriveAfter(const std::string& presses) {
    return "wait 3.5\nclick OpenTools\nframes 1\nclick TrafficOff\nclick OpenDrift\nframes 1\n" + presses +
           "axis Vertical 1\nwait 2\naxis Horizontal 0.6\nwait 1.5\naxis Horizontal -0.8\nwait 1.5\n"
           "axis Horizontal 0\naxis Vertical 0\nwait 1\n";
}

Vector3 CarAtTheEnd(const std::string& script) {
    PlayOptions o;
    o.scene = "Scene_Morning";
    GamePlay run(script, o);
    SceneObject* car = run.engine.FindWithTag("Player");
    EXPECT_NE(car, nullptr);
    return car ? car->transform().Position() : Vector3{NAN, NAN, NAN};
}

TEST(CarHandling, SwitchingADriftSetUpOffGivesBackTheDriveOfBefore) {
    struct Case {
        const char* name;
        std::string presses, without;  // the buttons pressed, and the same frames without them
    };
    const Case cases[] = {
        {"DriftMode twice", "click DriftMode\nframes 1\nclick DriftMode\nframes 1\n", "frames 2\n"},
        {"DriftOn then DriftOff", "click DriftOn\nframes 1\nclick DriftOff\nframes 1\n", "frames 2\n"},
        {"DriftMode twice after DriftOn",
         "click DriftOn\nframes 1\nclick DriftMode\nframes 1\nclick DriftMode\nframes 1\n",
         "click DriftOn\nframes 1\nframes 2\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 with = CarAtTheEnd(DriveAfter(c.presses));
        Vector3 without = CarAtTheEnd(DriveAfter(c.without));
        EXPECT_GT(Magnitude(without), 20.0f);  // it did drive
        EXPECT_LT(Distance(with, without), 0.5f)
            << with.x << "," << with.z << " against " << without.x << "," << without.z;
    }
    // While it is on, the drift preset does drive differently.
    Vector3 drifting = CarAtTheEnd(DriveAfter("click DriftMode\nframes 1\nframes 1\n"));
    EXPECT_GT(Distance(drifting, CarAtTheEnd(DriveAfter("frames 2\n"))), 0.5f);
}

TEST(CarHandling, TwoRunsOfOneDrivingScriptPrintTheSameBytes) {
    PlayOptions o;
    o.scene = "Scene_Morning";
    std::string script = DriveAfter("click DriftOn\nframes 1\n") + "dump\n";
    GamePlay first(script, o), second(script, o);
    EXPECT_EQ(first.out, second.out);
}

}  // namespace
}  // namespace carpark
