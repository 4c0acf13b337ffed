/*
 * Checks a police car that drives round its patrol points, chases the player's car while the
 * static wanted flag is set, and heads for the nearest point afterwards. Most tests use a car
 * without a body: they set its place, its target or the flag by hand, run fixed steps and read the
 * torques, steering, lamps and sound that result. These show decisions but no motion, so the last
 * test puts a real car on the ground and lets it drive the loop. Wheels and points are set before
 * the first step.
 */
#include "police/police_car_with_patrol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "police/player_wanted_alert.h"
#include "tests/platform/packages/test_cars.h"

namespace carpark {
namespace {

constexpr float kDt = 0.02f;  // one physics step a frame
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr char kNoPlayer[] = "Player not found. Tag it 'Player'!";

// A police car placed by hand (no body, so nothing moves it but the test), its patrol points and
// optionally the player's car.
struct PoliceCarTest : ::testing::Test {
    Engine engine;
    SceneObject& car = engine.CreateObject("PoliceCar1");
    PoliceCarWithPatrol& police = car.Add<PoliceCarWithPatrol>();
    // Indexed front left, front right, rear left, rear right; ExpectDrive relies on 2 and 3 being
    // the driven rear pair.
    WheelCollider* wheels[4] = {};
    SceneObject* meshes[4] = {};
    SceneObject* playerCar = nullptr;

    PoliceCarTest() {
        PlayerWantedAlert::isPlayerWanted = false;
        const char* names[4] = {"FL", "FR", "RL", "RR"};
        for (int i = 0; i < 4; ++i) {
            auto& w = engine.CreateObject(std::string("Wheel") + names[i], &car);
            // Odd indices are the right side, and 0 and 1 the front, so index 1 lands at (0.8,
            // 0.5, 1.3).
            w.transform().SetLocalPosition({i % 2 ? 0.8f : -0.8f, 0.5f, i < 2 ? 1.3f : -1.3f});
            wheels[i] = &w.Add<WheelCollider>();
            meshes[i] = &engine.CreateObject(std::string("Mesh") + names[i], &car);
        }
        police.wheelFL = wheels[0];
        police.wheelFR = wheels[1];
        police.wheelRL = wheels[2];
        police.wheelRR = wheels[3];
        police.meshFL = meshes[0];
        police.meshFR = meshes[1];
        police.meshRL = meshes[2];
        police.meshRR = meshes[3];
    }
    ~PoliceCarTest() override { PlayerWantedAlert::isPlayerWanted = false; }

    // Needed before the first step: the car looks for its player once and does not pick up a later
    // one.
    void AddPlayer(Vector3 at) { playerCar = &engine.CreateObject("Player").Tagged("Player").At(at); }
    void AddPoints(std::initializer_list<Vector3> points) {
        for (Vector3 p : points) police.patrolPoints.push_back(engine.CreateObject("Point").At(p));
    }
    void Place(Vector3 at) { car.transform().SetPosition(at); }
    void Step(int n = 1) { engine.RunFrames(n, kDt); }

    float steer() const { return wheels[0]->steerAngle; }
    // Checks one decision across all wheels: motor torque on the rear pair, equal braking on all
    // four and one steering angle shared by the front pair. The angle's value is left to steer().
    void ExpectDrive(float motor, float brake, const char* where) const {
        EXPECT_EQ(wheels[0]->motorTorque, 0) << where;  // only the rear wheels drive
        EXPECT_EQ(wheels[1]->motorTorque, 0) << where;
        EXPECT_EQ(wheels[2]->motorTorque, motor) << where;
        EXPECT_EQ(wheels[3]->motorTorque, motor) << where;
        for (auto* w : wheels) EXPECT_EQ(w->brakeTorque, brake) << where;
        EXPECT_EQ(wheels[1]->steerAngle, wheels[0]->steerAngle) << where;
        EXPECT_EQ(wheels[2]->steerAngle, 0) << where;
    }
};

TEST_F(PoliceCarTest, PatrolVisitsThePointsInALoopAndArrivalIgnoresHeight) {
    AddPlayer({100, 0, 100});
    AddPoints({{0, 3, 20}, {20, 0, 20}, {20, 0, 0}});
    Step();
    EXPECT_EQ(police.currentPoint(), 0);
    ExpectDrive(600, 0, "far from point 0");
    EXPECT_NEAR(steer(), 0, 1e-4f);  // straight ahead

    struct Case {
        Vector3 at;
        int next;
        bool arrived;
    };
    // The rows form one drive and must stay in order, because each starts with the point that the
    // row before left as current.
    const Case cases[] = {
        {{0, 0, 16}, 1, true},     // 3 m below but 4 m short of point 0: arrived
        {{20, 0, 15}, 2, true},    // exactly 5 m from point 1
        {{20, 0, 6}, 2, false},    // 6 m from point 2: still driving there
        {{20, 0, 0.5f}, 0, true},  // the last point leads back to the first
    };
    for (const Case& c : cases) {
        Place(c.at);
        // The step that arrives brakes and moves the index on at once; driving to the new point
        // starts with a later step.
        Step();
        EXPECT_EQ(police.currentPoint(), c.next) << c.at.z;
        if (c.arrived)
            ExpectDrive(0, 500, "arrived");  // one step of braking at each point
        else
            ExpectDrive(600, 0, "driving");
    }
    EXPECT_EQ(engine.log.Count(LogLevel::Error, kNoPlayer), 0);
}

TEST_F(PoliceCarTest, ChaseDrivesAtThePlayerAndBrakesWithinStopDistance) {
    AddPlayer({0, 0, 10});
    AddPoints({{0, 0, 3}, {50, 0, 0}});
    PlayerWantedAlert::isPlayerWanted = true;
    Step();
    ExpectDrive(1500, 0, "10 m from the player");
    EXPECT_EQ(police.currentPoint(), 0);  // patrol point 0 is 3 m away, but a chase does not advance

    playerCar->transform().SetPosition({0, 0, 4.9f});
    // The stop distance is 5 m: 4.9 m brakes, and 5.01 m drives again. The car stays at the
    // origin, since only the player is moved.
    Step();
    ExpectDrive(0, 500, "within 5 m");
    playerCar->transform().SetPosition({5.01f, 0, 0});
    Step();
    ExpectDrive(1500, 0, "just beyond 5 m");
    EXPECT_NEAR(steer(), 30, 1e-3f);  // square to the right: full lock

    // Target exactly on the car.
    playerCar->transform().SetPosition({0, 0, 0});
    Step();
    ExpectDrive(0, 500, "on the car");
    EXPECT_EQ(steer(), 0);
}

TEST_F(PoliceCarTest, EndOfChaseHeadsForTheNearestPointCountingHeight) {
    AddPlayer({0, 0, 30});
    // Point 1 is the nearest along the ground, point 2 the nearest in space; 3 ties with 2.
    AddPoints({{0, 0, 200}, {0, 10, 0}, {6, 0, 0}, {-6, 0, 0}});
    // With no chase before it, patrol starts at point 0 although that is the farthest; the nearest
    // is sought when a chase ends.
    Step();
    PlayerWantedAlert::isPlayerWanted = true;
    Step(3);
    EXPECT_EQ(police.currentPoint(), 0);
    PlayerWantedAlert::isPlayerWanted = false;
    Step();
    // The distances in space are 200, 10, 6 and 6 m, so points 2 and 3 tie and the lower index
    // wins. At 6 m the car is still outside the 5 m arrival range, which is why it drives and does
    // not brake.
    EXPECT_EQ(police.currentPoint(), 2);
    ExpectDrive(600, 0, "back on patrol");
}

TEST_F(PoliceCarTest, SteeringIsTheSineOfTheBearingAndNeverNaN) {
    AddPlayer({0, 0, 10});
    AddPoints({{0, 0, 10}});
    Step();
    // Full lock of 30 degrees times sin 45, about 21.2. Because of the sine, a target at 135
    // degrees, (3, 0, -3), steers the same as one at 45, and one straight behind gives 0.
    float s45 = 30 * std::sin(45 * kDeg2Rad);
    // The last five rows have no usable direction: zero, almost zero, NaN or infinite parts all
    // give straight wheels.
    const std::pair<Vector3, float> cases[] = {
        {{0, 0, 1}, 0},     {{1, 0, 0}, 30},   {{-1, 0, 0}, -30},   {{0, 0, -5}, 0},
        {{3, 0, 3}, s45},   {{3, 0, -3}, s45}, {{-2, 0, -2}, -s45}, {{0, 0, 0}, 0},
        {{1e-6f, 0, 0}, 0}, {{kNaN, 0, 1}, 0}, {{kInf, 0, 0}, 0},   {{kInf, 0, -kInf}, 0},
    };
    for (auto [direction, expected] : cases)
        EXPECT_NEAR(police.GetSteering(direction), expected, 1e-3f) << direction.x << "," << direction.z;

    // In the car's own frame: turned a quarter right, a target to the world's +z is on its left.
    car.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(police.GetSteering({0, 0, 1}), -30, 1e-3f);
    // The limit is read on each call, so a changed value scales the next result: -30 becomes -20.
    police.maxSteerAngle = 20;
    EXPECT_NEAR(police.GetSteering({0, 0, 1}), -20, 1e-3f);
}

TEST_F(PoliceCarTest, WithoutPatrolPointsItSaysSoOnceAndStandsStillUntilAChase) {
    AddPlayer({0, 0, 30});
    // One second of steps, so a message repeated at each step would be counted 50 times.
    Step(50);
    EXPECT_EQ(
        engine.log.Count(LogLevel::Error, "PoliceCarWithPatrol on 'PoliceCar1' has no patrol points; it stands still."),
        1);
    ExpectDrive(0, 500, "no points");
    EXPECT_EQ(police.currentPoint(), 0);
    PlayerWantedAlert::isPlayerWanted = true;
    Step();
    ExpectDrive(1500, 0, "chasing");
    PlayerWantedAlert::isPlayerWanted = false;
    Step();
    ExpectDrive(0, 500, "after the chase");
    EXPECT_EQ(police.currentPoint(), 0);
}

TEST_F(PoliceCarTest, WithoutAPlayerItPatrolsAndAChaseOnlyHoldsItAtItsPoint) {
    AddPoints({{0, 0, 20}, {20, 0, 20}});
    Step();
    EXPECT_EQ(engine.log.Count(LogLevel::Error, kNoPlayer), 1);
    PlayerWantedAlert::isPlayerWanted = true;
    Step();
    ExpectDrive(1500, 0, "wanted, no player");
    Place({0, 0, 18});
    // The car is 2 m from point 0, inside the arrival range. Three steps show that arriving while
    // the flag is set does not move the index on.
    Step(3);
    ExpectDrive(0, 500, "at its point");
    EXPECT_EQ(police.currentPoint(), 0);

    // A player's car that appears later is not picked up.
    AddPlayer({0, 0, -40});
    Step();
    EXPECT_EQ(police.player(), nullptr);
}

TEST_F(PoliceCarTest, DestroyedPlayerCarSendsItBackToItsPoint) {
    AddPlayer({0, 0, 40});
    AddPoints({{30, 0, 0}});
    PlayerWantedAlert::isPlayerWanted = true;
    Step();
    EXPECT_GT(steer(), -1e-3f);
    EXPECT_NEAR(steer(), 0, 1e-3f);
    engine.Destroy(*playerCar);
    // The flag is still set, so this is not the end of a chase: with the player gone, the target
    // falls back to point 0 at (30, 0, 0).
    Step();
    EXPECT_NEAR(steer(), 30, 1e-3f);  // to point 0, square to the right
}

TEST_F(PoliceCarTest, SirenSoundsAndLampsAlternateWhileWanted) {
    AddPlayer({0, 0, 40});
    AddPoints({{0, 0, 40}});
    auto& left = engine.CreateObject("SirenLeft", &car).Add<Light>();
    auto& right = engine.CreateObject("SirenRight", &car).Add<Light>();
    auto& siren = car.Add<AudioSource>();
    siren.clip = MakeAudioClip("siren", 2);
    siren.loop = true;
    siren.playOnAwake = true;  // stopped when the car starts
    police.sirenLightLeft = left;
    police.sirenLightRight = right;
    police.sirenSound = siren;
    Step();
    EXPECT_FALSE(siren.isPlaying());
    EXPECT_FALSE(left.enabled());
    EXPECT_TRUE(right.enabled());

    PlayerWantedAlert::isPlayerWanted = true;
    // The timer has run since the start; sample the lamps over 3 s of steps.
    std::vector<bool> leftLit;
    for (int i = 0; i < 150; ++i) {
        Step();
        EXPECT_NE(left.enabled(), right.enabled());
        leftLit.push_back(left.enabled());
    }
    EXPECT_TRUE(siren.isPlaying());
    int flips = 0, longest = 0, run = 0;
    for (size_t i = 1; i < leftLit.size(); ++i) {
        // Counts equal neighbours, so a stretch of 15 equal samples ends with run at 14; the + 1
        // below turns that into a length.
        run = leftLit[i] == leftLit[i - 1] ? run + 1 : 0;
        flips += leftLit[i] != leftLit[i - 1];
        longest = std::max(longest, run + 1);
    }
    // One step ran before sampling, so the samples cover steps 2 to 151, and flips due at steps
    // 15, 30 and on to 150 make 10.
    EXPECT_EQ(flips, 10);    // every 0.3 s
    EXPECT_LE(longest, 16);  // 15 steps of 0.02 s, give or take the float sum

    PlayerWantedAlert::isPlayerWanted = false;
    Step();
    EXPECT_FALSE(siren.isPlaying());
    EXPECT_FALSE(left.enabled());
    EXPECT_TRUE(right.enabled());

    // One lamp alone: the lamps are left as they are; the sound still follows the flag.
    police.sirenLightRight = nullptr;
    left.SetEnabled(true);
    PlayerWantedAlert::isPlayerWanted = true;
    // 0.6 s, long enough for two flips if the lone lamp were still being switched.
    Step(30);
    EXPECT_TRUE(left.enabled());
    EXPECT_TRUE(siren.isPlaying());
}

TEST_F(PoliceCarTest, WheelModelsFollowTheirColliders) {
    AddPlayer({0, 0, 40});
    AddPoints({{0, 0, 40}});
    // Moved and turned, so that a model left at its local pose would not match the world pose.
    Place({3, 0, 1});
    car.transform().SetRotation(Quaternion::Euler(0, 30, 0));
    Step();
    for (int i = 0; i < 4; ++i) {
        Vector3 p;
        Quaternion r;
        wheels[i]->GetWorldPose(p, r);
        EXPECT_LT(Distance(meshes[i]->transform().Position(), p), 1e-4f) << i;
        EXPECT_LT(Angle(meshes[i]->transform().Rotation(), r), 0.01f) << i;
    }
}

// A real car on the ground, driven only by the behaviour.
TEST(PoliceCarDriving, PatrolsASquareLoopInOrder) {
    PlayerWantedAlert::isPlayerWanted = false;
    Engine engine;
    engine.CreateObject("Ground").Add<PlaneCollider>();
    SceneObject& car = engine.Instantiate(*test_cars::MakeTestCar("PoliceCar", false), {0, 0.1f, 0}, {});
    car.SetTag("Police");
    auto& police = car.Add<PoliceCarWithPatrol>();
    police.wheelFL = car.transform().Find("WheelFL")->object().Get<WheelCollider>();
    police.wheelFR = car.transform().Find("WheelFR")->object().Get<WheelCollider>();
    police.wheelRL = car.transform().Find("WheelRL")->object().Get<WheelCollider>();
    police.wheelRR = car.transform().Find("WheelRR")->object().Get<WheelCollider>();
    for (Vector3 p : {Vector3{0, 0, 40}, Vector3{40, 0, 40}, Vector3{40, 0, 0}, Vector3{0, 0, 0}})
        police.patrolPoints.push_back(engine.CreateObject("Point").At(p));
    // Starts with point 0 and grows only when the index changes, so it lists the points in the
    // order they became current.
    std::vector<int> visited{0};
    // At most 3000 steps of 0.02 s, one minute. Six entries cover the wrap from 3 to 0 and one
    // point more; a car that gets stuck leaves a shorter list and fails the comparison.
    for (int i = 0; i < 60 * 50 && visited.size() < 6; ++i) {
        engine.Frame(kDt);
        if (police.currentPoint() != visited.back()) visited.push_back(police.currentPoint());
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3, 0, 1}));

    EXPECT_TRUE(IsFinite(car.transform().Position()));
    EXPECT_LT(Angle(car.transform().Rotation() * Vector3::Up(), Vector3::Up()), 10.0f);  // on its wheels
    PlayerWantedAlert::isPlayerWanted = false;
}

}  // namespace
}  // namespace carpark
