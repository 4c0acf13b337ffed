// The open city: a grid of blocks round a central plaza where the player's car is spawned, with
// police cars patrolling the ring road round the plaza and a police helicopter on its pad. The
// same streets are built under each environment; only the light, the sky and the weather change.
// "Scene_Morning" carries the objects of every weather and both times of day, the ones it does
// not show inactive, so that they can be switched inside it.
#include "content/city_scene.h"

#include <string>
#include <utility>
#include <vector>

#include "content/city_cameras.h"
#include "content/city_chase.h"
#include "content/city_hud.h"
#include "content/city_utilities.h"
#include "content/delayed_activation.h"
#include "content/drawers.h"
#include "content/layout_table.h"
#include "content/pause_menu.h"
#include "content/player_camera_rig.h"
#include "content/player_car_lamps.h"
#include "content/police_units.h"
#include "content/scenery.h"
#include "content/touch_drive_controls.h"
#include "content/widgets.h"
#include "flow/weather_manager.h"
#include "platform/core/engine.h"
#include "platform/nav/nav_scene_settings.h"
#include "platform/nav/nav_walkable.h"
#include "platform/packages/styled_label.h"
#include "platform/physics/collider.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "police/chase_ending.h"
#include "ui/toggleby_name_with_switch.h"
#include "vehicle/drift_mode_button.h"
#include "vehicle/drift_toggle_control.h"
#include "vehicle/speedo_meter_ui.h"
#include "vehicle/universal_light_controller.h"

namespace carpark {

namespace {

using S = PrimitiveShape;

enum class Weather { Clear, Rainy, Overcast };
enum class TimeOfDay { Morning, Afternoon };

// What sets one environment apart.
struct Environment {
    const char* scene;
    TimeOfDay time;
    Weather weather;
    bool everyVariant;  // carries the other weathers and times too, inactive
};

constexpr Environment kEnvironments[] = {
    {"Scene_Morning", TimeOfDay::Morning, Weather::Clear, true},
    {"Scene_Afternoon", TimeOfDay::Afternoon, Weather::Clear, false},
    {"Scene_Clear weather", TimeOfDay::Afternoon, Weather::Clear, false},
    {"Scene_Rainy", TimeOfDay::Morning, Weather::Rainy, false},
    {"scene_overcast", TimeOfDay::Afternoon, Weather::Overcast, false},
};

// The sky seen behind the city: the camera's clear colour; under an overcast sky or rain it is
// the grey of the fog.
Color SkyColor(const Environment& e) {
    if (e.weather == Weather::Rainy) return {0.42f, 0.45f, 0.5f, 1};
    if (e.weather == Weather::Overcast) return {0.6f, 0.62f, 0.65f, 1};
    return e.time == TimeOfDay::Morning ? Color{0.62f, 0.75f, 0.9f, 1} : sky::Day;
}

// ---- streets ----

// Blocks of 40 m with 14 m roads between and round them: block centres at -54, 0 and 54 on both
// axes, road centre lines at -81, -27, 27 and 81.
constexpr float kBlock = 40, kRoad = 14, kPitch = kBlock + kRoad;
constexpr float kRing = kPitch / 2;      // the ring road round the plaza
constexpr float kOuter = kPitch * 1.5f;  // the ring road round the city
constexpr float kKerb = 0.15f;
// The south-east block holds the helicopter's pad in place of buildings, clear for its rotor.
constexpr int kHelipadBlock[2] = {1, -1};

struct CityLooks {
    MaterialRef asphalt = MakeMaterial("Asphalt", {0.2f, 0.21f, 0.23f, 1});
    MaterialRef laneMark = MakeMaterial("Lane Mark", {0.95f, 0.95f, 0.9f, 1});
    MaterialRef pavement = MakeMaterial("Pavement", {0.62f, 0.6f, 0.57f, 1});
    MaterialRef plaza = MakeMaterial("Plaza Stone", {0.72f, 0.68f, 0.6f, 1});
    MaterialRef grass = MakeMaterial("Grass", {0.3f, 0.55f, 0.25f, 1});
    MaterialRef pole = MakeMaterial("Lamp Pole", {0.25f, 0.26f, 0.28f, 1});
    MaterialRef lampGlow = MakeMaterial("Lamp Glow", {1, 0.92f, 0.7f, 1}, "Unlit/Color");
    MaterialRef ramp = MakeMaterial("Ramp", {0.85f, 0.55f, 0.1f, 1});
    MaterialRef glass = MakeGlass();
    std::vector<MaterialRef> walls = {
        MakeMaterial("Brick", {0.6f, 0.32f, 0.25f, 1}),
        MakeMaterial("Concrete", {0.7f, 0.7f, 0.68f, 1}),
        MakeMaterial("Sandstone", {0.82f, 0.72f, 0.55f, 1}),
        MakeMaterial("Blue Glass", {0.35f, 0.5f, 0.65f, 1}),
    };
    std::vector<MaterialRef> paints = {
        MakeMaterial("Parked Red", {0.7f, 0.12f, 0.1f, 1}),
        MakeMaterial("Parked Silver", {0.7f, 0.72f, 0.75f, 1}),
        MakeMaterial("Parked Green", {0.2f, 0.4f, 0.25f, 1}),
    };
};

// A solid box standing on the ground, seen and collided with.
SceneObject& Solid(SceneBuilder& scene, std::string name, SceneObject& parent, Vector3 at, Vector3 size,
                   const MaterialRef& look, Vector3 euler = {}) {
    auto& o = scene.Object(std::move(name), parent).At(at, euler);
    AddShape(o, S::Box, size, look, AddStandingCollider(o, size).center());
    return o;
}

constexpr const char* kStreetLightTag = "StreetLight";

// A switch for every street lamp's light, in the pause menu's settings: on at every start.
void AddStreetLampSwitch(SceneBuilder& scene, SceneObject& canvas) {
    SceneObject* settings = FindPath(canvas, "SettingsPanel");
    if (!settings) return;
    auto& lamps = scene.Object("StreetLampSwitch").Add<TogglebyNameWithSwitch>();
    for (SceneObject* light : scene.engine().FindAllWithTag(kStreetLightTag))
        lamps.objectsToToggle.emplace_back(*light);
    Toggle& toggle = MakeToggle(scene, "StreetLampsToggle", *settings, "Street lamps");
    toggle.SetIsOnWithoutNotify(lamps.toggleState);
    Ref<TogglebyNameWithSwitch> lampsRef(lamps);
    toggle.onValueChanged.AddListener([lampsRef](bool on) {
        if (!lampsRef) return;
        lampsRef->toggleState = on;
        lampsRef->ToggleAll();
    });
    using namespace anchor;
    ApplyLayout(canvas, {
                            Place("SettingsPanel/StreetLampsToggle", Center, {0, -110}, {360, 56}),
                            Place("SettingsPanel/CloseSettings", Center, {0, -200}, {300, 64}),
                        });
}

void StreetLamp(SceneBuilder& scene, SceneObject& parent, const std::string& name, Vector3 at, const CityLooks& looks) {
    auto& lamp = Scenery(scene, name, &parent, S::Cylinder, at, {0.2f, 5, 0.2f}, looks.pole);
    auto& head = scene.Object("Head", lamp).At({0, 5.1f, 0}, {90, 0, 0});
    AddShape(head, S::Sphere, {0.5f, 0.5f, 0.5f}, looks.lampGlow);
    // The light on an object of its own, which the settings' street lamp switch turns off.
    auto& glow = scene.Object("Glow", head);
    glow.SetTag(kStreetLightTag);
    auto& light = glow.Add<Light>();
    light.type = LightType::Spot;  // shining down on the pavement
    light.color = looks.lampGlow->color;
    light.intensity = 1.5f;
    light.range = 12;
    light.spotAngle = 80;
}

void ParkedCar(SceneBuilder& scene, SceneObject& parent, const std::string& name, Vector3 at, float yaw,
               const MaterialRef& paint, const CityLooks& looks) {
    auto& car = Solid(scene, name, parent, at, {1.9f, 0.8f, 4.4f}, paint, {0, yaw, 0});
    car.Get<BoxCollider>()->SetSize({1.9f, 1.4f, 4.4f});
    car.Get<BoxCollider>()->SetCenter({0, 0.7f, 0});
    AddShape(scene.Object("Cabin", car).At({0, 1.1f, -0.2f}), S::Box, {1.65f, 0.6f, 2.2f}, looks.glass);
}

// An outer block: a raised pavement (the kerb) with buildings on it, or left open for the
// helicopter's pad, and lamps at its corners.
void Block(SceneBuilder& scene, SceneObject& city, int ix, int iz, bool buildings, const CityLooks& looks) {
    float cx = static_cast<float>(ix) * kPitch, cz = static_cast<float>(iz) * kPitch;
    std::string name = "Block_" + std::to_string(ix + 1) + "_" + std::to_string(iz + 1);
    auto& block = scene.Object(name, city).At({cx, 0, cz});
    Solid(scene, "Kerb", block, {}, {kBlock, kKerb, kBlock}, looks.pavement);
    // Four buildings of differing heights, all lower than the helicopter flies.
    int seed = (ix + 2) * 7 + (iz + 2) * 3;
    int n = 0;
    if (buildings)
        for (float bx : {-10.0f, 10.0f})
            for (float bz : {-10.0f, 10.0f}) {
                float height = 8.0f + static_cast<float>((seed + n * 5) % 4) * 3.5f;
                const MaterialRef& wall = looks.walls[static_cast<size_t>((seed + n) % 4)];
                ++n;
                Solid(scene, "Building" + std::to_string(n), block, {bx, kKerb, bz}, {16, height, 16}, wall);
            }
    int lamp = 0;
    for (float lx : {-18.5f, 18.5f})
        for (float lz : {-18.5f, 18.5f})
            StreetLamp(scene, block, "StreetLamp" + std::to_string(++lamp), {lx, kKerb, lz}, looks);
}

// The central plaza, level with the road so the police can reach a car parked on it.
void Plaza(SceneBuilder& scene, SceneObject& city, const CityLooks& looks) {
    auto& plaza = scene.Object("Plaza", city);
    Scenery(scene, "Paving", &plaza, S::Plane, {0, 0.01f, 0}, {kBlock, 0, kBlock}, looks.plaza);
    for (float x : {-14.0f, 14.0f})
        Scenery(scene, x < 0 ? "LawnWest" : "LawnEast", &plaza, S::Plane, {x, 0.02f, 10}, {8, 0, 14}, looks.grass);
    int lamp = 0;
    for (float lx : {-18.5f, 18.5f})
        for (float lz : {-18.5f, 18.5f})
            StreetLamp(scene, plaza, "StreetLamp" + std::to_string(++lamp), {lx, 0, lz}, looks);
}

void Roads(SceneBuilder& scene, SceneObject& city, const CityLooks& looks) {
    auto& roads = scene.Object("Roads", city);
    float length = 2 * kOuter + kRoad;
    int n = 0;
    for (float c : {-kOuter, -kRing, kRing, kOuter}) {
        Scenery(scene, "RoadX" + std::to_string(++n), &roads, S::Plane, {0, 0.005f, c}, {length, 0, kRoad},
                looks.asphalt);
        Scenery(scene, "RoadZ" + std::to_string(n), &roads, S::Plane, {c, 0.005f, 0}, {kRoad, 0, length},
                looks.asphalt);
        // Dashed centre lines between the junctions.
        for (int i = -3; i <= 3; ++i) {
            float along = static_cast<float>(i) * kPitch / 2 + kPitch / 4;
            std::string id = std::to_string(n) + "_" + std::to_string(i + 4);
            Scenery(scene, "MarkX" + id, &roads, S::Plane, {along, 0.012f, c}, {6, 0, 0.2f}, looks.laneMark);
            Scenery(scene, "MarkZ" + id, &roads, S::Plane, {c, 0.012f, along}, {0.2f, 0, 6}, looks.laneMark);
        }
    }
}

// Parked cars along the kerbs of the outer road, and two ramps on it.
void StreetFurniture(SceneBuilder& scene, SceneObject& city, const CityLooks& looks) {
    auto& parked = scene.Object("ParkedCars", city);
    const Vector3 spots[] = {{-kOuter - 5.5f, 0, -40}, {-kOuter - 5.5f, 0, 12}, {kOuter + 5.5f, 0, 30},
                             {kOuter + 5.5f, 0, -20},  {-30, 0, kOuter + 5.5f}, {45, 0, -kOuter - 5.5f}};
    int n = 0;
    for (Vector3 at : spots) {
        float yaw = std::abs(at.x) > kOuter ? 0.0f : 90.0f;
        ParkedCar(scene, parked, "ParkedCar" + std::to_string(n + 1), at, yaw,
                  looks.paints[static_cast<size_t>(n) % looks.paints.size()], looks);
        ++n;
    }
    auto& ramps = scene.Object("Ramps", city);
    // Rising 1.2 m over 8 m, in the middle of the outer road's west and north sides.
    Solid(scene, "RampWest", ramps, {-kOuter, -0.3f, -10}, {6, 0.6f, 8.1f}, looks.ramp, {-8.5f, 0, 0});
    Solid(scene, "RampNorth", ramps, {10, -0.3f, kOuter}, {8.1f, 0.6f, 6}, looks.ramp, {0, 0, 8.5f});
}

// ---- environment ----

void Sun(SceneBuilder& scene, SceneObject& parent, TimeOfDay time, bool active) {
    auto& o = scene.Object(time == TimeOfDay::Morning ? "MorningSun" : "AfternoonSun", parent);
    if (!active) o.SetActive(false);
    auto& light = o.Add<Light>();
    light.type = LightType::Directional;
    if (time == TimeOfDay::Morning) {
        o.At({0, 40, 0}, {18, 60, 0});  // low in the east
        light.color = {1, 0.85f, 0.68f, 1};
        light.intensity = 0.9f;
    } else {
        o.At({0, 40, 0}, {55, -150, 0});
        light.color = {1, 0.97f, 0.9f, 1};
        light.intensity = 1.2f;
    }
}

void Clouds(SceneBuilder& scene, SceneObject& parent, const MaterialRef& look, int count) {
    for (int i = 0; i < count; ++i) {
        float x = -90.0f + static_cast<float>((i * 53) % 180);
        float z = -80.0f + static_cast<float>((i * 37) % 160);
        Scenery(scene, "Cloud" + std::to_string(i + 1), &parent, S::Sphere, {x, 70, z}, {30, 6, 18}, look,
                static_cast<float>(i * 40));
    }
}

// The weather groups, named after their weather; in a scene of one weather only that group is
// built, in "Scene_Morning" all of them. Rain and overcast skies also turn the sky to the fog's
// grey (the camera's clear colour).
std::vector<std::pair<Weather, SceneObject*>> WeatherGroups(SceneBuilder& scene, const Environment& env) {
    std::vector<std::pair<Weather, SceneObject*>> groups;
    for (Weather w : {Weather::Clear, Weather::Rainy, Weather::Overcast}) {
        if (w != env.weather && !env.everyVariant) continue;
        const char* name = w == Weather::Clear   ? "Weather_Clear"
                           : w == Weather::Rainy ? "Weather_Rainy"
                                                 : "Weather_Overcast";
        auto& group = scene.Object(name);
        if (w == Weather::Clear)
            Clouds(scene, group, MakeMaterial("Cloud", {1, 1, 1, 0.85f}), 4);
        else
            Clouds(scene, group, MakeMaterial("Rain Cloud", {0.55f, 0.57f, 0.6f, 0.95f}), 10);
        if (w == Weather::Rainy) {
            // Falling from high over the plaza, spread wide enough to cover the streets round it.
            auto& rain = scene.Object("Rain", group).At({0, 35, 0}, {90, 0, 0}).Add<ParticleSystem>();
            rain.emission.rateOverTime = 500;
            rain.startLifetime = 2.5f;
            rain.startSpeed = 14;
            rain.coneAngle = 55;
            rain.gravityModifier = 1;
            rain.startSize = 0.06f;
            rain.startColor = {0.7f, 0.75f, 0.85f, 0.6f};
            rain.maxParticles = 1500;
        }
        if (w != env.weather) group.SetActive(false);
        groups.emplace_back(w, &group);
    }
    return groups;
}

// In "Scene_Morning": shows the weather and the time of day that the menu's city panel chose.
void AddWeatherManager(SceneBuilder& scene, const std::vector<std::pair<Weather, SceneObject*>>& groups,
                       SceneObject& times) {
    auto& manager = scene.Object("WeatherManager").Add<WeatherManager>();
    for (auto [weather, group] : groups)
        manager.allWeatherGroups.push_back({kCityWeathers[static_cast<int>(weather)], {group}});
    if (Transform* sun = times.transform().Find("MorningSun")) manager.morningObjects.push_back(&sun->object());
    if (Transform* sun = times.transform().Find("AfternoonSun")) manager.afternoonObjects.push_back(&sun->object());
}

// ---- the driving interface ----

struct DrivingInterface {
    SpeedoMeterUI* speedometer;
    DriftToggleControl* drift;
    PlayerCarLamps* lamps;
};

DrivingInterface AddDrivingInterface(SceneBuilder& scene, SceneObject& canvas) {
    auto& location = scene.Object("Location", canvas).Add<StyledLabel>();
    location.text = "Downtown";
    location.fontSize = 28;

    auto& speedLabel = Label(scene, "SpeedText", canvas, "0km/h");
    speedLabel.fontSize = 36;
    auto& speedo = speedLabel.object().Add<SpeedoMeterUI>();
    speedo.speedText = speedLabel;
    speedo.SetEnabled(false);

    // The drift switches in a drawer of their own.
    SceneObject& driftMenu = MakeDrawer(scene, canvas, "DriftMenu");
    auto& modeButton = MakeButton(scene, "DriftMode", driftMenu, "onDrift");
    auto& mode = modeButton.object().Add<DriftModeButton>();
    mode.toggleButton = modeButton;
    mode.buttonLabel = modeButton.object().transform().Find("Text")->object().Get<TextLabel>();
    auto& driftObject = scene.Object("DriftControl", driftMenu);
    auto& drift = driftObject.Add<DriftToggleControl>();
    drift.SetEnabled(false);
    OnClick(MakeButton(scene, "DriftOn", driftObject, "Drift on"), drift, &DriftToggleControl::EnableDrift);
    OnClick(MakeButton(scene, "DriftOff", driftObject, "Drift off"), drift, &DriftToggleControl::DisableDrift);

    // The lamps' controller stays active with its object while its drawer is closed: its
    // flicker and fade go on.
    auto& lightsObject = scene.Object("CarLights", canvas);
    auto& lampLink = lightsObject.Add<PlayerCarLamps>();
    lampLink.SetEnabled(false);
    auto& lights = lightsObject.Add<UniversalLightController>();
    lights.SetEnabled(false);  // switched on by the lamp link once it holds the car's lamps
    SceneObject& lightsMenu = MakeDrawer(scene, lightsObject, "LightsMenu");
    lights.toggleButton = MakeButton(scene, "Lights", lightsMenu, "Lights");
    const std::pair<const char*, LightMode> modes[] = {
        {"LightsStatic", LightMode::Static}, {"LightsFlicker", LightMode::Flicker}, {"LightsFade", LightMode::Fade}};
    for (auto [name, m] : modes) {
        std::string caption = std::string(name).substr(6);
        int value = static_cast<int>(m);
        OnClick(MakeButton(scene, name, lightsMenu, caption), lights,
                [value](UniversalLightController& c) { c.SetLightMode(value); });
    }

    AddPauseMenu(scene, canvas);
    return {&speedo, &drift, &lampLink};
}

// The police cars' routes: the streets and the plaza, with the kerbs, buildings, parked cars and
// ramps carved out wide enough for a car to turn past them.
void AddCityNavigation(SceneObject& ground) {
    auto& walkable = ground.Add<NavWalkable>();
    float across = 2 * (kOuter + kRoad);  // the outer road and a road's width of verge beyond it
    walkable.planeSize = {across, across};
    NavBakeSettings& bake = ground.Add<NavSceneSettings>().settings;
    bake.agentRadius = 2;
    bake.agentHeight = 2;
    bake.cellSize = 0.4f;
    // Below the kerbs' height, so that a kerb counts as a wall and not a step.
    bake.cellHeight = 0.05f;
    bake.maxClimb = 0.05f;
}

void BuildCity(SceneBuilder& scene, const Environment& env) {
    auto& ground = scene.Object("Ground");
    ground.Add<PlaneCollider>();
    AddCityNavigation(ground);
    CityLooks looks;
    AddShape(ground, S::Plane, {400, 0, 400}, MakeMaterial("Ground", {0.34f, 0.4f, 0.3f, 1}));

    auto& city = scene.Object("City");
    Roads(scene, city, looks);
    Plaza(scene, city, looks);
    for (int ix = -1; ix <= 1; ++ix)
        for (int iz = -1; iz <= 1; ++iz)
            if (ix != 0 || iz != 0) Block(scene, city, ix, iz, ix != kHelipadBlock[0] || iz != kHelipadBlock[1], looks);
    StreetFurniture(scene, city, looks);

    // The player's car, as in the parking scene: spawned in the middle of the plaza facing north.
    auto& cameraObject = AddPlayerCarRig(scene, {0, 0.1f, 0}, SkyColor(env));

    // Light and weather.
    auto& times = scene.Object("TimeOfDay");
    for (TimeOfDay t : {TimeOfDay::Morning, TimeOfDay::Afternoon})
        if (t == env.time || env.everyVariant) Sun(scene, times, t, t == env.time);
    auto groups = WeatherGroups(scene, env);
    if (env.everyVariant) AddWeatherManager(scene, groups, times);

    // The police: two cars on the ring road round the plaza, one each way, and the helicopter on
    // its pad in the south-east block. A police car stopped by the player on the plaza faces it
    // from the west or the east; the nearest patrol point then lies to its side (the middle of
    // the north or south road), so it turns away from the player's car on its way back.
    auto& points = scene.Object("PatrolPoints");
    const Vector3 nw{-kRing, 0, kRing}, n{0, 0, kRing}, ne{kRing, 0, kRing}, se{kRing, 0, -kRing}, s{0, 0, -kRing},
        sw{-kRing, 0, -kRing};
    Behaviour& police1 = AddPoliceCar(scene, "PoliceCar1", {-kRing, 0.1f, -12}, 0, {nw, n, ne, se, s, sw}, points);
    Behaviour& police2 = AddPoliceCar(scene, "PoliceCar2", {kRing, 0.1f, 12}, 180, {se, s, sw, nw, n, ne}, points);
    Behaviour& helicopter = AddPoliceHelicopter(scene, {kHelipadBlock[0] * kPitch, kKerb, kHelipadBlock[1] * kPitch},
                                                -45);

    auto& canvas = scene.Object("Canvas");
    DrivingInterface ui = AddDrivingInterface(scene, canvas);
    AddStreetLampSwitch(scene, canvas);
    AddCityUtilities(scene, canvas);
    AddCityCameras(scene, canvas, cameraObject);
    ChaseEnding& chaseEnding = AddCityChase(scene, canvas);
    AddHudSwitch(scene, canvas);
    // The fly camera's sticks take the corners while it flies.
    AddTouchDriveControls(scene, canvas, {"FlyControls"});
    FinishCityHud(scene, canvas);
    RaisePauseMenu(canvas);

    // Everything that looks for the player's car when it starts, started once the car is there
    // (it is spawned on the scene's second frame).
    auto& activation = scene.Object("StartAfterSpawn").Add<DelayedActivation>();
    activation.delay = 0.5f;
    activation.behaviours = {police1, police2, helicopter, *ui.speedometer, *ui.drift, *ui.lamps, chaseEnding};
}

}  // namespace

void RegisterCityScenes(SceneRegistry& scenes) {
    for (const Environment& env : kEnvironments)
        scenes.Register(
            env.scene, [env](SceneBuilder& scene) { BuildCity(scene, env); }, 60);
}

}  // namespace carpark
