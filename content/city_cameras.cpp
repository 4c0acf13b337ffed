#include "content/city_cameras.h"

#include <string>
#include <vector>

#include "cameras/auto_camera.h"
#include "cameras/auto_follow_player.h"
#include "cameras/camera_lock_controller.h"
#include "cameras/fly_camera_controller.h"
#include "cameras/free_camera_controller.h"
#include "cameras/free_look_target_controller.h"
#include "cameras/look_at_camera.h"
#include "cameras/scs.h"
#include "content/delayed_activation.h"
#include "content/drawers.h"
#include "content/scenery.h"
#include "content/widgets.h"
#include "platform/core/engine.h"
#include "platform/core/set_all_active.h"
#include "platform/packages/free_look_cam.h"
#include "platform/packages/joystick.h"
#include "platform/packages/player_camera.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace carpark {

namespace {

using S = PrimitiveShape;

// A joystick: its touch area, a ring and a knob, drawn as the ring's and the knob's images.
Joystick& MakeJoystick(SceneBuilder& scene, const std::string& name, SceneObject& parent, JoystickKind kind) {
    auto& area = scene.Object(name, parent);
    auto& ring = scene.Object("Background", area);
    auto& knob = scene.Object("Handle", ring);
    LayOut(ring, anchor::Center, {0, 0}, {200, 200});
    LayOut(knob, anchor::Center, {0, 0}, {80, 80});
    auto& ringImage = ring.Add<Image>();
    ringImage.sprite = "JoystickBackground";
    ringImage.color = {1, 1, 1, 0.35f};
    auto& knobImage = knob.Add<Image>();
    knobImage.sprite = "JoystickHandle";
    knobImage.color = {1, 1, 1, 0.8f};
    auto& stick = area.Add<Joystick>();
    stick.kind = kind;
    stick.background = ring.Get<RectTransform>();
    stick.handle = knob.Get<RectTransform>();
    return stick;
}

Slider& MakeSlider(SceneBuilder& scene, const std::string& name, SceneObject& parent) {
    auto& slider = scene.Object(name, parent).Add<Slider>();
    slider.SetValueWithoutNotify(0.5f);
    return slider;
}

// One way of seeing the city: a camera, and the objects shown only with it (its controls).
struct View {
    Ref<Camera> camera;
    std::vector<Ref<SceneObject>> objects;
};

// Shows one view and hides the others; the camera of the view shown becomes the main camera.
// Its objects are switched on together, so a camera that looks its controls up when it starts
// finds them.
void Show(const std::vector<View>& views, size_t shown) {
    for (size_t i = 0; i < views.size(); ++i) {
        if (i == shown) continue;
        SetAllActive(views[i].objects, false);
        if (views[i].camera) views[i].camera->SetEnabled(false);
    }
    SetAllActive(views[shown].objects, true);
    if (views[shown].camera) views[shown].camera->SetEnabled(true);
}

// A billboard on two legs that keeps its face to the camera.
void Billboard(SceneBuilder& scene, SceneObject& parent, const std::string& name, Vector3 at, const MaterialRef& face,
               const MaterialRef& leg) {
    auto& stand = scene.Object(name, parent).At(at);
    for (float x : {-1.5f, 1.5f})
        Scenery(scene, x < 0 ? "LegLeft" : "LegRight", &stand, S::Cylinder, {x, 0, 0}, {0.15f, 3, 0.15f}, leg);
    auto& board = scene.Object("Board", stand).At({0, 4, 0});
    AddShape(board, S::Box, {4.5f, 2.5f, 0.15f}, face);
    board.Add<LookAtCamera>();
}

}  // namespace

void AddCityCameras(SceneBuilder& scene, SceneObject& canvas, SceneObject& followCamera) {
    // The follow camera can be locked onto the car from a fixed side; its own following pauses
    // while it is locked.
    auto& lock = followCamera.Add<CameraLockController>();
    Ref<PlayerCamera> following = followCamera.Get<PlayerCamera>();
    Camera* followView = followCamera.Get<Camera>();

    // The free camera, over the plaza looking north at a building; the streets' solids stop it.
    auto& freeCam = scene.Object("FreeCam").At({10, 3, 20});
    MakeMainCamera(freeCam, followView ? followView->clearColor : Color{});
    auto& free = freeCam.Add<FreeCameraController>();
    free.collisionLayers = LayerBit(0);  // the streets' solids: buildings, kerbs, parked cars
    freeCam.SetActive(false);

    // The fly camera, high over the south of the plaza.
    auto& flyCam = scene.Object("FlyCam").At({0, 12, -30}, {20, 0, 0});
    MakeMainCamera(flyCam, followView ? followView->clearColor : Color{});
    flyCam.Add<FlyCameraController>();
    flyCam.SetActive(false);

    // The free-look rig orbits the car; L or a tap points it at the statue on the plaza, or frees it.
    auto& rig = scene.Object("FreeLookCameraRig").At({0, 4, -8});
    MakeMainCamera(rig, followView ? followView->clearColor : Color{}).SetEnabled(false);
    auto& rigCam = rig.Add<FreeLookCam>();
    rig.Add<FreeLookTargetController>().freeLookCamera = rigCam;
    auto& statue = scene.Object("Statue").At({12, 0, 12});
    statue.SetTag("Target");
    auto stone = MakeMaterial("Statue Stone", {0.78f, 0.76f, 0.7f, 1});
    AddShape(statue, S::Box, {2, 1, 2}, stone, {0, 0.5f, 0});
    AddShape(scene.Object("Figure", statue).At({0, 1, 0}), S::Capsule, {0.8f, 2.4f, 0.8f}, stone, {0, 1.2f, 0});

    // The controls, each shown with its camera.
    auto& freeControls = scene.Object("FreeControls", canvas);
    Joystick& look = MakeJoystick(scene, "LookJoystick", freeControls, JoystickKind::Floating);
    free.joystick = look;
    auto& flyControls = scene.Object("FlyControls", canvas);
    MakeJoystick(scene, "LeftJoystick", flyControls, JoystickKind::Fixed);
    MakeJoystick(scene, "RightJoystick", flyControls, JoystickKind::Fixed);
    MakeSlider(scene, "VerticalSlider", flyControls).direction = SliderDirection::BottomToTop;
    MakeSlider(scene, "HorizontalSlider", flyControls);
    MakeButton(scene, "ResetSlidersButton", flyControls, "Reset sliders");
    freeControls.SetActive(false);
    flyControls.SetActive(false);

    const std::vector<View> views = {
        {followView, {}},
        {freeCam.Get<Camera>(), {freeCam, freeControls}},
        {flyCam.Get<Camera>(), {flyCam, flyControls}},
        {rig.Get<Camera>(), {}},
    };
    // The choices in a drawer; picking one closes it, so the new view is seen whole.
    SceneObject& menu = MakeDrawer(scene, canvas, "CameraMenu");
    const char* names[] = {"FollowCamera", "FreeCamera", "FlyCamera", "FreeLookCamera"};
    const char* captions[] = {"Follow", "Free", "Fly", "Free look"};
    for (size_t i = 0; i < views.size(); ++i) {
        Button& choice = MakeButton(scene, names[i], menu, captions[i]);
        choice.onClick.AddListener([views, i] { Show(views, i); });
        ClosesDrawer(choice, menu);
    }
    Ref<CameraLockController> lockRef(lock);
    Button& lockButton = MakeButton(scene, "LockTarget", menu, "Lock");
    lockButton.onClick.AddListener([views, lockRef, following] {
        Show(views, 0);
        if (following) following->SetEnabled(false);
        if (lockRef) lockRef->LockTargetByTag();
    });
    ClosesDrawer(lockButton, menu);
    Button& unlockButton = MakeButton(scene, "Unlock", menu, "Unlock");
    unlockButton.onClick.AddListener([lockRef, following] {
        if (lockRef) lockRef->UnlockTarget();
        if (following) following->SetEnabled(true);
    });
    ClosesDrawer(unlockButton, menu);

    scene.Object("CameraWatch").Add<AutoCamera>();

    // Billboards round the plaza, turning to whichever camera was the main one when they started.
    auto& boards = scene.Object("Billboards");
    auto leg = MakeMaterial("Billboard Leg", {0.3f, 0.3f, 0.32f, 1});
    Billboard(scene, boards, "BillboardNorth", {-8, 0, 16}, MakeMaterial("Billboard Red", {0.85f, 0.2f, 0.15f, 1}),
              leg);
    Billboard(scene, boards, "BillboardWest", {-16, 0, -6}, MakeMaterial("Billboard Blue", {0.2f, 0.4f, 0.85f, 1}),
              leg);
    Billboard(scene, boards, "BillboardEast", {16, 0, -10}, MakeMaterial("Billboard Yellow", {0.95f, 0.8f, 0.2f, 1}),
              leg);

    // A drone that keeps up with the car from above, started once the car is there.
    auto& drone = scene.Object("Drone").At({0, 16, -16});
    AddShape(drone, S::Box, {1.2f, 0.25f, 1.2f}, MakeMaterial("Drone Body", {0.15f, 0.15f, 0.17f, 1}));
    auto& follow = drone.Add<AutoFollowPlayer>();
    follow.followSpeed = 6;
    follow.stoppingDistance = 10;  // hovers well clear of the car
    follow.SetEnabled(false);
    auto& start = scene.Object("StartDroneAfterSpawn").Add<DelayedActivation>();
    start.delay = 0.5f;
    start.behaviours = {follow};

    // High clouds round the follow camera, which stays with the car, turning slowly.
    auto& sky = scene.Object("SkyDome");
    auto cloud = MakeMaterial("Sky Cloud", {1, 1, 1, 0.6f});
    for (int i = 0; i < 8; ++i) {
        auto& c = scene.Object("SkyCloud" + std::to_string(i + 1), sky);
        c.transform().SetLocalRotation(Quaternion::Euler(0, 45.0f * static_cast<float>(i), 0));
        AddShape(scene.Object("Puff", c).At({0, 90, 160}), S::Sphere, {40, 8, 24}, cloud);
    }
    auto& spin = sky.Add<SCS>();
    spin.Player = followCamera;
    spin.CloudsSpeed = 1;
}

}  // namespace carpark
