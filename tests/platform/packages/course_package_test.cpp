/*
 * Checks the course package in two parts: choosing a course, and turning the garage camera with a
 * finger. CourseSelection stores the course number in the preferences and then loads the course
 * scene, which is ready a frame later. For the camera, a DragArea raises isDragging on the camera
 * it points to while a finger is down, and the enabled camera turns about its pivot by the
 * finger's movement while that flag is up.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/packages/course_selection.h"
#include "platform/packages/drag_area.h"
#include "platform/packages/garage_drag_camera.h"
#include "platform/store/settings_store.h"
#include "state/saved_keys.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

TEST(CourseSelectionTest, WritesTheCourseAndLoadsTheCourseSceneFromTheGarageOrTheSameSceneElsewhere) {
    EXPECT_STREQ(kCourseKey, kLevelID);  // the package and the game agree on the key
    Engine engine;
    int builds = 0;
    // Both scenes are built by this one function, and the count shows a reload that the scene's
    // name alone cannot.
    auto withSelection = [&](SceneBuilder& s) {
        ++builds;
        s.Object("Levels").Add<CourseSelection>().courseScene = "Course";
    };
    engine.scenes().Register("Garage", withSelection);
    engine.scenes().Register("Course", withSelection);
    engine.LoadScene("Garage");
    engine.Frame(kDt);

    engine.FindFirst<CourseSelection>()->SelectCourse(2);
    EXPECT_EQ(engine.prefs().GetInt(kLevelID), 2);  // before the course scene starts
    engine.Frame(kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Course");

    engine.FindFirst<CourseSelection>()->SelectCourse(1);
    EXPECT_EQ(engine.prefs().GetInt(kLevelID), 1);
    engine.Frame(kDt);
    EXPECT_EQ(engine.ActiveSceneName(), "Course");
    // One build for the garage, one for the course reached from it, and one more for the course
    // chosen inside the course scene.
    EXPECT_EQ(builds, 3);  // the course scene was loaded again
}

struct GarageDragCameraTest : ::testing::Test {
    Engine engine;
    GarageDragCamera* camera = nullptr;
    DragArea* area = nullptr;

    void SetUp() override {
        auto& cameraObject = engine.CreateObject("GarageCamera");
        cameraObject.transform().SetPosition({0, 0.8f, -6});
        camera = &cameraObject.Add<GarageDragCamera>();
        camera->minPitch = -10;
        area = &engine.CreateObject("DragArea").Add<DragArea>();
        area->dragCamera = camera;
        engine.Frame(kDt);
    }

    // The finger's position stays at (100,100); the drag is carried by delta alone.
    void Finger(TouchPhase phase, Vector2 delta = {}) {
        engine.input.SetTouches({Touch{0, phase, {100, 100}, delta}});
        engine.Frame(kDt);
    }
};

TEST_F(GarageDragCameraTest, TheDragFlagFollowsTheFingerOnTheArea) {
    EXPECT_FALSE(camera->isDragging);
    Finger(TouchPhase::Began);
    EXPECT_TRUE(camera->isDragging);
    Finger(TouchPhase::Stationary);
    EXPECT_TRUE(camera->isDragging);
    Finger(TouchPhase::Ended);
    EXPECT_FALSE(camera->isDragging);
    engine.input.SetTouches({});
    engine.Frame(kDt);
    EXPECT_FALSE(camera->isDragging);
}

TEST_F(GarageDragCameraTest, AHeldDragTurnsTheCameraRoundItsTargetUntilDisabled) {
    Vector3 start = camera->transform().Position();
    Finger(TouchPhase::Began);
    Finger(TouchPhase::Moved, {100, 0});
    Vector3 turned = camera->transform().Position();
    EXPECT_GT(Distance(turned, start), 1.0f);
    // The camera starts 6 m from its pivot and must keep that distance, so it orbits and does not
    // slide.
    EXPECT_NEAR(Distance(turned, camera->pivot), 6, 1e-3f);

    camera->SetEnabled(false);
    Finger(TouchPhase::Moved, {100, 0});
    EXPECT_EQ(camera->transform().Position(), turned);
    EXPECT_TRUE(camera->isDragging);  // the area still reports the finger

    // Without the area's flag a moving finger does nothing.
    camera->SetEnabled(true);
    // With the link cut the area can no longer raise the flag, so it is lowered by hand here and
    // must stay down through the next movement.
    area->dragCamera = nullptr;
    camera->isDragging = false;
    Finger(TouchPhase::Moved, {100, 0});
    EXPECT_LT(Distance(camera->transform().Position(), turned), 1e-3f);
}

}  // namespace
}  // namespace carpark
