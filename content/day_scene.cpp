// The daytime driving scene: a parking course. The chosen car is spawned at the spawn point, the
// chosen course layout is shown, and the obstacles count what the car touches.
#include <string>

#include "content/menu_links.h"
#include "content/pause_menu.h"
#include "content/scenes.h"
#include "parking/collision_item.h"
#include "parking/level_loader.h"
#include "parking/timer.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/packages/course_manager.h"
#include "platform/packages/course_selection.h"
#include "platform/packages/demo_manager.h"
#include "platform/packages/player_camera.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "vehicle/auto_assign_player_cam.h"
#include "vehicle/auto_spawn_car_from_templates.h"
#include "vehicle/control_mode_setter.h"

namespace carpark {

namespace {

// An obstacle standing on the ground: a solid box that counts the player's contacts.
void Obstacle(SceneBuilder& scene, SceneObject& course, std::string name, Vector3 at, Vector3 size, float yaw = 0) {
    auto& o = scene.Object(std::move(name), course).At(at, {0, yaw, 0});
    auto& box = o.Add<BoxCollider>();
    box.SetSize(size);
    box.SetCenter({0, size.y / 2, 0});
    o.Add<CollisionItem>();
}

constexpr Vector3 kCone{0.4f, 0.7f, 0.4f};
constexpr Vector3 kBarrier{2.0f, 0.9f, 0.5f};
constexpr Vector3 kPillar{0.6f, 2.5f, 0.6f};
constexpr Vector3 kParkedCar{1.9f, 1.4f, 4.4f};

// Course 0: a straight lane of cones ending in a bay between two parked cars.
void BuildCourse0(SceneBuilder& scene, SceneObject& course) {
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        float z = -14.0f + 6.0f * static_cast<float>(i);
        Obstacle(scene, course, "Cone" + std::to_string(++n), {-2.5f, 0, z}, kCone);
        Obstacle(scene, course, "Cone" + std::to_string(++n), {2.5f, 0, z}, kCone);
    }
    Obstacle(scene, course, "ParkedCarLeft", {-3.2f, 0, 22}, kParkedCar);
    Obstacle(scene, course, "ParkedCarRight", {3.2f, 0, 22}, kParkedCar);
    Obstacle(scene, course, "BayEnd", {0, 0, 26}, kBarrier);
}

// Course 1: a slalom between barriers, then a bay against a wall.
void BuildCourse1(SceneBuilder& scene, SceneObject& course) {
    for (int i = 0; i < 5; ++i) {
        float x = i % 2 == 0 ? -1.5f : 1.5f;
        Obstacle(scene, course, "Barrier" + std::to_string(i + 1), {x, 0, -12.0f + 7.0f * static_cast<float>(i)},
                 kBarrier);
    }
    Obstacle(scene, course, "BayWallLeft", {-1.8f, 0, 28}, {0.3f, 1.0f, 5.0f});
    Obstacle(scene, course, "BayWallRight", {1.8f, 0, 28}, {0.3f, 1.0f, 5.0f});
    Obstacle(scene, course, "BayWallBack", {0, 0, 30.6f}, {3.9f, 1.0f, 0.3f});
}

// Course 2: a multi-storey level: rows of pillars and a bay to reverse into on the right.
void BuildCourse2(SceneBuilder& scene, SceneObject& course) {
    int n = 0;
    for (int row = 0; row < 4; ++row)
        for (float x : {-4.0f, 4.0f})
            Obstacle(scene, course, "Pillar" + std::to_string(++n), {x, 0, -10.0f + 9.0f * static_cast<float>(row)},
                     kPillar);
    Obstacle(scene, course, "ParkedVan", {8.5f, 0, 14}, {2.1f, 2.2f, 5.2f});
    Obstacle(scene, course, "ParkedSedan", {8.5f, 0, 24}, kParkedCar);
    Obstacle(scene, course, "RampRail", {0, 0, 32}, {10.0f, 1.0f, 0.4f});
}

}  // namespace

void BuildDayScene(SceneBuilder& scene) {
    auto& ground = scene.Object("Ground");
    ground.Add<PlaneCollider>();

    auto& manager = scene.Object("DemoManager").Add<DemoManager>();
    auto& spawn = scene.Object("SpawnPoint").At({0, 0.1f, -24});
    spawn.Add<AutoSpawnCarFromTemplates>().demoManager = manager;

    auto& cameraObject = scene.Object("PlayerCamera").Tagged("MainCamera").At({0, 3, -31});
    cameraObject.Add<Camera>();
    auto& playerCamera = cameraObject.Add<PlayerCamera>();
    cameraObject.Add<AutoAssignPlayerCam>().cameraController = playerCamera;
    scene.Object("ControlMode").Add<ControlModeSetter>();

    // The interface.
    auto& canvas = scene.Object("Canvas");
    Label(scene, "Title", canvas, "Day");
    auto& countLabel = Label(scene, "CollisionCount", canvas, "0");
    auto& timerLabel = Label(scene, "TimerText", canvas, "00 : 00 : 00");
    auto& controls = scene.Object("Controls", canvas);
    Label(scene, "Text", controls, "Drive");
    auto& failPanel = scene.Object("FailPanel", canvas).Inactive();
    Label(scene, "Text", failPanel, "Course failed");
    auto& selectionObject = scene.Object("CourseSelect", canvas);
    auto& selection = selectionObject.Add<CourseSelection>();
    for (int i = 0; i < 3; ++i) {
        auto& button = MakeButton(scene, "Course" + std::to_string(i + 1), selectionObject, "Course " + std::to_string(i + 1));
        Ref<CourseSelection> target(selection);
        button.onClick.AddListener([target, i] {
            if (target) target->SelectCourse(i);
        });
    }
    AddOptionSets(scene, canvas);
    OpensSceneByName(MakeButton(scene, "Garage", canvas, "Garage"));
    AddPauseMenu(scene, canvas);

    auto& managerObject = scene.Object("ParkingManager").Tagged("Manager");
    auto& alarm = managerObject.Add<AudioSource>();
    alarm.clip = MakeAudioClip("alarm", 1.2f);
    alarm.playOnAwake = false;
    auto& course = managerObject.Add<CourseManager>();
    course.alarmSound = alarm;
    course.collisionCountLabel = countLabel;
    course.failurePanel = failPanel;
    course.controls = controls;

    auto& timer = scene.Object("Timer").Add<Timer>();
    timer.timerLabel = timerLabel;

    // The course layouts; the loader shows the one saved under "LevelID".
    auto& levels = scene.Object("Levels");
    auto& loader = levels.Add<LevelLoader>();
    auto& course0 = scene.Object("Level0", levels);
    auto& course1 = scene.Object("Level1", levels);
    auto& course2 = scene.Object("Level2", levels);
    BuildCourse0(scene, course0);
    BuildCourse1(scene, course1);
    BuildCourse2(scene, course2);
    loader.Levels = {course0, course1, course2};
}

}  // namespace carpark
