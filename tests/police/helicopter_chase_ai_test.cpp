/*
 * Steps an engine frame by frame to check a helicopter that parks, climbs, chases a wanted car,
 * flies home and lands. The fixture builds the helicopter with its lamp, sounds, rotor and fire
 * point. Tests then steer it through the static flag PlayerWantedAlert::isPlayerWanted, the car's
 * position, or ai.hasTakenOff, which skips the climb when set beforehand. After some frames they
 * read back positions, lights, sounds and the number of live shots. Expected values are worked out
 * from speeds and the frame length, with 60 frames to the second.
 */
#include "police/helicopter_chase_ai.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "police/player_wanted_alert.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// A helicopter with every part, the player's car, and a shot template that counts its copies.
struct HelicopterTest : ::testing::Test {
    Engine engine;
    SceneObject* car = nullptr;
    SceneObject& heli = engine.CreateObject("Helicopter");
    HelicopterChaseAI& ai = heli.Add<HelicopterChaseAI>();
    SceneObject& rotor = engine.CreateObject("Rotor", &heli);
    Light& spot = engine.CreateObject("Spotlight", &heli).At({0, -1, 2}).Add<Light>();
    SceneObject& flash = engine.CreateObject("MuzzleFlash", &heli);
    SceneObject& fire = engine.CreateObject("FirePoint", &heli).At({0, -1, 3}, {30, 0, 0});
    AudioSource& takeoff = heli.Add<AudioSource>();
    AudioSource& siren = engine.CreateObject("Siren", &heli).Add<AudioSource>();

    explicit HelicopterTest(bool withPlayer = true) {
        // The flag is static and outlives each engine, so it is cleared here and again in the
        // destructor; otherwise one test's chase would carry over into the next.
        PlayerWantedAlert::isPlayerWanted = false;
        if (withPlayer) car = &engine.CreateObject("Car").Tagged("Player").At({0, 0, 40});
        takeoff.clip = MakeAudioClip("takeoff", 2);
        takeoff.playOnAwake = false;
        siren.clip = MakeAudioClip("siren", 1);
        siren.loop = true;
        spot.type = LightType::Spot;
        ai.spotlight = spot;
        ai.takeoffAudio = takeoff;
        ai.sirenAudio = siren;
        ai.muzzleFlash = flash;
        ai.firePoint = fire;
        ai.mainRotor = rotor;
        // Shots() finds the copies by this name. Without gravity a shot keeps to the fire point's
        // axis, which the flight check in the firing test relies on.
        ai.bulletTemplate = MakeTemplate("Bullet", [](SceneObject& root, SceneBuilder&) {
            auto& body = root.Add<Rigidbody>();
            body.SetMass(0.05f);
            body.useGravity = false;
            root.Add<SphereCollider>().SetRadius(0.1f);
        });
    }
    ~HelicopterTest() override { PlayerWantedAlert::isPlayerWanted = false; }

    Vector3 pos() const { return heli.transform().Position(); }
    // Counts live shots only: one marked for destruction but not yet removed is left out.
    int Shots() const {
        int n = 0;
        for (const auto& o : engine.objects()) n += o->name() == "Bullet" && !o->destroying();
        return n;
    }
    void Run(int frames) { engine.RunFrames(frames, kDt); }
    // Frames until the helicopter is airborne, at most `limit`.
    int RunUntilAirborne(int limit) {
        // Returns the number of frames run, counting from 1, so the result times kDt is the climb
        // time. Running out of frames gives -1, which fails the checks made on it.
        for (int i = 1; i <= limit; ++i) {
            engine.Frame(kDt);
            if (ai.hasTakenOff) return i;
        }
        return -1;
    }
};

TEST_F(HelicopterTest, ParkedWithTheRotorTurningAndEverythingOff) {
    siren.playOnAwake = true;
    Run(1);
    EXPECT_FALSE(siren.isPlaying());
    EXPECT_FALSE(spot.enabled());
    EXPECT_FALSE(flash.activeSelf());
    // No hangar was set, so one is made under this name at the helicopter's own starting place,
    // here the origin.
    SceneObject* hangar = engine.Find("HangarPoint");
    ASSERT_NE(hangar, nullptr);
    EXPECT_EQ(ai.hangarPoint.get(), hangar);
    EXPECT_EQ(hangar->transform().Position(), Vector3::Zero());

    Run(9);  // the rotor turns in the first frame too: 10 frames at 800 degrees a second
    EXPECT_NEAR(Angle(rotor.transform().LocalRotation(), Quaternion::Euler(0, 800 * 10 * kDt, 0)), 0, 0.05f);
    EXPECT_EQ(pos(), Vector3::Zero());
    EXPECT_EQ(Shots(), 0);
}

TEST_F(HelicopterTest, ClimbsAtTakeoffSpeedAndChasesWithinHalfAMetreOfTheHeight) {
    Run(1);
    PlayerWantedAlert::isPlayerWanted = true;
    // Airborne counts from half a metre below the height of 20 m: 19.5 m at 5 m/s is 3.9 s, or 234
    // frames, well under the limit of 400. The tolerance lets the count be off by one frame.
    int frames = RunUntilAirborne(400);
    EXPECT_NEAR(frames * kDt, 3.9f, 1.5f * kDt);  // 19.5 m at 5 m/s
    EXPECT_NEAR(pos().y, 19.5f, 0.1f);
    EXPECT_EQ(pos().x, 0);
    EXPECT_TRUE(takeoff.isPlaying());
    EXPECT_FALSE(siren.isPlaying());  // the siren starts with the chase, the next frame
    Run(1);
    EXPECT_TRUE(siren.isPlaying());
    EXPECT_TRUE(spot.enabled());
}

TEST_F(HelicopterTest, TakeoffFromAboveComesDownAndAClearedFlagHoldsTheClimb) {
    heli.transform().SetPosition({5, 30, 0});
    Run(1);
    PlayerWantedAlert::isPlayerWanted = true;
    Run(60);
    EXPECT_NEAR(pos().y, 25, 0.05f);
    PlayerWantedAlert::isPlayerWanted = false;
    Run(60);
    EXPECT_NEAR(pos().y, 25, 0.05f);  // hangs where it is, parked in the air
    EXPECT_FALSE(ai.hasTakenOff);
    EXPECT_FALSE(ai.isLanding());
    PlayerWantedAlert::isPlayerWanted = true;
    // The half metre applies from above as well: the 4.5 m from 25 m down to 20.5 m take 0.9 s,
    // about 54 frames.
    EXPECT_GT(RunUntilAirborne(120), 0);
    EXPECT_NEAR(pos().y, 20.5f, 0.1f);
}

TEST_F(HelicopterTest, ChaseFollowsAboveAndBehindFacingTheCarWithAPulsingSearchlight) {
    car->transform().SetRotation(Quaternion::Euler(0, 90, 0));  // heading +x
    ai.hasTakenOff = true;  // airborne from the start, so it chases from the first frame
    heli.transform().SetPosition({0, 20, 0});
    PlayerWantedAlert::isPlayerWanted = true;
    Run(300);
    // The car heads along +x, so 15 m behind it is -15 in x, and 25 m above is +25 in y. With the
    // car at (0, 0, 40) the place to hold is (-15, 25, 40).
    Vector3 follow = car->transform().Position() + Vector3{-15, 25, 0};
    EXPECT_LT(Distance(pos(), follow), 0.01f);
    // Level, facing the car along the ground.
    Vector3 forward = heli.transform().Forward();
    EXPECT_NEAR(forward.y, 0, 1e-4f);
    EXPECT_NEAR(forward.x, 1, 1e-3f);
    // The beam points down at the car.
    Vector3 toCar = Normalized(car->transform().Position() - spot.transform().Position());
    EXPECT_GT(Dot(spot.transform().Forward(), toCar), 0.999f);
    EXPECT_TRUE(spot.enabled());
    // The pulse swings between 1 and 5. After 300 frames, or 5 s, its phase is 10 radians, which
    // gives 1 + 4 * (sin 10 + 1) / 2, about 1.91.
    EXPECT_GE(spot.intensity, 1);
    EXPECT_LE(spot.intensity, 5);
    // The pulse phase advanced 2 radians a second over the 300 chasing frames.
    EXPECT_NEAR(spot.intensity, 1 + 4 * (std::sin(2 * 300 * kDt) + 1) * 0.5f, 0.01f);
    EXPECT_TRUE(siren.isPlaying());
    EXPECT_GT(Shots(), 10);
}

TEST_F(HelicopterTest, FiresEveryFireRateWithinRangeWithAShortMuzzleFlash) {
    ai.hasTakenOff = true;
    ai.moveSpeed = 0;  // hold still so the range is exact
    ai.turnSpeed = 0;
    car->transform().SetPosition({0, 0, 100});
    PlayerWantedAlert::isPlayerWanted = true;
    Run(1);
    ASSERT_EQ(Shots(), 1);  // exactly 100 m
    EXPECT_TRUE(flash.activeSelf());
    SceneObject* shot = nullptr;
    for (const auto& o : engine.objects())
        if (o->name() == "Bullet") shot = o.get();
    EXPECT_LT(Distance(shot->transform().Position(), fire.transform().Position()), 1e-5f);
    EXPECT_LT(Distance(shot->Get<Rigidbody>()->velocity(), fire.transform().Forward() * 100), 1e-3f);
    Vector3 muzzle = fire.transform().Position();
    Run(6);  // 0.1 s
    EXPECT_FALSE(flash.activeSelf());
    // The physics moves the shot along the fire point's forward axis.
    Vector3 flown = shot->transform().Position() - muzzle;
    // Six frames at 100 m/s make about 10 m; asking for 8 m leaves room for a physics step that
    // has not run yet.
    EXPECT_GT(Magnitude(flown), 8.0f);
    EXPECT_GT(Dot(Normalized(flown), fire.transform().Forward()), 0.999f);
    Run(173);  // 3 s in all
    // Ten shots in 180 frames fit one every 18 frames, or 0.3 s: frames 1, 19, 37 and so on to
    // 163, with the next due at 181. The count also needs every shot to live through those 3 s.
    EXPECT_EQ(Shots(), 10);

    // One centimetre beyond the 100 m that still counted above. The range is taken from the
    // helicopter at the origin, not from the muzzle 3 m ahead of it.
    car->transform().SetPosition({0, 0, 100.01f});
    Run(60);
    EXPECT_EQ(Shots(), 10);
}

TEST_F(HelicopterTest, CarStraightBelowKeepsTheHeadingWhileTheBeamTurnsToIt) {
    ai.hasTakenOff = true;
    ai.moveSpeed = 0;
    // The car at (0, 0, 40) is 20 m below and only 0.2 m away along the ground, too little to take
    // a heading from. The lamp turns on its own, so it can still face down at the car.
    heli.transform().SetPositionAndRotation({0, 20, 40.2f}, Quaternion::Euler(0, 45, 0));
    Run(1);
    PlayerWantedAlert::isPlayerWanted = true;
    Run(120);
    EXPECT_NEAR(heli.transform().EulerAngles().y, 45, 1e-3f);
    Vector3 toCar = Normalized(car->transform().Position() - spot.transform().Position());
    EXPECT_GT(Dot(spot.transform().Forward(), toCar), 0.999f);
}

TEST_F(HelicopterTest, ReturnsOverTheHangarAndLandsThereWithTheRotorRunningDown) {
    auto& pad = engine.CreateObject("Pad").At({-30, 20, 0});
    ai.hangarPoint = pad;
    ai.hasTakenOff = true;
    heli.transform().SetPosition({0, 20, 0});
    Run(1);
    EXPECT_EQ(engine.Find("HangarPoint"), nullptr);  // a configured hangar is used as it is
    PlayerWantedAlert::isPlayerWanted = true;
    Run(60);
    PlayerWantedAlert::isPlayerWanted = false;
    Run(1);
    EXPECT_TRUE(ai.isLanding());
    EXPECT_FALSE(spot.enabled());
    EXPECT_FALSE(siren.isPlaying());
    Vector3 before = pos();
    Run(60);
    EXPECT_NEAR(Distance(pos(), before), 3, 0.01f);  // 3 m/s
    // Wanted again on the way: the chase resumes at once.
    PlayerWantedAlert::isPlayerWanted = true;
    Run(1);
    EXPECT_TRUE(siren.isPlaying());
    PlayerWantedAlert::isPlayerWanted = false;
    int frames = 0;
    // The limit of 3600 frames, one minute, ends the loop if the helicopter does not land, and the
    // checks after it then fail.
    while (ai.hasTakenOff && frames < 60 * 60) {
        Run(1);
        ++frames;
    }
    EXPECT_FALSE(ai.hasTakenOff);
    EXPECT_FALSE(ai.isLanding());
    EXPECT_TRUE(ai.landed());
    EXPECT_EQ(pos(), pad.transform().Position());
    EXPECT_LT(heli.transform().Forward().x, -0.7f);  // turned towards the hangar

    // The rotor runs down, a little less each frame, to a stop within a few seconds.
    float last = ai.currentRotorSpeed();
    EXPECT_EQ(last, 800);
    for (int i = 0; i < 5 * 60; ++i) {
        Run(1);
        EXPECT_LE(ai.currentRotorSpeed(), last);
        last = ai.currentRotorSpeed();
    }
    EXPECT_EQ(ai.currentRotorSpeed(), 0);
    // Compared exactly below: at speed 0 a frame must add no turn at all, not merely a small one.
    Quaternion still = rotor.transform().LocalRotation();
    Run(60);
    EXPECT_EQ(rotor.transform().LocalRotation(), still);
    EXPECT_EQ(pos(), pad.transform().Position());

    // The next take-off spins it up again.
    PlayerWantedAlert::isPlayerWanted = true;
    Run(5 * 60);
    EXPECT_TRUE(ai.hasTakenOff);
    EXPECT_FALSE(ai.landed());
    EXPECT_EQ(ai.currentRotorSpeed(), 800);
}

TEST_F(HelicopterTest, AHangarOnTheGroundIsComeDownToAndTakenOffFromAgain) {
    ai.hasTakenOff = true;
    auto& pad = engine.CreateObject("Pad").At({10, 0, 0});
    ai.hangarPoint = pad;
    heli.transform().SetPosition({0, 20, 0});
    Run(1);
    // 10 m across at the take-off height, then 20 m down, at 3 m/s.
    Run(3 * 60);
    EXPECT_NEAR(pos().y, 20, 1e-4f);
    EXPECT_GT(Distance(pos(), {10, 20, 0}), 0.5f);
    // After 3 s it had covered 9 of the 10 m across. Two seconds more make 15 m in all, so about 5
    // m of the descent are done and the height is near 15 m.
    Run(2 * 60);
    EXPECT_LT(pos().y, 20 - 3);
    EXPECT_LT(std::fabs(pos().x - 10), 0.5f);
    EXPECT_TRUE(ai.isLanding());
    // The whole way is 30 m, 10 s at 3 m/s, and this brings the total to 11 s.
    Run(6 * 60);
    EXPECT_EQ(pos(), pad.transform().Position());
    EXPECT_FALSE(ai.hasTakenOff);
    EXPECT_FALSE(ai.isLanding());
    // Wanted again: a fresh climb from the pad, then the chase.
    PlayerWantedAlert::isPlayerWanted = true;
    EXPECT_NEAR(RunUntilAirborne(5 * 60) * kDt, 3.9f, 1.5f * kDt);  // 19.5 m at 5 m/s
    Run(30);
    EXPECT_TRUE(siren.isPlaying());
    EXPECT_GT(Shots(), 0);
}

TEST_F(HelicopterTest, NothingMovesWhileTimeStandsStill) {
    ai.hasTakenOff = true;
    heli.transform().SetPosition({0, 20, 0});
    PlayerWantedAlert::isPlayerWanted = true;
    // Half a second of chase first, so that movement, rotor, pulse and shots are under way before
    // time stops.
    Run(30);
    int shots = Shots();
    Vector3 at = pos();
    Quaternion rotorTurn = rotor.transform().LocalRotation();
    float intensity = spot.intensity;
    engine.time.timeScale = 0;
    Run(120);
    EXPECT_EQ(pos(), at);
    EXPECT_EQ(rotor.transform().LocalRotation(), rotorTurn);
    EXPECT_EQ(spot.intensity, intensity);
    EXPECT_EQ(Shots(), shots);
}

TEST_F(HelicopterTest, ACarAtANonFinitePlaceLeavesTheHelicopterFinite) {
    ai.hasTakenOff = true;
    heli.transform().SetPosition({0, 20, 0});
    PlayerWantedAlert::isPlayerWanted = true;
    // Starts the chase with a valid target, so that the bad positions arrive in the middle of it.
    Run(1);
    car->transform().SetPosition({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    Run(30);
    car->transform().SetPosition({std::numeric_limits<float>::infinity(), 0, 0});
    Run(30);
    EXPECT_TRUE(IsFinite(pos()));
    EXPECT_TRUE(IsFinite(heli.transform().Forward()));
    EXPECT_TRUE(IsFinite(spot.transform().Forward()));
}

// TEST_F needs a default constructor, so leaving the player out takes a fixture of its own that
// passes false.
struct HelicopterWithoutPlayerTest : HelicopterTest {
    HelicopterWithoutPlayerTest() : HelicopterTest(false) {}
};

TEST_F(HelicopterWithoutPlayerTest, SaysSoAndNeverChases) {
    Run(1);
    EXPECT_EQ(engine.log.Count(LogLevel::Error, "❌ Player with tag 'Player' not found!"), 1);
    PlayerWantedAlert::isPlayerWanted = true;
    engine.CreateObject("Late").Tagged("Player").At({0, 0, 20});  // not looked for again
    Run(300);
    EXPECT_EQ(pos(), Vector3::Zero());
    EXPECT_FALSE(ai.hasTakenOff);
    EXPECT_EQ(Shots(), 0);
}

TEST_F(HelicopterWithoutPlayerTest, AirborneFromTheStartItFliesToItsHangar) {
    ai.hasTakenOff = true;
    heli.transform().SetPosition({6, 20, 0});
    ai.hangarPoint = engine.CreateObject("Pad");
    // Without a player the flag starts no chase, so the flight home goes on although it is set.
    PlayerWantedAlert::isPlayerWanted = true;
    // The pad is at the origin, 6 m across. 100 frames at 3 m/s cover 5 m, so the descent has not
    // begun; the 1 m left and the 20 m down then take 7 of the 8 s given.
    Run(100);
    EXPECT_NEAR(pos().y, 20, 1e-4f);  // across at the take-off height
    Run(8 * 60);
    EXPECT_EQ(pos(), Vector3::Zero());  // and down onto it
    EXPECT_TRUE(ai.landed());
}

}  // namespace
}  // namespace carpark
