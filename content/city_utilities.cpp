#include "content/city_utilities.h"

#include <string>

#include "content/layout_table.h"
#include "content/pedestrian.h"
#include "content/scenery.h"
#include "content/widgets.h"
#include "platform/packages/styled_label.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"
#include "ui/button_click_handler.h"
#include "ui/button_enable_and_distroy.h"
#include "ui/button_selector.h"
#include "ui/image_transparency_toggle.h"
#include "vehicle/speedo_meter_ui.h"
#include "vehicle/universal_light_controller.h"

namespace carpark {

namespace {

using S = PrimitiveShape;

inline constexpr char kConePoint[] = "ConePoint";
inline constexpr char kCone[] = "Cone";
inline constexpr char kParkedCar[] = "ParkedCar";

// "HideHUD" turns the driving interface transparent and back; "ShowHUD" always brings it back.
void HudSwitch(SceneBuilder& scene, SceneObject& canvas) {
    auto& location = scene.Object("Location", canvas).Add<StyledLabel>();
    location.text = "Downtown";
    location.fontSize = 28;

    auto& hud = scene.Object("HudVisibility").Add<ImageTransparencyToggle>();
    for (const char* name : {"Title", "SpeedText", "DriftMode", "DriftControl", "CarLights", "Location"}) {
        Transform* t = canvas.transform().Find(name);
        if (!t) continue;
        for (Image* image : t->object().GetAllInChildren<Image>(true)) hud.images.push_back({image, image->color.a});
        for (TextLabel* label : t->object().GetAllInChildren<TextLabel>(true))
            if (!label->object().Get<SpeedoMeterUI>())  // repainted by the speedometer every frame
                hud.texts.push_back({label, nullptr, label->color.a});
        for (StyledLabel* label : t->object().GetAllInChildren<StyledLabel>(true))
            hud.texts.push_back({nullptr, label, label->color.a});
    }
    OnClick(MakeButton(scene, "HideHUD", canvas, "Hide HUD"), hud, &ImageTransparencyToggle::ToggleTransparency);
    OnClick(MakeButton(scene, "ShowHUD", canvas, "Show HUD"), hud, &ImageTransparencyToggle::OriginalToggle);
}

// The light-mode buttons as a row that shows the mode in use; the arrow beside it moves on.
void LightModeRow(SceneBuilder& scene, SceneObject& canvas) {
    Transform* lights = canvas.transform().Find("CarLights");
    auto* controller = lights ? lights->object().Get<UniversalLightController>() : nullptr;
    if (!controller) return;
    auto& selector = lights->object().Add<ButtonSelector>();
    for (const char* name : {"LightsStatic", "LightsFlicker", "LightsFade"})
        if (Transform* t = lights->Find(name)) selector.buttons.emplace_back(t->object().Get<Button>());
    Ref<ButtonSelector> row(selector);
    OnClick(MakeButton(scene, "NextLightMode", canvas, ">"), *controller, [row](UniversalLightController& c) {
        int32_t next = (static_cast<int32_t>(c.currentMode) + 1) % 3;
        c.SetLightMode(next);
        if (row) row->OnButtonClicked(next);
    });
}

// Four cone points ahead of the car's spawn on the plaza, a button that puts a cone on each and one
// that clears them.
void Cones(SceneBuilder& scene, SceneObject& canvas) {
    auto& points = scene.Object("ConePoints");
    int n = 0;
    for (float z : {8.0f, 14.0f})
        for (float x : {-2.5f, 2.5f})
            scene.Object("ConePoint" + std::to_string(++n), points).Tagged(kConePoint).At({x, 0, z});

    MaterialRef orange = MakeMaterial("Cone", {1, 0.45f, 0.05f, 1});
    TemplateRef cone = MakeTemplate(kCone, [orange](SceneObject& root, SceneBuilder&) {
        root.SetTag(kCone);
        constexpr Vector3 kSize{0.4f, 0.7f, 0.4f};
        AddShape(root, S::Cylinder, kSize, orange, AddStandingCollider(root, kSize).center());
    });

    Button& spawn = MakeButton(scene, "SpawnCones", canvas, "Cones");
    auto& spawner = spawn.object().Add<ButtonClickHandler>();
    spawner.templatesToSpawn = {cone};
    spawner.spawnPointTags = {kConePoint};
    OnClick(spawn, spawner, &ButtonClickHandler::OnButtonClick);

    Button& clear = MakeButton(scene, "ClearCones", canvas, "Clear cones");
    auto& clearer = clear.object().Add<ButtonEnableAndDistroy>();
    clearer.destroyTags = {kCone};
    OnClick(clear, clearer, &ButtonEnableAndDistroy::OnButtonClick);
}

// Walkers crossing the plaza and the parked cars: "TrafficOff" stops the walkers (their behaviour,
// by class name) and takes the parked cars away (by tag); "TrafficOn" brings both back.
void Traffic(SceneBuilder& scene, SceneObject& canvas) {
    if (SceneObject* parked = scene.engine().Find("ParkedCars"))
        for (Transform* car : parked->transform().children()) car->object().SetTag(kParkedCar);

    MaterialRef coat = MakeMaterial("Coat", {0.25f, 0.3f, 0.55f, 1});
    auto& walkers = scene.Object("Pedestrians");
    const std::pair<Vector3, Vector3> paths[] = {{{-10, 0, -14}, {-10, 0, 14}}, {{10, 0, 14}, {10, 0, -14}}};
    int n = 0;
    for (auto [from, to] : paths) {
        auto& o = scene.Object("Pedestrian" + std::to_string(++n), walkers).Tagged("Pedestrian").At(from);
        AddShape(o, S::Capsule, {0.5f, 1.7f, 0.5f}, coat, {0, 0.85f, 0});
        auto& walker = o.Add<Pedestrian>();
        walker.from = from;
        walker.to = to;
    }

    Button& off = MakeButton(scene, "TrafficOff", canvas, "Traffic off");
    auto& offHandler = off.object().Add<ButtonClickHandler>();
    offHandler.scriptNamesToDisable = {"Pedestrian"};
    offHandler.tagsToDisable = {kParkedCar};
    OnClick(off, offHandler, &ButtonClickHandler::OnButtonClick);

    Button& on = MakeButton(scene, "TrafficOn", canvas, "Traffic on");
    auto& onHandler = on.object().Add<ButtonEnableAndDistroy>();
    onHandler.scriptNamesToEnable = {"Pedestrian"};
    onHandler.tagsToEnable = {kParkedCar};
    OnClick(on, onHandler, &ButtonEnableAndDistroy::OnButtonClick);
}

// A chimney in the plaza's north-east corner, smoking.
void Chimney(SceneBuilder& scene) {
    auto& chimney = Scenery(scene, "Chimney", nullptr, S::Cylinder, {16, 0, 16}, {1.2f, 9, 1.2f},
                            MakeMaterial("Brick", {0.55f, 0.25f, 0.2f, 1}));
    auto& smoke = scene.Object("ChimneySmoke", chimney).At({0, 9.2f, 0}, {-90, 0, 0});
    AddSmoke(smoke, {.rate = 6, .lifetime = 4, .speed = 1.2f, .cone = 20, .size = 1,
                     .color = {0.5f, 0.5f, 0.52f, 0.5f}, .maxParticles = 40});
}

}  // namespace

void AddCityUtilities(SceneBuilder& scene, SceneObject& canvas) {
    HudSwitch(scene, canvas);
    LightModeRow(scene, canvas);
    Cones(scene, canvas);
    Traffic(scene, canvas);
    Chimney(scene);

    using namespace anchor;
    ApplyLayout(canvas, {
        Place("Location", Top, {0, -52}, {240, 36}),
        Place("HideHUD", TopRight, {-20, -364}, {200, 52}),
        Place("ShowHUD", TopRight, {-20, -424}, {200, 52}),
        Place("NextLightMode", TopLeft, {208, -88}, {64, 56}),
        Place("SpawnCones", TopLeft, {20, -284}, {180, 56}),
        Place("ClearCones", TopLeft, {20, -348}, {180, 56}),
        Place("TrafficOff", TopLeft, {20, -412}, {180, 56}),
        Place("TrafficOn", TopLeft, {20, -476}, {180, 56}),
    });
}

}  // namespace carpark
