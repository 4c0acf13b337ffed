// Every scene of the game shows something and lays out its interface where a player can use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/cars.h"
#include "content/game.h"
#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/player_camera.h"
#include "platform/packages/vehicle_list.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "state/saved_keys.h"
#include "tests/support/frame_time.h"

namespace carpark {
namespace {

// The same size is passed to WindowRect as {1280, 720} throughout these tests; the two have to
// change together.
const Rect kWindow{0, 0, 1280, 720};

// Everything at or below the object, inactive parts included.
template <class F>
void ForTree(SceneObject& o, F&& fn) {
    // The object comes before its children, so a parent is visited ahead of everything inside it.
    fn(o);
    for (Transform* c : o.transform().children()) ForTree(c->object(), fn);
}

// Built from the root down, as in Canvas/Panel/Button, so that a failure message tells apart
// widgets that share a name.
std::string PathOf(const SceneObject& o) { return o.parent() ? PathOf(*o.parent()) + "/" + o.name() : o.name(); }

// The selectables active now.
std::vector<std::pair<SceneObject*, Rect>> ShownSelectables(Engine& engine) {
    std::vector<std::pair<SceneObject*, Rect>> shown;
    // Inactive canvases are walked as well, but activeInHierarchy then drops every widget that has
    // a switched-off ancestor. One without a rectangle is left out here; the layout test below
    // reports it.
    for (Canvas* c : engine.FindAll<Canvas>(true))
        ForTree(c->object(), [&](SceneObject& o) {
            if (o.Get<Selectable>() && o.activeInHierarchy())
                if (auto r = WindowRect(o, {1280, 720})) shown.emplace_back(&o, *r);
        });
    return shown;
}

void ExpectApart(const std::vector<std::pair<SceneObject*, Rect>>& shown) {
    // The inner loop starts after i, so each pair is compared once and no widget with itself: four
    // widgets give six comparisons.
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i].second.Overlaps(shown[j].second))
                << PathOf(*shown[i].first) << " and " << PathOf(*shown[j].first);
}

// Each test gets its own engine for each scene. The two frames after the load let the scene's
// objects start before anything is examined.
struct SceneLook : ::testing::TestWithParam<const char*> {
    Engine engine;
    SceneLook() {
        RegisterGame(engine);
        engine.LoadScene(GetParam());
        engine.RunFrames(2, kDt);
    }
};

TEST_P(SceneLook, RenderersHaveMaterialsUnderASunAndOneMainCamera) {
    // Inactive renderers are included, so a part that appears later in play is held to the same
    // rule.
    for (MeshRenderer* r : engine.FindAll<MeshRenderer>(true)) EXPECT_TRUE(r->material) << PathOf(r->object());

    int mainCameras = 0;
    // Disabled cameras may carry the tag too; what must be unique is the enabled one, or the view
    // would depend on which camera is found first.
    for (SceneObject* o : engine.FindAllWithTag("MainCamera"))
        if (Camera* c = o->Get<Camera>(); c && c->enabled()) ++mainCameras;
    EXPECT_EQ(mainCameras, 1);
    ASSERT_TRUE(Camera::Main(engine));

    bool sun = false;
    // A sun is an enabled directional light on an active object; lamps of other types do not
    // count.
    for (Light* l : engine.FindAll<Light>()) sun = sun || (l->type == LightType::Directional && l->enabled());
    EXPECT_TRUE(sun);
    // Something to look at: shapes, or a backdrop behind the menu.
    bool backdrop = false;
    // The backdrop is an image on the canvas object itself, not on one of its children. With one,
    // a menu passes without any mesh in view.
    for (Canvas* c : engine.FindAll<Canvas>()) backdrop = backdrop || c->object().Get<Image>();
    EXPECT_TRUE(backdrop || !engine.FindAll<MeshRenderer>().empty());
}

TEST_P(SceneLook, EveryInterfaceObjectHasARectangleInsideTheCanvasAndButtonsDoNotOverlap) {
    // Covers what was logged during the load and the first two frames.
    for (const LogLine& l : engine.log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.message;

    std::vector<SceneObject*> canvases;
    for (Canvas* c : engine.FindAll<Canvas>(true)) canvases.push_back(&c->object());
    // Without a canvas the loops below would check nothing and pass.
    ASSERT_FALSE(canvases.empty());
    for (SceneObject* canvas : canvases) {
        ForTree(*canvas, [&](SceneObject& o) {
            auto r = WindowRect(o, {1280, 720});
            // A failure recorded here is not fatal: the return leaves the lambda for this object
            // alone, and the walk goes on to the next one.
            if (!r) return ADD_FAILURE() << PathOf(o) << " has no rectangle";
            EXPECT_TRUE(r->Within(kWindow)) << PathOf(o) << ' ' << RectText(o);
            // A flat rectangle would lie within the window and overlap nothing, yet leave nothing
            // to press.
            EXPECT_GT(r->width * r->height, 0) << PathOf(o);
        });
        // Widgets of one panel never overlap, whether the panel shows yet or not.
        ForTree(*canvas, [&](SceneObject& panel) {
            std::vector<Transform*> kids = panel.transform().children();
            for (size_t i = 0; i < kids.size(); ++i)
                for (size_t j = i + 1; j < kids.size(); ++j) {
                    SceneObject &a = kids[i]->object(), &b = kids[j]->object();
                    // Children of one parent are compared, and just those that are both
                    // selectable. Labels and images may lie over each other, and a widget inside
                    // another widget is not compared with it.
                    if (!a.Get<Selectable>() || !b.Get<Selectable>()) continue;
                    EXPECT_FALSE(WindowRect(a, {1280, 720})->Overlaps(*WindowRect(b, {1280, 720})))
                        << PathOf(a) << " and " << PathOf(b);
                }
        });
    }
    // The loop above never compares widgets of different parents. This does, for those that show
    // at the same time.
    ExpectApart(ShownSelectables(engine));
}

// The names must match the registered ones exactly, with the blank and the small letter as they
// stand. A new scene is not looked at here until its name is added.
INSTANTIATE_TEST_SUITE_P(AllScenes, SceneLook,
                         ::testing::Values("Boot", "Intro", "MenuScene", "MainMenu", "Garage", "Shop", "Day_Scene",
                                           "Scene_Morning", "Scene_Afternoon", "Scene_Clear weather", "Scene_Rainy",
                                           "scene_overcast"));

// A returning player sees the start button in place of the guest entry; it too keeps clear of the
// menu's other buttons.
TEST(SceneLookMenu, AReturningPlayersStartButtonIsClearOfTheMenu) {
    Engine engine;
    RegisterGame(engine);
    // Written before the load, because the menu chooses between the guest entry and Start as it
    // comes up.
    WriteSwitch(engine.prefs(), kGuestLoggedIn, true);
    engine.LoadScene("MainMenu");
    // Two seconds leave room for anything the menu fades or moves in at the start.
    engine.RunSeconds(2, kDt);
    SceneObject* start = engine.Find("Start");
    ASSERT_TRUE(start);
    auto shown = ShownSelectables(engine);
    // Start has to be among the shown widgets first; hidden, it would overlap nothing and
    // ExpectApart would pass without having looked at it.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& s) { return s.first == start; }));
    ExpectApart(shown);
}

TEST(SceneLookCars, TheFiveCarsDifferAndEachCopyHasItsOwnStandardPaint) {
    Engine engine;
    // The list is made directly, with no scene loaded, so the cars are judged as their templates
    // define them.
    auto cars = MakeGameVehicleList();
    ASSERT_EQ(cars->Count(), 5);
    std::vector<MeshRenderer*> bodies;
    for (const TemplateRef& t : cars->vehicles) {
        SceneObject& car = engine.Instantiate(*t);
        Transform* body = car.transform().Find("Body");
        ASSERT_TRUE(body && body->object().Get<MeshRenderer>()) << t->name;
        bodies.push_back(body->object().Get<MeshRenderer>());
        // Four wheels, each with its tyre on its wheel object; one tyre material for the four.
        auto wheels = car.Get<CarController>()->AllWheels();
        ASSERT_EQ(wheels.size(), 4u);
        for (WheelCollider* w : wheels) {
            auto* tyre = w->object().Get<MeshRenderer>();
            ASSERT_TRUE(tyre);
            // The comparison is of the material objects themselves, not of their colours: the four
            // tyres must share one.
            EXPECT_EQ(tyre->material, wheels[0]->object().Get<MeshRenderer>()->material);
        }
        for (const char* part : {"Cabin", "BumperFront", "BumperRear", "HeadlampLeft", "TaillampRight"})
            EXPECT_TRUE(car.transform().Find(part)) << t->name << ' ' << part;
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(bodies[i]->material->shader, "Standard");
        // Five cars give ten pairs, and each pair must differ in both paint and body size.
        for (size_t j = i + 1; j < bodies.size(); ++j) {
            EXPECT_NE(bodies[i]->material->color, bodies[j]->material->color);
            EXPECT_NE(bodies[i]->size, bodies[j]->size);
        }
    }

    // Two copies of one car: painting one leaves the other as it was.
    SceneObject& again = engine.Instantiate(*cars->vehicles[0]);
    // A reference to the renderer's own material, so the colour set through it is what this copy
    // wears; the last check reads it back from the renderer.
    auto& paint = again.transform().Find("Body")->object().Get<MeshRenderer>()->material;
    EXPECT_NE(paint, bodies[0]->material);
    paint->color = Color::Green();
    // The car already standing must keep its colour. Were the material shared between copies,
    // repainting one would repaint every car of that kind.
    EXPECT_NE(bodies[0]->material->color, Color::Green());
    EXPECT_EQ(again.transform().Find("Body")->object().Get<MeshRenderer>()->material->color, Color::Green());
}

TEST(SceneLookCars, TheDrivingCameraFollowsTheCarFromBehindAndAbove) {
    Engine engine;
    RegisterGame(engine);
    engine.LoadScene("Day_Scene");
    engine.RunFrames(180, kDt);  // the spawn, the binding one second later, and settling
    SceneObject* car = engine.FindWithTag("Player");
    Camera* camera = Camera::Main(engine);
    ASSERT_TRUE(car && camera);
    // The main camera must be the one the player camera sits on, or the positions below would
    // belong to some other view.
    EXPECT_EQ(&camera->object(), &PlayerCamera::Find(engine)->object());
    Vector3 carAt = car->transform().Position(), at = camera->transform().Position();
    // The dot product measures how far the camera lies along the car's heading. With the car at
    // the origin facing (0, 0, 1) and the camera at (0, 3, -6) it is -6, which passes; a camera 3
    // behind gives -3 and fails.
    EXPECT_LT(Dot(at - carAt, car->transform().Forward()), -4);                   // behind
    EXPECT_GT(at.y - carAt.y, 1.5f);                                              // above
    // For two unit vectors the dot product is the cosine of the angle between them; 0.9 allows
    // about 26 degrees off the car.
    EXPECT_GT(Dot(camera->transform().Forward(), Normalized(carAt - at)), 0.9f);  // looking at it
}

}  // namespace
}  // namespace carpark
