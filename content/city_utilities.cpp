/*
 * Adds the city's extras: a light-mode row in the lights drawer, a tools drawer with cone and
 * traffic buttons, two walkers and a smoking chimney. The buttons are tied to the things they act
 * on mainly by tag: one function tags the cone points, cones and parked cars and gives the same
 * tags to the click handlers. It relies on objects built earlier and looked up by name, so the
 * streets and the driving interface must come first. The finished drawer is later found by path
 * when the interface is laid out.
 */
#include "content/city_utilities.h"

#include <string>

#include "content/drawers.h"
#include "content/layout_table.h"
#include "content/pedestrian.h"
#include "content/scenery.h"
#include "content/widgets.h"
#include "platform/physics/collider.h"
#include "ui/button_click_handler.h"
#include "ui/button_enable_and_distroy.h"
#include "ui/button_selector.h"
#include "vehicle/universal_light_controller.h"

namespace carpark {

namespace {

using S = PrimitiveShape;

inline constexpr char kConePoint[] = "ConePoint";
inline constexpr char kCone[] = "Cone";
inline constexpr char kParkedCar[] = "ParkedCar";

// The light-mode buttons as a row that shows the mode in use; the arrow beside it moves on.
void LightModeRow(SceneBuilder& scene, SceneObject& canvas) {
    // Without the controller or its drawer, the row and the arrow are both left out.
    SceneObject* lights = FindPath(canvas, "CarLights");
    SceneObject* menu = FindPath(canvas, "CarLights/LightsMenu");
    auto* controller = lights ? lights->Get<UniversalLightController>() : nullptr;
    if (!controller || !menu) return;
    auto& selector = lights->Add<ButtonSelector>();
    // The order counts: a button's position here is the number the arrow passes to the row, so it
    // must match the light mode's number.
    for (const char* name : {"LightsStatic", "LightsFlicker", "LightsFade"})
        if (Transform* t = menu->transform().Find(name)) selector.buttons.emplace_back(t->object().Get<Button>());
    Ref<ButtonSelector> row(selector);
    OnClick(MakeButton(scene, "NextLightMode", *menu, "Next mode"), *controller, [row](UniversalLightController& c) {
        // Wraps round the three modes: from 2, (2 + 1) % 3 gives 0. The same number goes to the
        // controller and the row, which keeps them in step.
        int32_t next = (static_cast<int32_t>(c.currentMode) + 1) % 3;
        c.SetLightMode(next);
        if (row) row->OnButtonClicked(next);
    });
}

// Four cone points ahead of the car's spawn on the plaza, a button that puts a cone on each and one
// that clears them.
void Cones(SceneBuilder& scene, SceneObject& tools) {
    auto& points = scene.Object("ConePoints");
    int n = 0;
    // Two rows of two, numbered from the near left: points 1 and 2 at z = 8, points 3 and 4 at z =
    // 14.
    for (float z : {8.0f, 14.0f})
        for (float x : {-2.5f, 2.5f})
            scene.Object("ConePoint" + std::to_string(++n), points).Tagged(kConePoint).At({x, 0, z});

    MaterialRef orange = MakeMaterial("Cone", {1, 0.45f, 0.05f, 1});
    TemplateRef cone = MakeTemplate(kCone, [orange](SceneObject& root, SceneBuilder&) {
        // Set inside the template so that every cone made from it carries the tag the clear button
        // looks for.
        root.SetTag(kCone);
        constexpr Vector3 kSize{0.4f, 0.7f, 0.4f};
        AddShape(root, S::Cylinder, kSize, orange, AddStandingCollider(root, kSize).center());
    });

    Button& spawn = MakeButton(scene, "SpawnCones", tools, "Cones");
    auto& spawner = spawn.object().Add<ButtonClickHandler>();
    spawner.templatesToSpawn = {cone};
    spawner.spawnPointTags = {kConePoint};
    OnClick(spawn, spawner, &ButtonClickHandler::OnButtonClick);

    Button& clear = MakeButton(scene, "ClearCones", tools, "Clear cones");
    auto& clearer = clear.object().Add<ButtonEnableAndDistroy>();
    clearer.destroyTags = {kCone};
    OnClick(clear, clearer, &ButtonEnableAndDistroy::OnButtonClick);
}

// Walkers crossing the plaza and the parked cars: "TrafficOff" stops the walkers (their behaviour,
// by class name) and takes the parked cars away (by tag); "TrafficOn" brings both back.
void Traffic(SceneBuilder& scene, SceneObject& tools) {
    // Tags the cars themselves, not their cabins, which lie a level deeper. Without "ParkedCars"
    // the walkers and buttons are still built.
    if (SceneObject* parked = scene.engine().Find("ParkedCars"))
        for (Transform* car : parked->transform().children()) car->object().SetTag(kParkedCar);

    MaterialRef coat = MakeMaterial("Coat", {0.25f, 0.3f, 0.55f, 1});
    auto& walkers = scene.Object("Pedestrians");
    // The walkers start at opposite ends, one on each side of the car's spawn.
    const std::pair<Vector3, Vector3> paths[] = {{{-10, 0, -14}, {-10, 0, 14}}, {{10, 0, 14}, {10, 0, -14}}};
    int n = 0;
    for (auto [from, to] : paths) {
        auto& o = scene.Object("Pedestrian" + std::to_string(++n), walkers).Tagged("Pedestrian").At(from);
        // Raised by half its height of 1.7 so that the capsule stands on the ground.
        AddShape(o, S::Capsule, {0.5f, 1.7f, 0.5f}, coat, {0, 0.85f, 0});
        auto& walker = o.Add<Pedestrian>();
        walker.from = from;
        walker.to = to;
    }

    Button& off = MakeButton(scene, "TrafficOff", tools, "Traffic off");
    auto& offHandler = off.object().Add<ButtonClickHandler>();
    offHandler.scriptNamesToDisable = {"Pedestrian"};
    offHandler.tagsToDisable = {kParkedCar};
    OnClick(off, offHandler, &ButtonClickHandler::OnButtonClick);

    Button& on = MakeButton(scene, "TrafficOn", tools, "Traffic on");
    auto& onHandler = on.object().Add<ButtonEnableAndDistroy>();
    // Must name the same script and tag as the "off" handler, or something switched off would stay
    // off.
    onHandler.scriptNamesToEnable = {"Pedestrian"};
    onHandler.tagsToEnable = {kParkedCar};
    OnClick(on, onHandler, &ButtonEnableAndDistroy::OnButtonClick);
}

// A chimney in the plaza's north-east corner, smoking.
void Chimney(SceneBuilder& scene) {
    auto& chimney = Scenery(scene, "Chimney", nullptr, S::Cylinder, {16, 0, 16}, {1.2f, 9, 1.2f},
                            MakeMaterial("Brick", {0.55f, 0.25f, 0.2f, 1}));
    // Just above the chimney's 9 m top, turned to blow upwards.
    auto& smoke = scene.Object("ChimneySmoke", chimney).At({0, 9.2f, 0}, {-90, 0, 0});
    // At 6 a second living 4 seconds, about 24 puffs exist at once, below the cap of 40.
    AddSmoke(smoke, {.rate = 6,
                     .lifetime = 4,
                     .speed = 1.2f,
                     .cone = 20,
                     .size = 1,
                     .color = {0.5f, 0.5f, 0.52f, 0.5f},
                     .maxParticles = 40});
}

}  // namespace

void AddCityUtilities(SceneBuilder& scene, SceneObject& canvas) {
    LightModeRow(scene, canvas);
    // The cones and the traffic switches in a drawer of their own.
    SceneObject& tools = MakeDrawer(scene, canvas, "ToolsMenu");
    Cones(scene, tools);
    Traffic(scene, tools);
    Chimney(scene);
}

}  // namespace carpark
