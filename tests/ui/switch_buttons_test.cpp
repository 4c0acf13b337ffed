/*
 * Tests a pair of buttons that switch parts of a scene off and on again. One disables behaviours
 * by type name, objects by reference and objects by tag, and spawns template copies at tagged
 * points; the other enables the same kinds of things and destroys objects by tag. They work on a
 * shared street scene in the engine, so a test can run one button and then check what the other
 * finds. Their lookups differ: the first skips behaviours on inactive objects, while the second
 * reaches them.
 */
#include <gtest/gtest.h>

#include "ui/button_click_handler.h"
#include "ui/button_enable_and_distroy.h"

namespace carpark {
namespace {

constexpr float kDt = 0.125f;

// Empty types that exist for their names, which the buttons match as text.
struct ParkedCar : Behaviour {};
struct Walker : Behaviour {};

// A street with two parked cars (one on an inactive object), a walker, traffic objects and cone
// points.
struct StreetTest : ::testing::Test {
    Engine engine;
    ParkedCar& parked = engine.CreateObject("Parked").Add<ParkedCar>();
    SceneObject& depot = engine.CreateObject("Depot").Inactive();
    // The behaviour itself starts enabled; only its object is inactive, which separates the two
    // lookups.
    ParkedCar& stored = depot.Add<ParkedCar>();
    Walker& walker = engine.CreateObject("Walker").Add<Walker>();
    SceneObject& bus = engine.CreateObject("Bus").Tagged("Traffic");
    SceneObject& van = engine.CreateObject("Van").Tagged("Traffic");
    SceneObject& sign = engine.CreateObject("Sign");
    ButtonClickHandler& off = engine.CreateObject("TrafficOff").Add<ButtonClickHandler>();
    ButtonEnableAndDistroy& on = engine.CreateObject("TrafficOn").Add<ButtonEnableAndDistroy>();
    // Tagging the root of each copy is what lets Cones() find the spawned objects later.
    TemplateRef cone = MakeTemplate("Cone", [](SceneObject& root, SceneBuilder&) { root.SetTag("Cone"); });

    // The points stand at x = 0 to 3 and turn by a further 90 degrees each, so no two share a pose
    // and a copy placed at the wrong point is caught.
    StreetTest() {
        for (int i = 0; i < 4; ++i)
            engine.CreateObject("ConePoint" + std::to_string(i))
                .Tagged("ConePoint")
                .At({float(i), 0, 2}, {0, 90.0f * float(i), 0});
        engine.Frame(kDt);
    }
    std::vector<SceneObject*> Cones() { return engine.FindAllWithTag("Cone"); }
};

TEST_F(StreetTest, OffSwitchesBehavioursOnActiveObjectsObjectsAndTaggedObjects) {
    // The names are compared without a namespace, and one that matches nothing is passed over
    // without a warning.
    off.scriptNamesToDisable = {"ParkedCar", "carpark::Walker", "Nothing"};
    off.objectsToDisable = {nullptr, sign};
    off.tagsToDisable = {"Traffic", "Nobody"};
    off.OnButtonClick();
    EXPECT_FALSE(parked.enabled());
    EXPECT_TRUE(stored.enabled());  // on an inactive object: not found
    EXPECT_TRUE(walker.enabled());  // a namespace prefix matches nothing
    EXPECT_FALSE(sign.activeSelf());
    EXPECT_FALSE(bus.activeSelf());
    EXPECT_FALSE(van.activeSelf());
    EXPECT_TRUE(engine.log.Lines().empty());
}

TEST_F(StreetTest, OnFindsInactiveBehavioursAndTaggedObjectsAgain) {
    off.tagsToDisable = {"Traffic"};
    off.OnButtonClick();
    on.scriptNamesToEnable = {"ParkedCar"};
    on.tagsToEnable = {"Traffic"};
    on.objectsToEnable = {nullptr, sign};
    // Both cars are disabled by hand, so finding them enabled afterwards can only come from the
    // button.
    stored.SetEnabled(false);
    parked.SetEnabled(false);
    on.OnButtonClick();
    EXPECT_TRUE(parked.enabled());
    EXPECT_TRUE(stored.enabled());
    EXPECT_FALSE(depot.activeSelf());  // its object stays inactive
    EXPECT_TRUE(bus.activeSelf());
    EXPECT_TRUE(van.activeSelf());
}

TEST_F(StreetTest, SpawnsOneCopyPerPointAtItsPoseAndClearsThemAtTheEndOfTheFrame) {
    // Templates and point tags pair up by index: the first pair meets four points, the second
    // meets none, and the third template has no partner. That makes four cones in all.
    off.templatesToSpawn = {cone, cone, cone};  // the third has no tag: never spawned
    off.spawnPointTags = {"ConePoint", "NoPoint"};
    off.OnButtonClick();
    auto cones = Cones();
    ASSERT_EQ(cones.size(), 4u);
    // Comparing by index relies on both lookups listing objects in the same order, the cones
    // having been spawned point by point.
    auto points = engine.FindAllWithTag("ConePoint");
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(cones[i]->transform().Position(), points[i]->transform().Position());
        EXPECT_EQ(cones[i]->transform().Rotation(), points[i]->transform().Rotation());
        EXPECT_EQ(cones[i]->parent(), nullptr);
    }
    EXPECT_TRUE(engine.log.Lines().empty());

    on.destroyTags = {"Cone"};
    on.OnButtonClick();
    EXPECT_TRUE(Cones().empty());  // lookups skip them at once...
    EXPECT_TRUE(cones[0]->destroying());
    // The count still includes the four marked cones, which is why it falls by exactly four after
    // the frame.
    size_t objects = engine.ObjectCount();
    engine.Frame(kDt);
    EXPECT_EQ(engine.ObjectCount(), objects - 4);  // ...and the frame's end removes them
}

TEST_F(StreetTest, AMissingTemplateWarnsOncePerPointAndTheOtherPairsStillSpawn) {
    engine.CreateObject("BarrierPoint").Tagged("BarrierPoint");
    // The null template meets the four ConePoints and gives four warnings; the cone meets the one
    // BarrierPoint and gives the single copy.
    off.templatesToSpawn = {nullptr, cone};
    off.spawnPointTags = {"ConePoint", "BarrierPoint"};
    off.OnButtonClick();
    EXPECT_EQ(engine.log.Lines().size(), 4u);
    for (const LogLine& line : engine.log.Lines()) EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_EQ(Cones().size(), 1u);
}

TEST_F(StreetTest, DestroyingTouchesOnlyActiveTaggedObjects) {
    off.tagsToDisable = {"Traffic"};
    off.OnButtonClick();
    // Both vehicles were switched off, and only the bus is brought back, so the two differ in
    // nothing but being active when the destroy runs.
    bus.SetActive(true);
    on.destroyTags = {"Traffic"};
    on.OnButtonClick();
    EXPECT_TRUE(bus.destroying());
    EXPECT_FALSE(van.destroying());
}

}  // namespace
}  // namespace carpark
