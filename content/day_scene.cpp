// The daytime driving scene: a parking course. The chosen car is spawned at the spawn point, the
// chosen course layout is shown, and the obstacles count what the car touches.
#include <string>

#include "content/garage_scenes.h"
#include "content/keep_to_player.h"
#include "content/layout_table.h"
#include "content/modal_panels.h"
#include "content/menu_links.h"
#include "content/obstacle_sweeps.h"
#include "content/pause_menu.h"
#include "content/player_camera_rig.h"
#include "content/routes_for_player_car.h"
#include "content/scenery.h"
#include "content/scenes.h"
#include "content/touch_drive_controls.h"
#include "content/widgets.h"
#include "flow/pause_men.h"
#include "parking/car_parking_tutorial.h"
#include "parking/collision_item.h"
#include "parking/course_button_stars.h"
#include "parking/course_result.h"
#include "parking/dynamic_arrow.h"
#include "parking/label_flash.h"
#include "parking/level_loader.h"
#include "parking/obstical_movement.h"
#include "parking/parked_in_spot.h"
#include "parking/rotator.h"
#include "parking/smooth_pandulam.h"
#include "parking/tag_follower_spawner.h"
#include "parking/timer.h"
#include "parking/touch_collider_to_open_panel.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/packages/course_manager.h"
#include "platform/packages/course_selection.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_walkable.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "state/t_money.h"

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
    Look mover{PrimitiveShape::Box, MakeMaterial("Hazard Yellow", {0.98f, 0.8f, 0.1f, 1})};
    MaterialRef glass = MakeGlass();
    MaterialRef laneMark = MakeMaterial("Lane Mark", {0.95f, 0.95f, 0.92f, 1});
    MaterialRef spot = MakeMaterial("Parking Spot", {0.2f, 0.85f, 0.35f, 0.6f});
    MaterialRef post = MakeMaterial("Post", {0.3f, 0.3f, 0.32f, 1});
};

// An obstacle standing on the ground: a solid shape that counts the player's contacts.
SceneObject& Obstacle(SceneBuilder& scene, SceneObject& course, std::string name, Vector3 at, Vector3 size,
                      const Look& look, float yaw = 0) {
    auto& o = scene.Object(std::move(name), course).At(at, {0, yaw, 0});
    auto& box = AddStandingCollider(o, size);
    o.Add<CollisionItem>();
    AddShape(o, look.shape, size, look.material, box.center());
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

// A moving obstacle: its body is kinematic, so the shape moves with the transform, pushes the car
// and stays out of the navigation bake; its contacts count like any obstacle's.
SceneObject& MovingObstacle(SceneBuilder& scene, SceneObject& parent, std::string name, Vector3 at, Vector3 size,
                            Vector3 center, const Look& look) {
    auto& o = scene.Object(std::move(name), parent).At(at);
    o.Add<Rigidbody>().SetKinematic(true);
    auto& box = o.Add<BoxCollider>();
    box.SetSize(size);
    box.SetCenter(center);
    o.Add<CollisionItem>();
    AddShape(o, look.shape, size, look.material, center);
    return o;
}

// A barrier that goes round four waypoints, each a marked post on the ground.
ObsticalMovement& LoopingBarrier(SceneBuilder& scene, SceneObject& course, Vector3 first, float width, float depth,
                                 const CourseLooks& looks) {
    auto& barrier = MovingObstacle(scene, course, "MovingBarrier", first, {2.0f, 0.9f, 0.5f}, {0, 0.45f, 0},
                                   looks.mover);
    auto& mover = barrier.Add<ObsticalMovement>();
    const Vector3 corners[] = {{0, 0, 0}, {width, 0, 0}, {width, 0, depth}, {0, 0, depth}};
    for (int i = 0; i < 4; ++i) {
        auto& point = scene.Object("BarrierPoint" + std::to_string(i + 1), course).At(first + corners[i]);
        AddShape(point, PrimitiveShape::Plane, {0.5f, 0, 0.5f}, looks.laneMark, {0, 0.015f, 0});
        mover.waypoints.push_back(point);
    }
    CarveLoop(scene, course, mover);
    return mover;
}

// A gate arm hanging from a beam between two posts, swinging across the lane about the lane's
// direction.
void SwingingGate(SceneBuilder& scene, SceneObject& course, Vector3 at, const CourseLooks& looks) {
    constexpr float kPivot = 3.4f;
    constexpr Vector3 kPost{0.3f, kPivot + 0.2f, 0.3f};
    Obstacle(scene, course, "GatePostLeft", at + Vector3{-3.5f, 0, 0}, kPost, looks.pillar);
    Obstacle(scene, course, "GatePostRight", at + Vector3{3.5f, 0, 0}, kPost, looks.pillar);
    auto& beam = scene.Object("GateBeam", course).At(at + Vector3{0, kPivot + 0.1f, 0});
    AddShape(beam, PrimitiveShape::Box, {7.3f, 0.2f, 0.3f}, looks.post);
    auto& arm = MovingObstacle(scene, course, "SwingingGate", at + Vector3{0, kPivot, 0}, {0.5f, 2.8f, 0.5f},
                               {0, -1.5f, 0}, looks.mover);
    CarveSwing(scene, course, arm.Add<SmoothPandulam>());
}

// A turnstile of two crossed bars turning about its upright.
void Turnstile(SceneBuilder& scene, SceneObject& course, Vector3 at, const CourseLooks& looks) {
    constexpr Vector3 kBar{3.2f, 0.8f, 0.3f};
    auto& turnstile = MovingObstacle(scene, course, "Turnstile", at, kBar, {0, 0.5f, 0}, looks.mover);
    turnstile.Add<Rotator>().dir = {0, 1, 0};
    auto& cross = scene.Object("CrossBar", turnstile).At({}, {0, 90, 0});
    auto& box = cross.Add<BoxCollider>();
    box.SetSize(kBar);
    box.SetCenter({0, 0.5f, 0});
    AddShape(cross, PrimitiveShape::Box, kBar, looks.mover.material, box.center());
    CarveSpin(scene, course, *turnstile.Get<Rotator>());
}

// The bay's spot: the route's destination, a trigger zone that shows the park-here panel while
// the car is in it, and the rectangle the car must stand in to win the course. Every spot takes
// the longest car of the garage with room to spare.
void ParkingSpot(SceneBuilder& scene, SceneObject& course, Vector3 at, Vector2 size, SceneObject& panel,
                 const CourseLooks& looks) {
    auto& spot = scene.Object("ParkingSpot", course).Tagged("Target").At(at);
    auto& zone = spot.Add<BoxCollider>();
    zone.SetTrigger(true);
    zone.SetSize({size.x, 2, size.y});
    zone.SetCenter({0, 1, 0});
    spot.Add<TouchColliderToOpenPanel>().panel = panel;
    spot.Add<ParkedInSpot>().size = size;
    AddShape(spot, PrimitiveShape::Plane, {size.x, 0, size.y}, looks.spot, {0, 0.012f, 0});
}

constexpr Vector3 kCone{0.4f, 0.7f, 0.4f};
constexpr Vector3 kBarrier{2.0f, 0.9f, 0.5f};
constexpr Vector3 kPillar{0.6f, 2.5f, 0.6f};
constexpr Vector3 kParkedCar{1.9f, 1.4f, 4.4f};

// Course 0: a straight lane of cones ending in a bay between two parked cars.
void BuildCourse0(SceneBuilder& scene, SceneObject& course, const CourseLooks& looks, SceneObject& parkHere) {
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
    LaneMark(scene, course, "BayLineLeft", {-1.8f, 0, 19.5f}, 5.9f, looks);
    LaneMark(scene, course, "BayLineRight", {1.8f, 0, 19.5f}, 5.9f, looks);
    ParkingSpot(scene, course, {0, 0, 22.5f}, {3.2f, 5.8f}, parkHere, looks);
}

// Course 1: a slalom between barriers past a turnstile and a swinging gate, a barrier going
// round beside the way to the bay, then the bay against a wall.
void BuildCourse1(SceneBuilder& scene, SceneObject& course, const CourseLooks& looks, SceneObject& parkHere) {
    for (int i = 0; i < 5; ++i) {
        float x = i % 2 == 0 ? -1.5f : 1.5f;
        Obstacle(scene, course, "Barrier" + std::to_string(i + 1), {x, 0, -12.0f + 7.0f * static_cast<float>(i)},
                 kBarrier, looks.barrier);
    }
    // Deep enough for the longest car to stand in it nose first.
    Obstacle(scene, course, "BayWallLeft", {-1.8f, 0, 28.35f}, {0.3f, 1.0f, 5.7f}, looks.wall);
    Obstacle(scene, course, "BayWallRight", {1.8f, 0, 28.35f}, {0.3f, 1.0f, 5.7f}, looks.wall);
    Obstacle(scene, course, "BayWallBack", {0, 0, 31.3f}, {3.9f, 1.0f, 0.3f}, looks.wall);
    LaneMark(scene, course, "BayEntry", {-1.65f, 0, 25.4f}, 3.3f, looks, 90);
    Turnstile(scene, course, {-6, 0, -2}, looks);
    SwingingGate(scene, course, {0, 0, 19}, looks);
    // Round the left of the way to the bay, so the route can pass it.
    LoopingBarrier(scene, course, {-12, 0, 21}, 8, 2.5f, looks);
    ParkingSpot(scene, course, {0, 0, 28.3f}, {3, 5.6f}, parkHere, looks);
}

// Course 2: a multi-storey level: rows of pillars between walls, a barrier going round the
// aisle, a swinging gate and a turnstile, a bay to reverse into on the right, and the ramp to the
// next floor behind its rail.
void BuildCourse2(SceneBuilder& scene, SceneObject& course, const CourseLooks& looks, SceneObject& parkHere) {
    int n = 0;
    for (int row = 0; row < 4; ++row)
        for (float x : {-4.0f, 4.0f})
            Obstacle(scene, course, "Pillar" + std::to_string(++n), {x, 0, -10.0f + 9.0f * static_cast<float>(row)},
                     kPillar, looks.pillar);
    // Close enough to the wall that the way to the bay is from the aisle.
    ParkedCar(scene, course, "ParkedVan", {9.2f, 0, 14}, {2.1f, 2.2f, 5.2f}, looks.vanBody, looks);
    ParkedCar(scene, course, "ParkedSedan", {9.2f, 0, 24}, kParkedCar, looks.carBody, looks);
    Obstacle(scene, course, "RampRail", {0, 0, 32}, {10.0f, 1.0f, 0.4f}, looks.barrier);
    Obstacle(scene, course, "WallLeft", {-12, 0, 10}, {0.4f, 2.5f, 52}, looks.wall);
    Obstacle(scene, course, "WallRight", {12.5f, 0, 10}, {0.4f, 2.5f, 52}, looks.wall);
    // Rising 3 m over 12 m, so its top edge meets the floor above.
    auto& ramp = scene.Object("Ramp", course).At({0, 1.5f, 40}, {-14, 0, 0});
    ramp.Add<BoxCollider>().SetSize({8, 0.4f, 12.4f});
    ramp.Add<NavWalkable>();
    AddShape(ramp, PrimitiveShape::Box, {8, 0.4f, 12.4f}, looks.pillar.material);
    for (float z : {16.5f, 21.5f})
        LaneMark(scene, course, "BayLine" + std::to_string(static_cast<int>(z)), {7.7f, 0, z}, 3.0f, looks, 90);
    LoopingBarrier(scene, course, {-2, 0, 2}, 4, 3, looks);
    SwingingGate(scene, course, {0, 0, 12.5f}, looks);
    Turnstile(scene, course, {-8, 0, 22}, looks);
    // Far enough from the wall for the longest car to stand in it facing the wall.
    ParkingSpot(scene, course, {9.4f, 0, 19}, {5.6f, 4.4f}, parkHere, looks);
}

// The course's interface: count top left, timer top centre, the pause button and the money top
// right, the course buttons and the way back to the garage down the left, and the bottom corners
// kept for the thumbs on the driving controls; the tutorial fits between the balance and the
// pedals in the shortest window (644 reference pixels at 20:9).
void LayOutDayScene(SceneObject& canvas) {
    using namespace anchor;
    ApplyLayout(canvas, {
                            Place("Title", Top, {0, -12}, {240, 40}),
                            Place("CollisionCount", TopLeft, {20, -20}, {200, 56}),
                            Place("TimerText", Top, {0, -56}, {320, 56}),
                            Fill("Controls"),
                            Place("CourseSelect", TopLeft, {20, -140}, {200, 184}),
                            Place("CourseSelect/Course1", Top, {0, 0}, {200, 56}),
                            Place("CourseSelect/Course2", Center, {0, 0}, {200, 56}),
                            Place("CourseSelect/Course3", Bottom, {0, 0}, {200, 56}),
                            Place("Garage", TopLeft, {20, -340}, {200, 56}),
                            Place("ParkHerePanel", Top, {0, -124}, {420, 64}).WithImage(ui_color::Badge),
                            Place("MoneyText", TopRight, {-20, -100}, {260, 48}),
                            Place("TutorialReplay", TopRight, {-110, -20}, {170, 72}),
                            Place("Tutorial", Right, {-20, 25}, {380, 260}),
                            Fill("Tutorial/TutorialPanel").WithImage(ui_color::Panel),
                            Place("Tutorial/TutorialPanel/Page1", Top, {0, -16}, {340, 160}),
                            Place("Tutorial/TutorialPanel/Page2", Top, {0, -16}, {340, 160}),
                            Place("Tutorial/TutorialPanel/Page3", Top, {0, -16}, {340, 160}),
                            Place("Tutorial/TutorialPanel/TutorialPrevious", BottomLeft, {14, 14}, {110, 56}),
                            Place("Tutorial/TutorialPanel/TutorialSkip", Bottom, {0, 14}, {110, 56}),
                            Place("Tutorial/TutorialPanel/TutorialNext", BottomRight, {-14, 14}, {110, 56}),
                            LoadingScreen("LoadingPanel"),
                            Place("LoadingPanel/Text", Center, {0, 0}, {600, 80}),
                        });
}

// The tutorial's three pages with their step buttons, and the Replay button outside it.
void AddTutorial(SceneBuilder& scene, SceneObject& canvas) {
    auto& own = scene.Object("Tutorial", canvas);
    auto& panel = scene.Object("TutorialPanel", own);
    auto& tutorial = own.Add<CarParkingTutorial>();
    tutorial.tutorialPanel = panel;
    const char* pages[] = {
        "Hold GAS ▲ at the bottom right to drive and BRAKE ▼ to stop; held at a standstill, BRAKE "
        "reverses. Steer with ◀ ▶ at the bottom left. The arrow keys or W A S D drive too.",
        "Follow the green line to your parking spot. Every touch of a cone, barrier or car counts; "
        "the fourth fails the course.",
        "Watch out for the moving barriers, gates and turnstiles. Park inside the green spot.",
    };
    for (int i = 0; i < 3; ++i)
        tutorial.tutorialSteps.push_back(Label(scene, "Page" + std::to_string(i + 1), panel, pages[i]).object());
    tutorial.previousButton = MakeButton(scene, "TutorialPrevious", panel, "Back");
    tutorial.skipButton = MakeButton(scene, "TutorialSkip", panel, "Skip");
    tutorial.nextButton = MakeButton(scene, "TutorialNext", panel, "Next");
    tutorial.replayButton = MakeButton(scene, "TutorialReplay", canvas, "Tutorial");
}

// What leads the player to the active course's spot: the route line from the car, and a marker
// hovering behind the car. Made after the courses, so that the arrow starts after the level
// loader has hidden the other courses and their spots.
void AddGuidance(SceneBuilder& scene) {
    auto& line = scene.Object("LineRender").Add<LineRenderer>();
    line.width = 0.35f;
    line.material = MakeMaterial("Route", {0.2f, 0.85f, 0.35f, 1});  // tints the line's white

    auto& guide = scene.Object("RouteGuide");
    guide.Add<RoutesForPlayerCar>();  // first, so the route is found on the car's mesh in this frame
    guide.Add<KeepToPlayer>();        // then, so the route starts where the car is in this frame
    guide.Add<NavMeshAgent>();
    guide.Add<DynamicArrow>();

    auto& spawner = scene.Object("FollowerSpawner").Add<TagFollowerSpawner>();
    MaterialRef markerLook = MakeMaterial("Marker", {0.2f, 0.85f, 0.35f, 1});
    spawner.followerTemplate = MakeTemplate("FollowerMarker", [markerLook](SceneObject& root, SceneBuilder& s) {
        AddShape(root, PrimitiveShape::Sphere, {0.7f, 0.7f, 0.7f}, markerLook);
        auto& tip = s.Object("Tip", root).At({0, -0.6f, 0});
        AddShape(tip, PrimitiveShape::Capsule, {0.25f, 0.6f, 0.25f}, markerLook);
    });
}

// How a course ends, on the canvas: the complete panel with the clock, the stars and the reward
// and three ways on, and the failure panel with two; both left of the tutorial and clear of the
// park-here banner. The course result goes beside the course manager, which fails into its
// failure panel.
CourseResult& AddCourseEnd(SceneBuilder& scene, SceneObject& canvas, SceneObject& managerObject) {
    auto& result = managerObject.Add<CourseResult>();

    auto& complete = scene.Object("CourseCompletePanel", canvas).Inactive();
    Label(scene, "Title", complete, "Course complete!").fontSize = 30;
    auto& time = Label(scene, "CompleteTimeText", complete, "");
    time.fontSize = 24;
    result.completeTimeText = time;
    auto& stars = Label(scene, "CompleteStarsText", complete, "");
    stars.fontSize = 44;
    stars.color = {0.8f, 0.44f, 0.02f, 1};  // amber, dark enough to read on the card
    result.completeStarsText = stars;
    auto& reward = Label(scene, "CompleteRewardText", complete, "");
    reward.fontSize = 24;
    result.completeRewardText = reward;
    result.completePanel = complete;
    OnClick(MakeButton(scene, "CompleteGarage", complete, "Garage"), result, &CourseResult::Garage);
    OnClick(MakeButton(scene, "CompleteRetry", complete, "Retry"), result, &CourseResult::Retry);
    OnClick(MakeButton(scene, "CompleteNext", complete, "Next course"), result, &CourseResult::Next);

    auto& fail = scene.Object("FailPanel", canvas).Inactive();
    Label(scene, "Text", fail, "Course failed");
    OnClick(MakeButton(scene, "FailGarage", fail, "Garage"), result, &CourseResult::Garage);
    OnClick(MakeButton(scene, "FailRetry", fail, "Retry"), result, &CourseResult::Retry);
    managerObject.GetOrAdd<CourseManager>().failurePanel = fail;

    using namespace anchor;
    ApplyLayout(
        canvas,
        {
            Place("CourseCompletePanel", Center, {0, 0}, {500, 320}).WithImage(ui_color::Panel),
            Place("CourseCompletePanel/Title", Top, {0, -14}, {460, 52}),
            Place("CourseCompletePanel/CompleteTimeText", Top, {0, -70}, {460, 40}),
            Place("CourseCompletePanel/CompleteStarsText", Top, {0, -114}, {460, 64}),
            Place("CourseCompletePanel/CompleteRewardText", Top, {0, -182}, {460, 40}),
            Place("CourseCompletePanel/CompleteGarage", BottomLeft, {16, 16}, {148, 60}),
            Place("CourseCompletePanel/CompleteRetry", Bottom, {0, 16}, {148, 60}),
            Place("CourseCompletePanel/CompleteNext", BottomRight, {-16, 16}, {148, 60}).WithImage(ui_color::Primary),
            Place("FailPanel", Center, {0, 0}, {500, 220}).WithImage(ui_color::Badge),
            Place("FailPanel/Text", Top, {0, -24}, {460, 80}),
            Place("FailPanel/FailGarage", BottomLeft, {24, 20}, {200, 60}),
            Place("FailPanel/FailRetry", BottomRight, {-24, 20}, {200, 60}),
        });
    return result;
}

}  // namespace

void BuildDayScene(SceneBuilder& scene) {
    auto& ground = scene.Object("Ground");
    ground.Add<PlaneCollider>();
    // The routes are found on the part of the ground that holds the courses.
    auto& walkable = ground.Add<NavWalkable>();
    walkable.planeSize = {44, 96};
    walkable.planeCenter = {0, 0, 12};

    // The camera's listener hears the course's alarm, which the pause menu silences.
    AddPlayerCarRig(scene, {0, 0.1f, -24}, sky::Day);

    // The interface.
    auto& canvas = scene.Object("Canvas");
    Label(scene, "Title", canvas, "Day");
    auto& countLabel = Label(scene, "CollisionCount", canvas, CollisionItem::CountText(0));
    countLabel.object().Add<LabelFlash>();
    auto& timerLabel = Label(scene, "TimerText", canvas, "00 : 00 : 00");
    auto& controls = scene.Object("Controls", canvas);  // hidden at the failure with what it holds
    AddTouchDriveControls(scene, controls);
    auto& managerObject = scene.Object("ParkingManager").Tagged("Manager");
    CourseResult& result = AddCourseEnd(scene, canvas, managerObject);
    auto& selectionObject = scene.Object("CourseSelect", canvas);
    auto& selection = selectionObject.Add<CourseSelection>();
    auto& bestStars = selectionObject.Add<CourseButtonStars>();
    for (int i = 0; i < 3; ++i) {
        auto& button = MakeButton(scene, "Course" + std::to_string(i + 1), selectionObject,
                                  "Course " + std::to_string(i + 1));
        OnClick(button, selection, [i](CourseSelection& s) { s.SelectCourse(i); });
        bestStars.captions.push_back(button.object().GetInChildren<TextLabel>());
    }
    result.selection = selection;
    AddOptionSets(scene, canvas);
    OpensSceneByName(MakeButton(scene, "Garage", canvas, "Garage"));
    result.wallet = AddWallet(scene, canvas);
    PauseMen& pauseMenu = AddPauseMenu(scene, canvas);
    auto& parkHere = scene.Object("ParkHerePanel", canvas);
    Label(scene, "Text", parkHere, "Park here");
    AddTutorial(scene, canvas);
    auto& loading = scene.Object("LoadingPanel", canvas).Inactive();
    Label(scene, "Text", loading, "Loading...");
    AddSceneLoader(scene, loading);

    auto& alarm = managerObject.Add<AudioSource>();
    alarm.clip = MakeAudioClip("alarm", 1.2f);
    alarm.playOnAwake = false;
    auto& course = managerObject.GetOrAdd<CourseManager>();
    course.alarmSound = alarm;
    course.collisionCountLabel = countLabel;
    course.controls = controls;

    // The clock starts when the start overlay goes.
    auto& timer = scene.Object("Timer").Add<Timer>();
    timer.timerLabel = timerLabel;
    timer.startOverlay = pauseMenu.startFade;
    result.clock = timer;

    // The course layouts; the loader shows the one saved under "LevelID".
    auto& levels = scene.Object("Levels");
    auto& loader = levels.Add<LevelLoader>();
    auto& course0 = scene.Object("Level0", levels);
    auto& course1 = scene.Object("Level1", levels);
    auto& course2 = scene.Object("Level2", levels);
    CourseLooks looks;
    BuildCourse0(scene, course0, looks, parkHere);
    BuildCourse1(scene, course1, looks, parkHere);
    BuildCourse2(scene, course2, looks, parkHere);
    loader.Levels = {course0, course1, course2};
    result.levels = loader;
    AddGuidance(scene);

    // What the scene shows around the courses.
    AddSun(scene);
    AddShape(ground, PrimitiveShape::Plane, {200, 0, 200}, MakeMaterial("Asphalt", {0.24f, 0.25f, 0.27f, 1}));
    LayOutDayScene(canvas);
    // A course's end over a dim backdrop that leaves the choice to the panel's buttons; the pause
    // menu and the loading screen over everything.
    AddModalPanels(scene, canvas, {{"CourseCompletePanel", ""}, {"FailPanel", ""}});
    RaisePauseMenu(canvas);
    ApplyLayout(canvas, {LoadingScreen("LoadingPanel")});
}

}  // namespace carpark
