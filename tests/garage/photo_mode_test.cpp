// Photo mode and its orbit camera, and the menu camera that leaves garage scenes.
#include <gtest/gtest.h>

#include <cmath>

#include "garage/garage_photo_mode.h"
#include "garage/menu_camera.h"
#include "garage/rotate_camera.h"
#include "platform/math/scalar.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace carpark {
namespace {

constexpr float kDt = 0.02f;

// The camera's angle about the target, seen from above, in degrees (0 on -z, growing clockwise).
float Bearing(Vector3 camera, Vector3 target) {
    Vector3 d = camera - target;
    return Repeat(std::atan2(-d.x, -d.z) * kRad2Deg, 360.0f);
}

struct PhotoModeTest : ::testing::Test {
    Engine engine;
    SceneObject& car = engine.CreateObject("Car");
    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    GarageDragCamera* drag = nullptr;
    RotateCamera* orbit = nullptr;
    GaragePhotoMode* mode = nullptr;
    Button* button = nullptr;
    SceneObject* ui = nullptr;
    SceneObject* pad = nullptr;

    PhotoModeTest() {
        car.transform().SetPosition({0, 0, 0});
        cameraObject.transform().SetPosition({0, 0, -6});
        drag = &cameraObject.Add<GarageDragCamera>();
        drag->target = car;
        drag->minPitch = 0;  // the drag camera keeps the camera level with the car
        orbit = &cameraObject.Add<RotateCamera>();
        orbit->target = car;
    }

    void Build(bool withPad = true) {
        auto& camera = cameraObject.Add<Camera>();
        button = &engine.CreateObject("PhotoMode").Add<Button>();
        ui = &engine.CreateObject("GarageMenu");
        if (withPad) pad = &engine.CreateObject("TouchPad");
        mode = &engine.CreateObject("PhotoModeSwitch").Add<GaragePhotoMode>();
        mode->mainCamera = camera;
        mode->uiElements = {*ui, nullptr};
        mode->touchPad = pad;
        mode->photoModeButton = button;
        engine.Frame(kDt);
    }

    void ExpectNormalView() {
        EXPECT_FALSE(mode->isPhotoMode);
        EXPECT_TRUE(drag->enabled());
        EXPECT_FALSE(orbit->enabled());
        EXPECT_TRUE(ui->activeSelf());
        if (pad) {
            EXPECT_FALSE(pad->activeSelf());
        }
    }
    Vector3 CameraAt() const { return cameraObject.transform().Position(); }
};

TEST_F(PhotoModeTest, EachClickSwitchesViewAndCameras) {
    Build();
    ExpectNormalView();
    button->Click();
    EXPECT_TRUE(mode->isPhotoMode);
    EXPECT_FALSE(drag->enabled());
    EXPECT_TRUE(orbit->enabled());
    EXPECT_FALSE(ui->activeSelf());  // the empty entry is skipped
    EXPECT_TRUE(pad->activeSelf());
    button->Click();
    ExpectNormalView();
}

TEST_F(PhotoModeTest, WithoutATouchPadTheCamerasStillSwitch) {
    Build(false);
    button->Click();
    EXPECT_TRUE(orbit->enabled());
    EXPECT_FALSE(ui->activeSelf());
}

TEST_F(PhotoModeTest, MissingPartsAreReported) {
    engine.Destroy(*orbit);
    Build();
    EXPECT_TRUE(engine.log.Contains("Camera scripts are not assigned properly!"));
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);

    Engine e;
    auto& camera = e.CreateObject("Camera");
    camera.Add<GarageDragCamera>();
    camera.Add<RotateCamera>().target = camera;
    auto& m = e.CreateObject("Mode").Add<GaragePhotoMode>();
    m.mainCamera = camera.Add<Camera>();
    auto& touchPad = e.CreateObject("TouchPad");
    m.touchPad = touchPad;
    e.Frame(kDt);
    EXPECT_TRUE(e.log.Contains("Photo Mode Button not assigned!"));
    EXPECT_FALSE(touchPad.activeSelf());  // the normal view was set up first
}

TEST_F(PhotoModeTest, TheOrbitCirclesTheCarAtItsSpeedWhileTheAreaIsNotHeld) {
    Build();
    button->Click();
    engine.Frame(kDt);  // starts: measures the distance, then turns
    EXPECT_FLOAT_EQ(orbit->currentDistance, 6);
    const float start = Bearing(CameraAt(), {});
    engine.RunFrames(50, kDt);  // one more second
    EXPECT_NEAR(Repeat(Bearing(CameraAt(), {}) - start, 360.0f), 50, 1e-2f);
    EXPECT_NEAR(Distance(CameraAt(), {}), 6, 1e-4f);
    EXPECT_NEAR(Dot(cameraObject.transform().Forward(), Normalized(-CameraAt())), 1, 1e-5f);  // looks at the car
}

TEST_F(PhotoModeTest, AHeldAreaTurnsOnlyWithAMovingFinger) {
    Build();
    button->Click();
    engine.Frame(kDt);
    drag->isDragging = true;  // as the drag area sets it while a finger holds it
    const Vector3 still = CameraAt();
    engine.RunFrames(5, kDt);  // no touch: the camera stands
    EXPECT_LT(Distance(CameraAt(), still), 1e-4f);

    engine.input.PutTouch(0, TouchPhase::Began, {600, 300});
    engine.Frame(kDt);
    engine.Frame(kDt);  // stationary
    EXPECT_LT(Distance(CameraAt(), still), 1e-4f);
    EXPECT_TRUE(orbit->isDragging);

    // 10 pixels right: 10 × 50 × 0.02 = 10 degrees, the automatic orbit's sense.
    const float before = Bearing(CameraAt(), {});
    engine.input.PutTouch(0, TouchPhase::Moved, {610, 300});
    engine.Frame(kDt);
    EXPECT_NEAR(Repeat(Bearing(CameraAt(), {}) - before, 360.0f), 10, 1e-3f);
    EXPECT_NEAR(CameraAt().y, 0, 1e-4f);

    // 10 pixels up: a turn of -10 degrees about the camera's right axis lowers it.
    engine.input.PutTouch(0, TouchPhase::Moved, {610, 310});
    engine.Frame(kDt);
    EXPECT_NEAR(CameraAt().y, -6 * std::sin(10 * kDeg2Rad), 1e-3f);
    EXPECT_NEAR(Distance(CameraAt(), {}), 6, 1e-4f);

    engine.input.PutTouch(0, TouchPhase::Ended, {610, 310});
    engine.Frame(kDt);
    EXPECT_FALSE(orbit->isDragging);
}

TEST_F(PhotoModeTest, TwoFingersPanAndTheDistanceComesBack) {
    Build();
    button->Click();
    engine.Frame(kDt);
    drag->isDragging = true;
    engine.input.PutTouch(0, TouchPhase::Began, {400, 300});
    engine.input.PutTouch(1, TouchPhase::Began, {800, 300});
    engine.Frame(kDt);
    const float before = Bearing(CameraAt(), {});
    // Both fingers 20 pixels left: h = 20, the camera moves 2 units along its right (against the
    // automatic orbit's sense), then back to its distance on the new line of sight.
    engine.input.PutTouch(0, TouchPhase::Moved, {380, 300});
    engine.input.PutTouch(1, TouchPhase::Moved, {780, 300});
    engine.Frame(kDt);
    EXPECT_NEAR(Distance(CameraAt(), {}), 6, 1e-4f);
    EXPECT_NEAR(Repeat(before - Bearing(CameraAt(), {}), 360.0f), std::atan2(2.0f, 6.0f) * kRad2Deg, 1e-2f);
}

TEST_F(PhotoModeTest, AWallInBetweenHoldsTheCameraOnItsSurface) {
    auto& wall = engine.CreateObject("Wall");
    wall.layer = 8;
    wall.transform().SetPosition({0, 0, -4});
    wall.Add<BoxCollider>().SetSize({2, 4, 0.2f});  // its near face at z = -3.9, only behind the car
    orbit->obstacleMask = LayerBit(8);
    Build();
    button->Click();
    engine.Frame(kDt);
    EXPECT_NEAR(CameraAt().z, -3.9f, 2e-2f);
    // Two seconds on, the line of sight has passed the wall's edge.
    engine.RunFrames(100, kDt);
    EXPECT_NEAR(Distance(CameraAt(), {}), 6, 1e-3f);

    // A mask without the wall's layer, or a probe shorter than the way to it: no effect.
    orbit->obstacleMask = LayerBit(3);
    cameraObject.transform().SetPosition({0, 0, -6});
    engine.Frame(kDt);
    EXPECT_NEAR(Distance(CameraAt(), {}), 6, 1e-3f);
}

TEST_F(PhotoModeTest, ACameraOnTheTargetStaysThere) {
    cameraObject.transform().SetPosition({0, 0, 0});
    Build();
    button->Click();
    engine.RunFrames(3, kDt);
    EXPECT_EQ(CameraAt(), Vector3::Zero());
}

TEST_F(PhotoModeTest, WithoutATargetTheOrbitDisablesItself) {
    orbit->target = nullptr;
    orbit->SetEnabled(true);
    engine.Frame(kDt);
    EXPECT_TRUE(engine.log.Contains("Target not assigned to RotatingCamera!"));
    EXPECT_FALSE(orbit->enabled());
    // Enabled again with a target, it never starts a second time and stays idle.
    orbit->target = car;
    orbit->SetEnabled(true);
    const Vector3 at = CameraAt();
    engine.RunFrames(3, kDt);
    EXPECT_EQ(CameraAt(), at);
}

TEST(MenuCamera, LeavesOnlyScenesNamedGarage) {
    for (auto [scene, active] :
         {std::pair{"Garage", false}, {"MainMenu", true}, {"My Garage 2", false}, {"garage", true}}) {
        Engine engine;
        SceneObject* camera = nullptr;
        engine.scenes().Register(scene, [&](SceneBuilder& s) {
            camera = &s.Object("Menu Camera");
            camera->Add<MenuCamera>();
        });
        engine.LoadScene(scene);
        engine.Frame(kDt);
        ASSERT_TRUE(camera);
        EXPECT_EQ(camera->activeSelf(), active) << scene;
    }
}

}  // namespace
}  // namespace carpark
