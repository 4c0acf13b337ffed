// Guidance: the route line over the navigation mesh, the follower that hovers by the car, and the
// panel that opens in a trigger zone.
#include <gtest/gtest.h>

#include <string>

#include "parking/dynamic_arrow.h"
#include "parking/tag_follower_spawner.h"
#include "parking/touch_collider_to_open_panel.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_walkable.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "tests/support/near.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

struct GuidanceTest : ::testing::Test {
    Engine engine;

    SceneObject& Ground() {
        auto& g = engine.CreateObject("Ground");
        g.Add<PlaneCollider>();
        g.Add<NavWalkable>().planeSize = {30, 30};
        return g;
    }
    SceneObject& Wall(Vector3 at, Vector3 size) {
        auto& o = engine.CreateObject("Wall");
        o.transform().SetPosition(at);
        auto& box = o.Add<BoxCollider>();
        box.SetSize(size);
        box.SetCenter({0, size.y / 2, 0});
        return o;
    }
    SceneObject& Car(Vector3 at, bool colliderOnChild = false) {
        auto& car = engine.CreateObject("Car");
        car.SetTag("Player");
        car.transform().SetPosition(at);
        auto& body = car.Add<Rigidbody>();
        body.SetKinematic(true);
        auto& holder = colliderOnChild ? engine.CreateObject("Bumper", &car) : car;
        holder.Add<BoxCollider>().SetSize({1.8f, 1, 4});
        return car;
    }
};

struct ArrowTest : GuidanceTest {
    SceneObject* target = nullptr;
    SceneObject* arrow = nullptr;
    LineRenderer* line = nullptr;

    void Build(bool withTarget = true, bool withLine = true) {
        Ground();
        Wall({0, 0, 0}, {16, 2, 1});
        Wall({-11, 0, 8}, {6, 2, 6});  // a block whose middle is well off the mesh
        if (withTarget) target = &engine.CreateObject("Spot").Tagged("Target").At({0, 0, 8});
        if (withLine) line = &engine.CreateObject("LineRender").Add<LineRenderer>();
        arrow = &engine.CreateObject("Arrow").At({0, 0, -8});
        arrow->Add<NavMeshAgent>();
        arrow->Add<DynamicArrow>();
        engine.Frame(kDt);
    }
};

TEST_F(ArrowTest, DrawsTheRouteRoundWhatBlocksEveryFrame) {
    Build();
    ASSERT_GE(line->positionCount(), 3);
    EXPECT_TRUE(Near(line->positions.front(), {0, 0, -8}, 0.3f));
    EXPECT_TRUE(Near(line->positions.back(), {0, 0, 8}, 0.3f));
    for (Vector3 corner : line->positions)
        EXPECT_FALSE(std::fabs(corner.x) < 8 && std::fabs(corner.z) < 0.5f) << corner.x << "," << corner.z;
    // The arrow moves: the route follows at once.
    arrow->transform().SetPosition({9.5f, 0, -8});
    engine.Frame(kDt);
    EXPECT_TRUE(Near(line->positions.front(), {9.5f, 0, -8}, 0.3f));
    EXPECT_GE(line->positionCount(), 3);
    EXPECT_EQ(engine.log.Lines().size(), 0u);
}

// The route is searched again once the arrow is more than half a metre from where it was last
// searched from, or the destination moved; in between the line is the last route, never further
// from a fresh search than that.
TEST_F(ArrowTest, SearchesAgainAfterHalfAMetreOrANewDestination) {
    Build();
    auto fresh = [&] {
        NavMeshPath path;
        EXPECT_TRUE(arrow->Get<NavMeshAgent>()->CalculatePath(target->transform().Position(), path));
        return path.corners;
    };
    // The destination sits on a course that may itself be moved.
    auto& course = engine.CreateObject("Course");
    target->transform().SetParent(&course.transform());
    struct Step {
        Vector3 arrowAt, targetAt;
        bool searched;
        bool byItsCourse = false;
    };
    const Step steps[] = {
        {{0.3f, 0, -8}, {0, 0, 8}, false},                                          // 0.3 m from the last search
        {{0.49f, 0, -8}, {0, 0, 8}, false},                                         // still within half a metre
        {{0.6f, 0, -8}, {0, 0, 8}, true},                                           // beyond it
        {{0.7f, 0, -8}, {0, 0, 8}, false},       {{0.7f, 0, -8}, {1, 0, 8}, true},  // the destination moved
        {{0.7f, 0, -8}, {1, 0, 7}, true, true},                                     // its course moved
        {{0.7f, 0, -8}, {1, 0, 7}, false, true},
    };
    for (const Step& s : steps) {
        auto last = line->positions;
        arrow->transform().SetPosition(s.arrowAt);
        if (s.byItsCourse)
            course.transform().SetPosition(course.transform().Position() + s.targetAt - target->transform().Position());
        else
            target->transform().SetPosition(s.targetAt);
        engine.Frame(kDt);
        auto now = fresh();
        if (s.searched) {
            EXPECT_EQ(line->positions, now) << s.arrowAt.x;
        } else {
            EXPECT_EQ(line->positions, last) << s.arrowAt.x;
            ASSERT_EQ(line->positions.size(), now.size());
            for (size_t i = 0; i < now.size(); ++i) EXPECT_LE(Distance(line->positions[i], now[i]), 0.5f);
        }
    }
}

TEST_F(ArrowTest, AGoalOffTheMeshKeepsTheLastRoute) {
    Build();
    auto last = line->positions;
    for (Vector3 off : {Vector3{0, 0, 100}, Vector3{0, 40, 8}, Vector3{-11, 0, 8}}) {  // away, above, in the block
        target->transform().SetPosition(off);
        engine.Frame(kDt);
        EXPECT_EQ(line->positions, last) << off.x << "," << off.y << "," << off.z;
    }
}

TEST_F(ArrowTest, MissingDestinationIsSaidOnceAndNothingIsDrawn) {
    Build(false, true);
    EXPECT_EQ(engine.log.Count(LogLevel::Error, "Destination object with tag 'Target' not found."), 1);
    // A destination made later is not found.
    engine.CreateObject("Late").Tagged("Target").At({0, 0, 8});
    engine.RunFrames(3, kDt);
    EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(ArrowTest, MissingLineIsSaid) {
    Build(true, false);
    EXPECT_EQ(engine.log.Count(LogLevel::Error, "LineRenderer object with name 'LineRender' not found."), 1);
    engine.RunFrames(3, kDt);
    EXPECT_EQ(engine.log.Lines().size(), 1u);
}

struct FollowerTest : GuidanceTest {
    TemplateRef marker = MakeTemplate("Marker", [](SceneObject&, SceneBuilder&) {});
    TagFollowerSpawner* spawner = nullptr;

    void Start() {
        spawner = &engine.CreateObject("Spawner").Add<TagFollowerSpawner>();
        spawner->followerTemplate = marker;
    }
};

TEST_F(FollowerTest, AppearsAfterThreeAndAHalfSecondsAndKeepsItsWorldOffset) {
    Start();
    engine.RunFrames(60, kDt);  // the car comes a second after the start
    SceneObject& car = Car({2, 0, 3});
    car.transform().SetEulerAngles({0, 180, 0});  // facing −z: the follower ends up in front
    // The spawner started in the first frame: 3.5 s after it is frame 211.
    engine.RunFrames(150, kDt);
    EXPECT_EQ(spawner->follower(), nullptr);
    engine.Frame(kDt);
    SceneObject* follower = spawner->follower();
    ASSERT_NE(follower, nullptr);
    EXPECT_TRUE(Near(follower->transform().Position(), {2, 5, -2}));
    EXPECT_TRUE(SameTurn(follower->transform().Rotation(), Quaternion::Identity()));
    // Drives away: followed at a rate of 5 per second, to the same world offset.
    car.transform().SetPosition({12, 0, 3});
    engine.Frame(kDt);
    EXPECT_NEAR(follower->transform().Position().x, 2 + 10 * (5 * kDt), 1e-4f);
    engine.RunFrames(300, kDt);
    EXPECT_TRUE(Near(follower->transform().Position(), {12, 5, -2}, 1e-3f));
    // The car gone: the follower stays put.
    engine.Destroy(car);
    engine.RunFrames(10, kDt);
    EXPECT_TRUE(Near(follower->transform().Position(), {12, 5, -2}, 1e-3f));
}

TEST_F(FollowerTest, NoTargetAtThatMomentMeansNoFollowerEver) {
    Start();
    engine.RunFrames(220, kDt);
    Car({0, 0, 0});
    engine.RunFrames(300, kDt);
    EXPECT_EQ(spawner->follower(), nullptr);
    EXPECT_EQ(engine.log.Lines().size(), 0u);
}

TEST_F(GuidanceTest, PanelShowsWhileThePlayersOwnColliderIsInTheZone) {
    auto& panel = engine.CreateObject("ParkHerePanel");
    auto& zone = engine.CreateObject("Zone").At({0, 0, 20});
    auto& volume = zone.Add<BoxCollider>();
    volume.SetTrigger(true);
    volume.SetSize({4, 2, 6});
    zone.Add<TouchColliderToOpenPanel>().panel = panel;
    SceneObject& car = Car({0, 0.5f, 0});
    SceneObject& other = Car({10, 0.5f, 0}, true);  // its collider sits on an untagged child
    engine.Frame(kDt);
    EXPECT_FALSE(panel.activeSelf());  // hidden when started

    car.transform().SetPosition({0, 0.5f, 20});
    engine.RunFrames(3, kDt);
    EXPECT_TRUE(panel.activeSelf());
    car.transform().SetPosition({0, 0.5f, 0});
    engine.RunFrames(3, kDt);
    EXPECT_FALSE(panel.activeSelf());

    other.transform().SetPosition({0, 0.5f, 20});
    engine.RunFrames(3, kDt);
    EXPECT_FALSE(panel.activeSelf());
    // Entries are not counted: the first to leave hides the panel.
    SceneObject& second = Car({-10, 0.5f, 0});
    car.transform().SetPosition({0, 0.5f, 20});
    second.transform().SetPosition({0.5f, 0.5f, 20});
    engine.RunFrames(3, kDt);
    EXPECT_TRUE(panel.activeSelf());
    car.transform().SetPosition({0, 0.5f, 0});
    engine.RunFrames(3, kDt);
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace carpark
