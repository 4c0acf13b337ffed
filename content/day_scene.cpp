// The daytime driving scene: a parking course. The chosen car is spawned at the spawn point, the
// chosen course layout is shown, and the obstacles count what the car touches.
#include <string>

#include "content/layout_table.h"
#include "content/menu_links.h"
#include "content/pause_menu.h"
#include "content/scenery.h"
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
#include "platform/render/ambient_occlusion.h"
#include "platform/render/camera.h"
#include "vehicle/auto_assign_player_cam.h"
#include "vehicle/auto_spawn_car_from_templates.h"
#include "vehicle/control_mode_setter.h"

namespace carpark {

namespace {

// How the course's things look; each material is shared by every thing of its kind.
struct Look {
    PrimitiveShape shape;
    MaterialRef material;
};

struct CourseLooks {
    Look cone{PrimitiveShape::Cylinder, MakeMaterial("Cone", {1.0f, 0.45f, 0.05f, 1})};
    Look barrier{PrimitiveShape::Box, MakeMaterial("Barrier", {0.85f, 0.12f, 0.1f, 1})};
    Look pillar{PrimitiveShape::Box, MakeMaterial("Concrete", {0.62f, 0.62f, 0.6f, 1})};
    Look wall{PrimitiveShape::Box, MakeMaterial("Wall", {0.75f, 0.73f, 0.68f, 1})};
    Look carBody{PrimitiveShape::Box, MakeMaterial("Parked Paint", {0.35f, 0.38f, 0.42f, 1})};
    Look vanBody{PrimitiveShape::Box, MakeMaterial("Van Paint", {0.9f, 0.9f, 0.88f, 1})};
    MaterialRef glass = MakeMaterial("Glass", {0.12f, 0.16f, 0.2f, 0.85f});
    MaterialRef laneMark = MakeMaterial("Lane Mark", {0.95f, 0.95f, 0.92f, 1});
};

// An obstacle standing on the ground: a solid shape that counts the player's contacts.
SceneObject& Obstacle(SceneBuilder& scene, SceneObject& course, std::string name, Vector3 at, Vector3 size,
                      const Look& look, float yaw = 0) {
    auto& o = scene.Object(std::move(name), course).At(at, {0, yaw, 0});
    auto& box = o.Add<BoxCollider>();
    box.size = size;
    box.center = {0, size.y / 2, 0};
    o.Add<CollisionItem>();
    AddShape(o, look.shape, size, look.material, box.center);
    return o;
}

// A parked car: a body with a cabin on top, all of it counting as one obstacle.
void ParkedCar(SceneBuilder& scene, SceneObject& course, std::string name, Vector3 at, Vector3 size, const Look& body,
               const CourseLooks& looks) {
    auto& car = Obstacle(scene, course, std::move(name), at, size, body);
    car.Get<MeshRenderer>()->size.y = size.y * 0.55f;
    car.Get<MeshRenderer>()->center.y = size.y * 0.275f;
    auto& cabin = scene.Object("Cabin", car).At({0, size.y * 0.775f, -size.z * 0.05f});
    AddShape(cabin, PrimitiveShape::Box, {size.x * 0.86f, size.y * 0.45f, size.z * 0.5f}, looks.glass);
}

// Painted lines on the ground, each `length` long along z from its start.
void LaneMark(SceneBuilder& scene, SceneObject& course, const std::string& name, Vector3 start, float length,
              const CourseLooks& looks, float yaw = 0) {
    auto& o = scene.Object(name, course).At({start.x, 0.01f, start.z}, {0, yaw, 0});
    AddShape(o, PrimitiveShape::Plane, {0.15f, 0, length}, looks.laneMark, {0, 0, length / 2});
}

constexpr Vector3 kCone{0.4f, 0.7f, 0.4f};
constexpr Vector3 kBarrier{2.0f, 0.9f, 0.5f};
constexpr Vector3 kPillar{0.6f, 2.5f, 0.6f};
constexpr Vector3 kParkedCar{1.9f, 1.4f, 4.4f};

// Course 0: a straight lane of cones ending in a bay between two parked cars.
void BuildCourse0(SceneBuilder& scene, SceneObject& course, const CourseLooks& looks) {
    int n = 0;
    for (int i = 0; i < 6; ++i) {
        float z = -14.0f + 6.0f * static_cast<float>(i);
        Obstacle(scene, course, "Cone" + std::to_string(++n), {-2.5f, 0, z}, kCone, looks.cone);
        Obstacle(scene, course, "Cone" + std::to_string(++n), {2.5f, 0, z}, kCone, looks.cone);
    }
    ParkedCar(scene, course, "ParkedCarLeft", {-3.2f, 0, 22}, kParkedCar, looks.carBody, looks);
    ParkedCar(scene, course, "ParkedCarRight", {3.2f, 0, 22}, kParkedCar, looks.carBody, looks);
    Obstacle(scene, course, "BayEnd", {0, 0, 26}, kBarrier, looks.barrier);
    for (int i = 0; i < 8; ++i)
        LaneMark(scene, course, "LaneMark" + std::to_string(i + 1), {0, 0, -20.0f + 5.0f * static_cast<float>(i)}, 2.5f,
                 looks);
    LaneMark(scene, course, "BayLineLeft", {-1.8f, 0, 19.5f}, 5.5f, looks);
    LaneMark(scene, course, "BayLineRight", {1.8f, 0, 19.5f}, 5.5f, looks);
}

// Course 1: a slalom between barriers, then a bay against a wall.
void BuildCourse1(SceneBuilder& scene, SceneObject& course, const CourseLooks& looks) {
    for (int i = 0; i < 5; ++i) {
        float x = i % 2 == 0 ? -1.5f : 1.5f;
        Obstacle(scene, course, "Barrier" + std::to_string(i + 1), {x, 0, -12.0f + 7.0f * static_cast<float>(i)},
                 kBarrier, looks.barrier);
    }
    Obstacle(scene, course, "BayWallLeft", {-1.8f, 0, 28}, {0.3f, 1.0f, 5.0f}, looks.wall);
    Obstacle(scene, course, "BayWallRight", {1.8f, 0, 28}, {0.3f, 1.0f, 5.0f}, looks.wall);
    Obstacle(scene, course, "BayWallBack", {0, 0, 30.6f}, {3.9f, 1.0f, 0.3f}, looks.wall);
    LaneMark(scene, course, "BayEntry", {-1.65f, 0, 25.4f}, 3.3f, looks, 90);
}

// Course 2: a multi-storey level: rows of pillars between walls, a bay to reverse into on the
// right, and the ramp to the next floor behind its rail.
void BuildCourse2(SceneBuilder& scene, SceneObject& course, const CourseLooks& looks) {
    int n = 0;
    for (int row = 0; row < 4; ++row)
        for (float x : {-4.0f, 4.0f})
            Obstacle(scene, course, "Pillar" + std::to_string(++n), {x, 0, -10.0f + 9.0f * static_cast<float>(row)},
                     kPillar, looks.pillar);
    ParkedCar(scene, course, "ParkedVan", {8.5f, 0, 14}, {2.1f, 2.2f, 5.2f}, looks.vanBody, looks);
    ParkedCar(scene, course, "ParkedSedan", {8.5f, 0, 24}, kParkedCar, looks.carBody, looks);
    Obstacle(scene, course, "RampRail", {0, 0, 32}, {10.0f, 1.0f, 0.4f}, looks.barrier);
    Obstacle(scene, course, "WallLeft", {-12, 0, 10}, {0.4f, 2.5f, 52}, looks.wall);
    Obstacle(scene, course, "WallRight", {12.5f, 0, 10}, {0.4f, 2.5f, 52}, looks.wall);
    // Rising 3 m over 12 m, so its top edge meets the floor above.
    auto& ramp = scene.Object("Ramp", course).At({0, 1.5f, 40}, {-14, 0, 0});
    ramp.Add<BoxCollider>().size = {8, 0.4f, 12.4f};
    AddShape(ramp, PrimitiveShape::Box, {8, 0.4f, 12.4f}, looks.pillar.material);
    for (float z : {16.5f, 21.5f})
        LaneMark(scene, course, "BayLine" + std::to_string(static_cast<int>(z)), {7.0f, 0, z}, 3.0f, looks, 90);
}

// The course's interface: count top left, timer top centre, the pause button top right, the
// course buttons along the bottom and the failure panel in the middle.
void LayOutDayScene(SceneObject& canvas) {
    using namespace anchor;
    ApplyLayout(canvas, {
        Place("Title", Top, {0, -12}, {240, 40}),
        Place("CollisionCount", TopLeft, {20, -20}, {200, 56}),
        Place("TimerText", Top, {0, -56}, {320, 56}),
        Place("Controls", BottomRight, {-20, 104}, {220, 140}).WithImage(ui_color::Shade),
        Place("Controls/Text", Bottom, {0, 8}, {200, 40}),
        Place("FailPanel", Center, {0, 40}, {560, 200}).WithImage(ui_color::Badge),
        Place("CourseSelect", Bottom, {0, 20}, {780, 64}),
        Place("CourseSelect/Course1", Left, {0, 0}, {240, 64}),
        Place("CourseSelect/Course2", Center, {0, 0}, {240, 64}),
        Place("CourseSelect/Course3", Right, {0, 0}, {240, 64}),
        Place("Garage", BottomLeft, {20, 20}, {200, 64}),
    });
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
    CourseLooks looks;
    BuildCourse0(scene, course0, looks);
    BuildCourse1(scene, course1, looks);
    BuildCourse2(scene, course2, looks);
    loader.Levels = {course0, course1, course2};

    // What the scene shows around the courses.
    MakeMainCamera(cameraObject, sky::Day);
    cameraObject.Add<AmbientOcclusion>();
    AddSun(scene);
    AddShape(ground, PrimitiveShape::Plane, {200, 0, 200}, MakeMaterial("Asphalt", {0.24f, 0.25f, 0.27f, 1}));
    LayOutDayScene(canvas);
}

}  // namespace carpark
