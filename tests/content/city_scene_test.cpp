// The open city: its five environments, the pursuit played out from the wanted hotkey, the
// driving aids on the player's car, and a long chase that stays bounded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/game.h"
#include "flow/weather_selector.h"
#include "platform/core/engine.h"
#include "platform/media/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/ui/text_label.h"
#include "police/chase_ending.h"
#include "police/helicopter_chase_ai.h"
#include "police/player_wanted_alert.h"
#include "police/police_car_with_patrol.h"
#include "tests/support/game_play.h"
#include "vehicle/drift_toggle.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// Plays the open city frame by frame and checks what its objects, components and log show. Most
// tests hold a City, which loads one scene into its own engine and moves time on only when told
// to; two hand a written script to GamePlay instead and read the text it prints, one of them also
// looking into the engine afterwards. Pressing P starts the chase and pressing it again ends it,
// and the two messages here are counted to prove each change. The wanted flag is static and
// outlives an engine, so City clears it at both ends of its life.
constexpr char kWanted[] = "🚨 Player is now WANTED! Police and Helicopter will chase.";
constexpr char kSafe[] = "✅ Player is now SAFE! Police and Helicopter stand down.";
// These strings go to LoadScene and are compared with the active scene's name, so the space in one
// and the lower-case start of another are part of the name.
const char* const kCityScenes[] = {"Scene_Morning", "Scene_Afternoon", "Scene_Clear weather", "Scene_Rainy",
                                   "scene_overcast"};

// A run of the game in one city scene, frame by frame.
struct City {
    Engine engine;
    // The flag is cleared before the scene loads, so that a chase left on by earlier code cannot
    // start with it. The frames run here mean a test begins with the car already spawned and the
    // police started.
    explicit City(const std::string& scene = "Scene_Morning") {
        PlayerWantedAlert::isPlayerWanted = false;
        RegisterGame(engine);
        engine.LoadScene(scene);
        engine.RunFrames(90, kDt);  // spawned, pursuers started
    }
    ~City() { PlayerWantedAlert::isPlayerWanted = false; }

    // Rounds to the nearest whole frame. A quotient such as 59.9999, from a frame time that has no
    // exact binary form, would be cut to 59 by a plain cast, and here gives 60.
    void Run(double seconds) { engine.RunFrames(static_cast<int>(std::lround(seconds / kDt)), kDt); }
    // The key is handed over first and one frame then run, so scripts have seen the press on
    // return. A physics step need not have followed, which is why the chase test runs one more
    // frame after standing down.
    void Press(Key k) {
        engine.input.PressKey(k);
        engine.Frame(kDt);
    }
    // The result is dereferenced unchecked, so a tagged car must exist. The environment test
    // asserts that before its first call.
    SceneObject& Car() const { return *engine.FindWithTag("Player"); }
    SceneObject& Get(const char* name) const { return *engine.Find(name); }
    // Takes 1 or 2, the numbers the tests use, and builds the object's name from it: 2 gives
    // "PoliceCar2".
    PoliceCarWithPatrol& Police(int i) const {
        return *Get(("PoliceCar" + std::to_string(i)).c_str()).Get<PoliceCarWithPatrol>();
    }
    HelicopterChaseAI& Helicopter() const { return *Get("Helicopter").Get<HelicopterChaseAI>(); }
    int Errors() const {
        int n = 0;
        for (const LogLine& l : engine.log.Lines()) n += l.level == LogLevel::Error;
        return n;
    }
    // Counts exact name matches and passes over objects already marked for destruction, so a spent
    // bullet awaiting removal does not count as live.
    int Objects(const std::string& name) const {
        int n = 0;
        for (const auto& o : engine.objects()) n += o->name() == name && !o->destroying();
        return n;
    }
};

TEST(CityScenes, EveryEnvironmentHasTheStreetsThePoliceAndTheDrivingInterface) {
    for (const char* scene : kCityScenes) {
        SCOPED_TRACE(scene);
        City city(scene);
        EXPECT_EQ(city.engine.ActiveSceneName(), scene);
        EXPECT_EQ(city.Errors(), 0);
        EXPECT_FALSE(city.engine.log.Contains("Player not found. Tag it 'Player'!"));
        // An assertion that leaves the test, since the lines after it dereference the car.
        ASSERT_NE(city.engine.FindWithTag("Player"), nullptr);
        EXPECT_LT(Distance(city.Car().transform().Position(), city.Get("SpawnPoint").transform().Position()), 0.5f);
        EXPECT_GE(city.engine.FindAll<BoxCollider>().size(), 8u * 5);  // kerbs and buildings of eight blocks
        for (int i : {1, 2}) {
            PoliceCarWithPatrol& police = city.Police(i);
            EXPECT_TRUE(police.HasStarted());
            EXPECT_EQ(police.player(), &city.Car());
            EXPECT_GE(police.patrolPoints.size(), 4u);
            EXPECT_EQ(police.object().GetAllInChildren<WheelCollider>().size(), 4u);
            EXPECT_TRUE(police.meshFL && police.meshRR && police.sirenLightLeft && police.sirenLightRight);
            EXPECT_TRUE(police.sirenSound && police.sirenSound->loop);
        }
        HelicopterChaseAI& heli = city.Helicopter();
        EXPECT_EQ(heli.player(), &city.Car());
        EXPECT_TRUE(heli.spotlight && heli.takeoffAudio && heli.sirenAudio && heli.muzzleFlash && heli.bulletTemplate &&
                    heli.firePoint && heli.mainRotor);
        for (const char* widget : {"SpeedText", "DriftOn", "DriftOff", "DriftMode", "Lights", "LightsStatic",
                                   "LightsFlicker", "LightsFade", "Pause", "WantedToggle"})
            EXPECT_NE(city.engine.Find(widget, true), nullptr) << widget;  // some in closed drawers
        EXPECT_NE(city.Car().Get<DriftToggle>(), nullptr);
    }
}

TEST(CityScenes, ThePauseSettingsSwitchEveryStreetLampOffAndOn) {
    // Each click or toggle is followed by a frame, so the panel it opens is up before the next
    // command looks for a control in it. The first dump is taken with the lamps off, the second
    // with them on again.
    GamePlay run(
        "wait 4\nclick Pause\nframes 1\nclick OpenSettings\nframes 1\ntoggle StreetLampsToggle off\nframes 1\n"
        "dump\ntoggle StreetLampsToggle on\nframes 1\ndump\n",
        [] {
            PlayOptions o;
            o.scene = "Scene_Morning";
            return o;
        }());
    SCOPED_TRACE(run.out);
    EXPECT_EQ(run.out.find("runner"), std::string::npos);
    // Counts lamp lines in the n-th dump. The tag, the state and a closing space are matched
    // together, so "active" does not also count "StreetLight inactive", though the one word
    // contains the other.
    auto count = [&](size_t n, const char* state) {
        int lights = 0;
        for (const std::string& line : Block(run.out, " dump Scene_Morning", n))
            lights += line.find("Glow tag=StreetLight " + std::string(state) + " ") != std::string::npos;
        return lights;
    };
    // Finding 36 off and none on shows that no lamp was missed; the second dump must then bring
    // back the same 36.
    EXPECT_EQ(count(0, "inactive"), 36);
    EXPECT_EQ(count(0, "active"), 0);
    EXPECT_EQ(count(1, "active"), 36);
}

TEST(CityScenes, EachEnvironmentShowsItsOwnLightAndWeatherAndTheMorningCarriesThemAll) {
    // City resets only the wanted flag, so the menu's static choices are set here, before any
    // scene loads, to keep the outcome free of what ran earlier.
    WeatherSelector::SelectedWeatherName = "Morning";
    WeatherSelector::SelectedTimeOfDay = "Morning";
    struct Case {
        const char* scene;
        // Shown means active along with its parents, hidden means present but switched off itself,
        // and absent means the scene has no such object.
        std::vector<const char*> shown, hidden, absent;
    };
    const Case cases[] = {
        // Nothing chosen in the menu's city panel: the morning, and no weather group bears "Morning".
        {"Scene_Morning", {"MorningSun"}, {"AfternoonSun", "Weather_Clear", "Weather_Rainy", "Weather_Overcast"}, {}},
        {"Scene_Afternoon", {"AfternoonSun", "Weather_Clear"}, {}, {"MorningSun", "Weather_Rainy"}},
        {"Scene_Rainy", {"MorningSun", "Weather_Rainy", "Rain"}, {}, {"AfternoonSun", "Weather_Clear"}},
        {"scene_overcast", {"AfternoonSun", "Weather_Overcast"}, {}, {"Weather_Rainy", "Weather_Clear"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        City city(c.scene);
        // Walks the engine's whole object list, inactive objects included, so a hidden group can
        // be told from one that was never built.
        auto named = [&](const char* name) -> SceneObject* {
            for (const auto& o : city.engine.objects())
                if (o->name() == name) return o.get();
            return nullptr;
        };
        for (const char* n : c.shown) EXPECT_TRUE(named(n) && named(n)->activeInHierarchy()) << n;
        for (const char* n : c.hidden) EXPECT_TRUE(named(n) && !named(n)->activeSelf()) << n;
        for (const char* n : c.absent) EXPECT_EQ(named(n), nullptr) << n;
    }
    City rainy("Scene_Rainy");
    // An active rain object does not prove that drops fall, so the live particles are counted
    // after the opening frames.
    EXPECT_GT(rainy.Get("Rain").Get<ParticleSystem>()->particleCount(), 100);
}

TEST(CityChase, WantedBringsThePoliceAndTheHelicopterAndSafeSendsThemBack) {
    City city;
    city.engine.FindFirst<ChaseEnding>()->SetEnabled(false);  // the player gives up by hand
    // Taken before the key is pressed, so any push from the police shows up as a distance from
    // this point.
    const Vector3 parked = city.Car().transform().Position();
    city.Press(Key::P);
    EXPECT_EQ(city.engine.log.Count(LogLevel::Info, kWanted), 1);

    // Within a minute a police car stands by the parked car, braking, siren on.
    PoliceCarWithPatrol* caught = nullptr;
    // Looks once per simulated second, for at most 60, and stops after the first second in which a
    // car qualifies. If both do, the second car is kept.
    for (int s = 0; s < 60 && !caught; ++s) {
        city.Run(1);
        for (int i : {1, 2}) {
            PoliceCarWithPatrol& p = city.Police(i);
            // Both conditions are needed: distance alone would accept a car rushing past, and low
            // speed alone one held up elsewhere. Height is left out of the distance.
            if (FlatDistance(p.transform().Position(), city.Car().transform().Position()) < 10.5f &&
                Magnitude(p.object().Get<Rigidbody>()->velocity()) < 0.5f)
                caught = &p;
        }
    }
    ASSERT_NE(caught, nullptr);
    city.Run(1);
    EXPECT_LT(FlatDistance(city.Car().transform().Position(), parked), 0.5f);  // not rammed
    for (auto* w : {caught->wheelFL.get(), caught->wheelFR.get(), caught->wheelRL.get(), caught->wheelRR.get()}) {
        EXPECT_GT(w->brakeTorque, 0);
        EXPECT_EQ(w->motorTorque, 0);
    }
    EXPECT_TRUE(caught->sirenSound->isPlaying());
    // Counts changes of the left lamp over 60 frames. At 60 frames a second and 0.3 s a phase that
    // is three or four changes, wherever in a phase the count starts. The lamps must also differ
    // in each frame, so exactly one is lit.
    int flips = 0;
    bool last = caught->sirenLightLeft->enabled();
    for (int f = 0; f < 60; ++f) {
        city.engine.Frame(kDt);
        EXPECT_NE(caught->sirenLightLeft->enabled(), caught->sirenLightRight->enabled());
        flips += caught->sirenLightLeft->enabled() != last;
        last = caught->sirenLightLeft->enabled();
    }
    EXPECT_GE(flips, 3);  // a phase every 0.3 s

    // The helicopter climbed, follows 25 m above and 15 m behind, and fires.
    HelicopterChaseAI& heli = city.Helicopter();
    EXPECT_TRUE(heli.hasTakenOff);
    const Transform& car = city.Car().transform();
    Vector3 offset = heli.transform().Position() - car.Position();
    EXPECT_NEAR(offset.y, 25, 0.5f);
    // Projecting the offset on the car's forward direction gives the distance behind it whichever
    // way it is parked; minus 15 is behind.
    EXPECT_NEAR(Dot(offset, car.Forward()), -15, 0.5f);
    EXPECT_TRUE(heli.spotlight->enabled());
    EXPECT_TRUE(heli.sirenAudio->isPlaying());
    // Asks whether the sound was ever started, as it may have finished by now.
    EXPECT_TRUE(heli.takeoffAudio->playCount() > 0);
    EXPECT_GT(city.Objects("Bullet"), 3);

    // Safe: back to the nearest patrol point, and the helicopter over its hangar.
    city.Press(Key::P);
    EXPECT_EQ(city.engine.log.Count(LogLevel::Info, kSafe), 1);
    city.engine.Frame(kDt);  // a physics step for the police to see it
    int nearest = caught->currentPoint();
    Vector3 point = caught->patrolPoints[static_cast<size_t>(nearest)]->transform().Position();
    for (const auto& p : caught->patrolPoints)
        EXPECT_LE(Distance(caught->transform().Position(), point),
                  Distance(caught->transform().Position(), p->transform().Position()) + 1e-3f);
    bool reached = false;
    // Allows 20 seconds in half-second steps. Arrival is read from the patrol index, which moves
    // on once the point is reached.
    for (int s = 0; s < 40 && !reached; ++s) {
        city.Run(0.5);
        reached = caught->currentPoint() != nearest;  // arrived, and on to the next
    }
    EXPECT_TRUE(reached);
    EXPECT_FALSE(caught->sirenSound->isPlaying());
    city.Run(60);
    Vector3 hangar = city.Get("HangarPoint").transform().Position();
    // Compared without tolerance: the helicopter has to end exactly on the point, not hover close
    // to it.
    EXPECT_EQ(heli.transform().Position(), hangar);  // landed on its pad, its rotor stopped
    EXPECT_EQ(heli.currentRotorSpeed(), 0);
    EXPECT_FALSE(heli.spotlight->enabled());
    EXPECT_FALSE(heli.sirenAudio->isPlaying());
    EXPECT_EQ(city.Errors(), 0);
}

TEST(CityDriving, DriftButtonsSpeedometerAndLightsWorkOnThePlayersCar) {
    PlayOptions o;
    o.scene = "Scene_Morning";
    // The order matters. The first two dumps catch the mode button after each of its clicks, the
    // next two the speed after 1.5 and 3 seconds of throttle. DriftOn is clicked before OpenLights
    // because opening one drawer closes the other, and DriftOn sits in the drift drawer.
    GamePlay run(R"(
wait 3.5
click OpenDrift
frames 1
click DriftMode
frames 1
dump
click DriftMode
frames 1
dump
axis Vertical 1
wait 1.5
dump
wait 1.5
dump
axis Vertical 0
click DriftOn
click OpenLights
frames 1
click Lights
frames 2
)",
                 o);
    const std::string& out = run.out;
    SCOPED_TRACE(out);
    EXPECT_LT(TimeOf(out, "info Drift Mode Activated"), TimeOf(out, "info Simulation Mode Activated"));
    auto dumps = Blocks(out, " dump Scene_Morning");
    ASSERT_EQ(dumps.size(), 4u);
    // Finds the object's line in a dump, then takes the first quoted text on that line or below
    // it, so a label held by a child is found too. The offset 6 is the length of the opening
    // text=" mark: text="42 km/h" gives 42 km/h. With no match it returns "?".
    auto label = [](const std::vector<std::string>& dump, const std::string& object) -> std::string {
        for (size_t i = 0; i < dump.size(); ++i)
            if (dump[i].find(" " + object + " tag=") != std::string::npos || dump[i].rfind("  " + object, 0) == 0)
                for (size_t j = i; j < dump.size(); ++j)
                    if (auto p = dump[j].find("text=\""); p != std::string::npos)
                        return dump[j].substr(p + 6, dump[j].find('"', p + 6) - p - 6);
        return "?";
    };
    // The label names the opposite of the mode just entered: after the first click drift is on and
    // the button offers to turn it off.
    EXPECT_EQ(label(dumps[0], "DriftMode"), "offDrift");
    EXPECT_EQ(label(dumps[1], "DriftMode"), "onDrift");
    std::string early = label(dumps[2], "SpeedText"), later = label(dumps[3], "SpeedText");
    // Guards the subtraction below. The fallback "?" has length 1, and 1 minus 4 would wrap round
    // to a huge unsigned position.
    ASSERT_GT(early.size(), 4u);
    EXPECT_EQ(early.substr(early.size() - 4), "km/h");
    EXPECT_EQ(later.substr(later.size() - 4), "km/h");
    // The conversion reads the leading digits and stops at the space before the unit.
    EXPECT_GT(std::stoi(early), 5);
    EXPECT_GT(std::stoi(later), std::stoi(early));

    // "DriftOn" gave the player's car the drift set-up.
    SceneObject* car = run.engine.FindWithTag("Player");
    ASSERT_NE(car, nullptr);
    auto* front = car->transform().Find("WheelFL")->object().Get<WheelCollider>();
    auto* rear = car->transform().Find("WheelRR")->object().Get<WheelCollider>();
    // One front and one rear wheel are sampled. The rear's sideways stiffness is the lower, 0.8
    // against 1.5, so the tail slides before the nose.
    EXPECT_FLOAT_EQ(front->sidewaysFriction.extremumSlip, 0.35f);
    EXPECT_FLOAT_EQ(front->sidewaysFriction.stiffness, 1.5f);
    EXPECT_FLOAT_EQ(rear->sidewaysFriction.extremumSlip, 0.5f);
    EXPECT_FLOAT_EQ(rear->sidewaysFriction.stiffness, 0.8f);
    EXPECT_FLOAT_EQ(car->Get<Rigidbody>()->drag, 1.2f);
    EXPECT_FLOAT_EQ(car->Get<Rigidbody>()->angularDrag, 1.5f);
    // "Lights" switched the car's lamps on.
    auto lamps = car->GetAllInChildren<Light>();
    // Without this an empty list would let the loop below pass having checked nothing.
    ASSERT_FALSE(lamps.empty());
    for (Light* l : lamps) EXPECT_TRUE(l->enabled());
    EXPECT_EQ(out.find(" error "), std::string::npos);
}

TEST(CityChase, ALongChaseKeepsTheSceneBoundedAndFinite) {
    City city;
    city.engine.FindFirst<ChaseEnding>()->SetEnabled(false);  // a chase that never ends
    // The baseline is taken after loading but before the chase, so what is measured is only what
    // the chase adds.
    size_t before = city.engine.ObjectCount();
    city.Press(Key::P);
    size_t most = 0;
    for (int minute = 0; minute < 5; ++minute) {
        city.Run(60);
        // Sampled at the end of each minute, keeping the largest. Bullets that were never removed
        // would pile up over five minutes and break the allowance of 40.
        most = std::max(most, city.engine.ObjectCount());
    }
    EXPECT_LT(most, before + 40);  // live projectiles, the hangar point
    // A position that became infinite or not a number would carry on through later frames, so
    // checking once at the end is enough to catch one that lasts.
    for (const auto& o : city.engine.objects()) EXPECT_TRUE(IsFinite(o->transform().Position())) << o->name();
    EXPECT_EQ(city.Errors(), 0);
}

}  // namespace
}  // namespace carpark
