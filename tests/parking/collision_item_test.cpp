/*
 * Puts obstacles, a car body and a course manager through real physics steps and checks what a
 * contact does to the hit count, the label, the alarm and the saved totals. Start builds and loads
 * the scene, so the fixture's flags and any starting totals must be set before it, while the
 * manager exists only after it. Bump then takes 0.3 seconds of game time, which the tests add to
 * their own waits and set against an obstacle's three-second hold-off. The fourth hit fails the
 * course and destroys the manager, so after it the tests read the label, panel and saved totals.
 */
#include "parking/collision_item.h"

#include <gtest/gtest.h>

#include "parking/label_flash.h"

#include <limits>

#include "platform/core/engine.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/packages/course_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text_label.h"
#include "tests/platform/packages/test_cars.h"
#include "state/saved_keys.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// A course with its manager, two cones far apart and a car body, all through real physics.
struct CollisionItemTest : ::testing::Test {
    Engine engine;
    // Read while Start builds the scene. When false, manager and alarm stay null.
    bool withManager = true;
    bool twinCone = false;  // a third cone right beside Cone1
    SceneObject *car = nullptr, *cone1 = nullptr, *cone2 = nullptr, *cone3 = nullptr;
    SceneObject *panel = nullptr, *controls = nullptr;
    CourseManager* manager = nullptr;
    AudioSource* alarm = nullptr;
    TextLabel* label = nullptr;

    static constexpr Vector3 kHome{-20, 0, 0};

    SceneObject& Cone(SceneBuilder& s, const char* name, Vector3 at) {
        auto& o = s.Object(name).At(at);
        auto& box = o.Add<BoxCollider>();
        box.SetSize({0.4f, 0.7f, 0.4f});
        // Half the height, so the box stands on the object's origin: it runs from y = 0 to 0.7.
        box.SetCenter({0, 0.35f, 0});
        o.Add<CollisionItem>();
        return o;
    }

    SceneObject& Body(SceneBuilder& s, const char* name, const char* tag, Vector3 at) {
        auto& o = s.Object(name).Tagged(tag).At(at);
        o.Add<Rigidbody>().SetMass(1200);
        auto& box = o.Add<BoxCollider>();
        box.SetSize({1.8f, 0.9f, 4.2f});
        box.SetCenter({0, 0.45f, 0});
        return o;
    }

    void Start() {
        engine.scenes().Register("Course", [this](SceneBuilder& s) {
            s.Object("Ground").Add<PlaneCollider>();
            auto& canvas = s.Object("Canvas");
            label = &s.Object("Count", canvas).Add<TextLabel>();
            label->object().Add<LabelFlash>();
            panel = &s.Object("FailPanel", canvas).Inactive();
            controls = &s.Object("Controls", canvas);
            if (withManager) {
                auto& m = s.Object("Manager").Tagged("Manager");
                alarm = &m.Add<AudioSource>();
                alarm->clip = MakeAudioClip("alarm", 1);
                // Kept quiet at load so that playCount counts hits alone.
                alarm->playOnAwake = false;
                manager = &m.Add<CourseManager>();
                manager->alarmSound = alarm;
                manager->collisionCountLabel = label;
                manager->failurePanel = panel;
                manager->controls = controls;
            }
            cone1 = &Cone(s, "Cone1", {0, 0, 0});
            cone2 = &Cone(s, "Cone2", {10, 0, 0});
            // The car reaches 2.1 units each way along z, so a car placed on Cone1 also covers
            // this cone, which spans z = 1.3 to 1.7.
            if (twinCone) cone3 = &Cone(s, "Cone3", {0, 0, 1.5f});
            car = &Body(s, "Car", "Player", kHome);
        });
        engine.LoadScene("Course");
        engine.RunSeconds(0.5, kDt);  // started, and the car at rest on the ground
    }

    // Puts a body at rest at a place, the way the play scripts do.
    void Place(SceneObject& body, Vector3 at) {
        body.transform().SetPosition(at);
        // The velocities are cleared with the move, so a body brings no speed from its last place.
        body.Get<Rigidbody>()->SetVelocity({});
        body.Get<Rigidbody>()->SetAngularVelocity({});
    }
    // Puts the car on an obstacle for a moment, then takes it home again.
    void Bump(SceneObject& obstacle, SceneObject* body = nullptr) {
        SceneObject& b = body ? *body : *car;
        Place(b, obstacle.transform().Position());
        engine.RunSeconds(0.2, kDt);
        Place(b, kHome);
        engine.RunSeconds(0.1, kDt);
    }
    int Prefs(const char* key) { return engine.prefs().GetInt(key, 0); }
    CollisionItem& Item(SceneObject& o) { return *o.Get<CollisionItem>(); }
};

TEST_F(CollisionItemTest, ThreeContactsAreToleratedAndTheFourthFailsTheCourse) {
    // Totals other than 0 show that hits add to what was stored: four hits give 14, one failure
    // gives 6.
    engine.prefs().SetInt(kTotalCollisions, 10);
    engine.prefs().SetInt(kTotalFailed, 5);
    Start();
    EXPECT_EQ(manager->collisionCount, 0);
    for (int i = 1; i <= 3; ++i) {
        Bump(*cone1);
        EXPECT_EQ(manager->collisionCount, i);
        EXPECT_EQ(label->text, "Hits " + std::to_string(i) + "/4");
        EXPECT_EQ(Prefs(kTotalCollisions), 10 + i);
        EXPECT_EQ(alarm->playCount(), i);
        EXPECT_FALSE(panel->activeSelf());
        // With the 0.3 s of the bump, 3.3 s pass, so the hold-off has run out before the next one.
        engine.RunSeconds(3.0, kDt);
    }
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_FALSE(car->Get<Rigidbody>()->isKinematic());
    EXPECT_EQ(Prefs(kTotalFailed), 5);

    Bump(*cone1);
    EXPECT_EQ(label->text, "Hits 4/4");
    EXPECT_EQ(Prefs(kTotalCollisions), 14);
    EXPECT_EQ(Prefs(kTotalFailed), 6);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_TRUE(car->Get<Rigidbody>()->isKinematic());
    EXPECT_EQ(engine.FindFirst<CourseManager>(true), nullptr);  // destroyed; panel and controls stay as set
}

TEST_F(CollisionItemTest, ACarDrivenIntoAnObstacleCountsOnceWhileItPushesAgainstIt) {
    Start();
    auto& cars = engine.System<CarPackage>();
    // A car from the package, driven by the input axis, makes the contact at speed, where Bump
    // just sets a body down on the obstacle.
    CarController* driven = cars.Spawn(*test_cars::MakeTestCar("Driven"), {0, 0.1f, -8}, Quaternion::Identity(), true,
                                       true, true);
    ASSERT_NE(driven, nullptr);
    engine.input.SetAxis("Vertical", 1);
    engine.RunSeconds(2.9, kDt);  // reaches the cone and keeps pushing, within one hold-off
    EXPECT_EQ(manager->collisionCount, 1);
    EXPECT_EQ(Prefs(kTotalCollisions), 1);
    EXPECT_LT(driven->transform().Position().z, -2.0f);  // the cone stopped it
}

TEST_F(CollisionItemTest, EachObstacleHoldsOffOnlyItselfForThreeSeconds) {
    Start();
    Bump(*cone1);
    EXPECT_TRUE(Item(*cone1).holdingOff());
    engine.RunSeconds(0.7, kDt);  // a second after the first contact
    Bump(*cone1);
    EXPECT_EQ(manager->collisionCount, 1);
    Bump(*cone2);  // another obstacle within the same 3 seconds counts
    EXPECT_EQ(manager->collisionCount, 2);
    EXPECT_EQ(Prefs(kTotalCollisions), 2);
    // After this wait 3.6 s have passed since Cone1's first contact and 2.6 s since its second. It
    // is armed only because the ignored contact did not start the hold-off again.
    engine.RunSeconds(2.0, kDt);  // 3 s after Cone1's contact it is armed again
    EXPECT_FALSE(Item(*cone1).holdingOff());
    Bump(*cone1);
    EXPECT_EQ(manager->collisionCount, 3);
}

TEST_F(CollisionItemTest, EachCountedHitFlashesTheCountForHalfASecondAndAHitDuringAFlashStartsItAgain) {
    Start();
    const Color rest = label->color;
    const Color flash = label->object().Get<LabelFlash>()->flashColor;
    // Placed rather than bumped: Bump runs 0.3 s and would step past the frame of the hit.
    Place(*car, cone1->transform().Position());
    while (manager->collisionCount == 0) engine.Frame(kDt);
    double hit = engine.time.time;
    EXPECT_EQ(label->color, flash);
    // Stops half a frame short of 0.5 s, so rounding in the summed time cannot ask for the flash
    // colour one frame too long.
    while (engine.time.time - hit < 0.5 - kDt / 2) {
        EXPECT_EQ(label->color, flash);
        engine.Frame(kDt);
    }
    EXPECT_EQ(label->color, rest);

    Place(*car, kHome);
    engine.RunSeconds(3.0, kDt);
    Bump(*cone1);  // 0.3 s into its flash...
    Bump(*cone2);  // ... the next hit holds the colour half a second more
    EXPECT_EQ(manager->collisionCount, 3);
    // Cone1's hit is about 0.6 s old, past its own half second, so the colour holds only because
    // Cone2's hit, 0.3 s old, started the flash again.
    EXPECT_EQ(label->color, flash);
    engine.RunSeconds(0.3, kDt);
    EXPECT_EQ(label->color, rest);
}

TEST_F(CollisionItemTest, HoldOffDoesNotRunDownWhilePaused) {
    Start();
    Bump(*cone1);
    engine.time.timeScale = 0;
    // Longer than the hold-off, so a timer that ignored timeScale would have run out.
    engine.RunSeconds(5.0, kDt);
    EXPECT_TRUE(Item(*cone1).holdingOff());
    engine.time.timeScale = 1;
    engine.RunSeconds(3.0, kDt);
    EXPECT_FALSE(Item(*cone1).holdingOff());
}

TEST_F(CollisionItemTest, AnythingNotTaggedPlayerChangesNothing) {
    Start();
    SceneObject& crate = engine.CreateObject("Crate");
    crate.transform().SetPosition(kHome + Vector3{0, 0, 10});
    crate.Add<Rigidbody>().SetMass(50);
    crate.Add<BoxCollider>().SetCenter({0, 0.5f, 0});
    engine.RunSeconds(0.2, kDt);
    Bump(*cone1, &crate);
    EXPECT_EQ(manager->collisionCount, 0);
    EXPECT_EQ(alarm->playCount(), 0);
    // A 0 would not tell a skipped save from a saved zero, so the key itself must be absent.
    EXPECT_FALSE(engine.prefs().HasKey(kTotalCollisions));
    EXPECT_FALSE(Item(*cone1).holdingOff());
    Bump(*cone1);  // still armed for the player
    EXPECT_EQ(manager->collisionCount, 1);
}

TEST_F(CollisionItemTest, TriggerModeCountsOverlapsOnceAndIgnoresSolidContacts) {
    Start();
    CollisionItem& item = Item(*cone1);
    item.ToggleMode();
    EXPECT_TRUE(item.useTrigger);
    EXPECT_TRUE(cone1->Get<Collider>()->isTrigger());
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Collision mode set to: Trigger"), 1);

    Place(*car, cone1->transform().Position());
    engine.RunSeconds(1.0, kDt);  // inside the volume for many steps
    EXPECT_EQ(manager->collisionCount, 1);
    Place(*car, kHome);
    // Lets the hold-off run out, so that the next bump can be refused for its mode alone.
    engine.RunSeconds(3.0, kDt);

    // A solid contact while in trigger mode (the collider made solid behind its back) is ignored.
    cone1->Get<Collider>()->SetTrigger(false);
    Bump(*cone1);
    EXPECT_EQ(manager->collisionCount, 1);

    // The collider is already solid, and stays so: the toggle sets it from the mode instead of
    // flipping it.
    item.ToggleMode();
    EXPECT_FALSE(cone1->Get<Collider>()->isTrigger());
    EXPECT_EQ(engine.log.Count(LogLevel::Info, "Collision mode set to: Physics"), 1);
    // Counts at once, as the ignored solid contact started no hold-off.
    Bump(*cone1);
    EXPECT_EQ(manager->collisionCount, 2);
}

TEST_F(CollisionItemTest, PhysicsModeIgnoresTriggerOverlaps) {
    Start();
    // A car whose collider is a sensor: it only overlaps the solid cone.
    Rigidbody& body = *car->Get<Rigidbody>();
    // A sensor is not held up by the ground, so with gravity it would fall away from the cone.
    body.useGravity = false;
    car->Get<Collider>()->SetTrigger(true);
    Place(*car, cone1->transform().Position() + Vector3{0, 0.1f, 0});
    engine.RunSeconds(0.5, kDt);
    EXPECT_EQ(manager->collisionCount, 0);
    EXPECT_FALSE(Item(*cone1).holdingOff());
}

TEST_F(CollisionItemTest, WithoutAManagerTheObstaclesStayOutOfPlay) {
    withManager = false;
    Start();
    EXPECT_EQ(engine.log.Count(LogLevel::Warning, "CollisionItem on 'Cone1': no object tagged 'Manager' in the scene."),
              1);
    Item(*cone1).ToggleMode();  // the toggle still flips and logs
    EXPECT_TRUE(Item(*cone1).useTrigger);
    EXPECT_FALSE(cone1->Get<Collider>()->isTrigger());  // no collider was taken
    // Cone2 is still in physics mode, so this contact is dropped for want of a manager and not for
    // its mode.
    Bump(*cone2);
    EXPECT_FALSE(engine.prefs().HasKey(kTotalCollisions));
}

TEST_F(CollisionItemTest, ContactsAfterTheFailureAreIgnored) {
    Start();
    // Sets three hits directly, so one bump fails the course. The saved total is not touched by
    // this, which is why it ends at 1 and not 4.
    manager->collisionCount = 3;
    Bump(*cone1);
    ASSERT_TRUE(panel->activeSelf());
    // The failed car is kinematic now; a second player body touches the other cone.
    SceneObject& other = engine.CreateObject("Car2").Tagged("Player");
    other.transform().SetPosition(kHome + Vector3{0, 0, 10});
    other.Add<Rigidbody>().SetMass(1000);
    other.Add<BoxCollider>().SetCenter({0, 0.5f, 0});
    engine.RunSeconds(0.2, kDt);
    Bump(*cone2, &other);
    EXPECT_EQ(Prefs(kTotalCollisions), 1);
    EXPECT_EQ(Prefs(kTotalFailed), 1);
    EXPECT_FALSE(Item(*cone2).holdingOff());
}

TEST_F(CollisionItemTest, TwoObstaclesTouchedInTheStepOfTheFailureFailItOnce) {
    twinCone = true;
    Start();
    manager->collisionCount = 3;
    Bump(*cone1);  // the car covers Cone1 and Cone3 at once
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(label->text, "Hits 4/4");
    // Cone3's contact comes in the same step but adds nothing: the total grows by one, not two.
    EXPECT_EQ(Prefs(kTotalCollisions), 1);
    EXPECT_EQ(Prefs(kTotalFailed), 1);
}

TEST_F(CollisionItemTest, LifetimeCountersStopAtTheTopOfTheirRange) {
    // One more would overflow a signed int, so a hit and a failure at the top must leave both
    // totals as they are.
    engine.prefs().SetInt(kTotalCollisions, std::numeric_limits<int>::max());
    engine.prefs().SetInt(kTotalFailed, std::numeric_limits<int>::max());
    Start();
    manager->collisionCount = 3;
    Bump(*cone1);
    EXPECT_EQ(Prefs(kTotalCollisions), std::numeric_limits<int>::max());
    EXPECT_EQ(Prefs(kTotalFailed), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace carpark
