// The free camera: joystick look with its pitch limits, axis movement stopped short of walls, and
// the lock-on turn.
#include <gtest/gtest.h>

#include <cmath>

#include "cameras/free_camera_controller.h"
#include "platform/core/engine.h"
#include "platform/packages/joystick.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

constexpr int kWallLayer = 9;

struct FreeCameraTest : ::testing::Test {
    Engine engine;
    Joystick* stick = &engine.CreateObject("LookJoystick").Add<Joystick>();
    SceneObject& camera = engine.CreateObject("FreeCamera");
    FreeCameraController* free = &camera.Add<FreeCameraController>();

    FreeCameraTest() {
        free->joystick = stick;
        free->collisionLayers = LayerBit(kWallLayer);
    }
    // A wall across the z axis whose near face is at z = nearZ.
    void Wall(float nearZ, int layer = kWallLayer) {
        auto& wall = engine.CreateObject("Wall");
        wall.layer = layer;
        wall.transform().SetPosition({0, 0, nearZ + 0.5f});
        wall.Add<BoxCollider>().SetSize({20, 20, 1});
    }
    Vector3 At() const { return camera.transform().Position(); }
};

TEST_F(FreeCameraTest, StartingLocksAndHidesTheCursorAndLevelsTheView) {
    camera.transform().SetRotation(Quaternion::Euler(30, 40, 50));
    engine.Frame(kDt);
    EXPECT_EQ(engine.input.cursorLock, CursorLockMode::Locked);
    EXPECT_FALSE(engine.input.cursorVisible);
    EXPECT_EQ(Angle(camera.transform().Rotation(), Quaternion::Identity()), 0);
    EXPECT_EQ(At(), Vector3{});
}

TEST_F(FreeCameraTest, TheCursorIsGivenBackWhileTheCameraIsOffAndTakenAgainWhenItReturns) {
    engine.Frame(kDt);
    camera.SetActive(false);
    EXPECT_EQ(engine.input.cursorLock, CursorLockMode::None);
    EXPECT_TRUE(engine.input.cursorVisible);
    camera.SetActive(true);
    EXPECT_EQ(engine.input.cursorLock, CursorLockMode::Locked);
    EXPECT_FALSE(engine.input.cursorVisible);
    free->SetEnabled(false);
    EXPECT_EQ(engine.input.cursorLock, CursorLockMode::None);
    free->SetEnabled(true);
    engine.Destroy(camera);  // leaving the scene gives it back too
    EXPECT_TRUE(engine.input.cursorVisible);
}

TEST_F(FreeCameraTest, PitchStopsAtEightyEachWay) {
    for (auto [vertical, limit] : {std::pair{1.0f, -80.0f}, std::pair{-1.0f, 80.0f}}) {
        stick->SetHeldInput({0, vertical});
        engine.RunFrames(40, kDt);  // 200 degrees asked for
        EXPECT_EQ(free->pitch, limit);
    }
    stick->SetHeldInput({1, 0});
    engine.RunFrames(100, kDt);
    EXPECT_EQ(free->yaw, 500);  // not wrapped
}

TEST_F(FreeCameraTest, TheAxesMoveAlongTheView) {
    free->yaw = 90;  // looking along +x
    engine.input.SetAxis("Vertical", 1);
    engine.RunFrames(60, kDt);
    EXPECT_NEAR(At().x, 5, 1e-3f);
    EXPECT_NEAR(At().z, 0, 1e-3f);
}

TEST_F(FreeCameraTest, AWallStopsTheCameraOffsetAgainstItsView) {
    Wall(3);
    Wall(-3, 0);  // not on the collision layers: passed through
    engine.input.SetAxis("Vertical", 1);
    // Each frame whose step would cross the face puts the camera back 0.5 short of it, so it
    // creeps up and is set back again, never through.
    int setBack = 0;
    for (int i = 0; i < 120; ++i) {
        engine.Frame(kDt);
        ASSERT_LT(At().z, 3);
        if (std::abs(At().z - 2.5f) < 1e-4f && i > 30) ++setBack;
    }
    EXPECT_GE(setBack, 10);
    // Backwards into a wall behind: the set-back is still against the view, so past the hit point.
    Engine back;
    auto& cam = back.CreateObject("FreeCamera");
    auto& controller = cam.Add<FreeCameraController>();
    controller.joystick = &back.CreateObject("LookJoystick").Add<Joystick>();
    controller.collisionLayers = LayerBit(kWallLayer);
    auto& wall = back.CreateObject("Wall");
    wall.layer = kWallLayer;
    wall.transform().SetPosition({0, 0, -1.5f});
    wall.Add<BoxCollider>().SetSize({20, 20, 1});  // near face at z = -1
    back.input.SetAxis("Vertical", -1);
    back.RunFrames(12, kDt);  // 1 unit
    back.Frame(kDt);          // crosses the face
    EXPECT_NEAR(cam.transform().Position().z, -1.5f, 1e-3f);
}

TEST_F(FreeCameraTest, LockOnTurnsTowardsTheTargetAndUnlockSnapsBack) {
    auto& target = engine.CreateObject("Target");
    target.transform().SetPosition({0, 0, -10});  // behind the camera
    engine.Frame(kDt);
    free->LockOnTarget(&target);
    stick->SetHeldInput({1, 0});  // ignored while locked
    engine.Frame(kDt);
    float first = Angle(camera.transform().Rotation(), Quaternion::Identity());
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 180 * kDt * 5 + 1);  // one step of the slerp
    engine.RunFrames(120, kDt);
    EXPECT_LT(Angle(camera.transform().Rotation(), Quaternion::LookRotation({0, 0, -1})), 0.1f);
    EXPECT_EQ(free->yaw, 0);
    free->UnlockTarget();
    engine.Frame(kDt);
    EXPECT_NEAR(Angle(camera.transform().Rotation(), Quaternion::Euler(0, 5, 0)), 0, 1e-3f);
}

TEST_F(FreeCameraTest, LockedWithoutATargetKeepsTheViewWhileMoving) {
    engine.Frame(kDt);
    camera.transform().SetRotation(Quaternion::Euler(0, 90, 0));
    free->isLockedOnTarget = true;
    stick->SetHeldInput({1, 1});
    engine.input.SetAxis("Vertical", 1);
    engine.RunFrames(60, kDt);
    EXPECT_NEAR(Angle(camera.transform().Rotation(), Quaternion::Euler(0, 90, 0)), 0, 1e-3f);
    EXPECT_NEAR(At().x, 5, 1e-3f);
}

}  // namespace
}  // namespace carpark
