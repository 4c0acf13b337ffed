#include "content/police_units.h"

#include "content/cars.h"
#include "content/lifetime.h"
#include "content/scenery.h"
#include "platform/core/engine.h"
#include "platform/math/scalar.h"
#include "platform/media/audio_clip.h"
#include "platform/media/audio_source.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "police/helicopter_chase_ai.h"
#include "police/police_car_with_patrol.h"

namespace carpark {

namespace {

using S = PrimitiveShape;

constexpr float kCarMass = 1500;
constexpr Vector3 kCarBody{1.9f, 1.0f, 4.7f};
constexpr float kBodyLift = 0.35f;
constexpr float kWheelRadius = 0.34f;
constexpr float kTrack = 1.6f, kWheelbase = 2.8f;

struct PoliceLooks {
    MaterialRef paint = MakeMaterial("Police Paint", {0.08f, 0.1f, 0.16f, 1});
    MaterialRef doors = MakeMaterial("Police White", {0.95f, 0.95f, 0.95f, 1});
    MaterialRef glass = MakeGlass();
    MaterialRef tyre = MakeMaterial("Tyre", {0.05f, 0.05f, 0.05f, 1});
    MaterialRef red = MakeMaterial("Siren Red", {1, 0.08f, 0.05f, 1}, "Unlit/Color");
    MaterialRef blue = MakeMaterial("Siren Blue", {0.1f, 0.25f, 1, 1}, "Unlit/Color");
};

Light& SirenLamp(SceneBuilder& scene, SceneObject& car, const char* name, float x, const MaterialRef& look) {
    auto& o = scene.Object(name, car).At({x, kBodyLift + kCarBody.y + 0.1f, -0.2f});
    AddShape(o, S::Box, {0.45f, 0.16f, 0.3f}, look);
    auto& light = o.Add<Light>();
    light.type = LightType::Point;
    light.color = look->color;
    light.intensity = 3;
    light.range = 12;
    return light;
}

}  // namespace

Behaviour& AddPoliceCar(SceneBuilder& scene, std::string name, Vector3 at, float yaw,
                        const std::vector<Vector3>& patrol, SceneObject& points) {
    static const PoliceLooks looks;
    auto& car = scene.Object(name).At(at, {0, yaw, 0}).Tagged("Police");
    auto& body = car.Add<Rigidbody>();
    body.SetMass(kCarMass);
    // Little drag, so that the chase torque can carry it past the fastest car's top speed; its
    // driver keeps it to what the corners and the stop allow.
    body.drag = 0.05f;
    body.angularDrag = 0.5f;
    body.SetCenterOfMass({0, kBodyLift + 0.1f, 0});
    auto& box = car.Add<BoxCollider>();
    box.SetSize(kCarBody);
    box.SetCenter({0, kBodyLift + kCarBody.y / 2, 0});

    auto& police = car.Add<PoliceCarWithPatrol>();
    police.SetEnabled(false);
    // Its driver brakes ahead of the stop, so it stops at the stop distance: 7 m between centres
    // leaves about 2 m between bumpers, close enough to hem the player's car in. Braking hard lets
    // it come down from the top speed late, and a tighter lock lets it turn away from the car when
    // the chase ends.
    police.stopDistance = 7;
    police.brakeForce = 1500;
    police.maxSteerAngle = 40;
    // Routes round the blocks; the car itself or the player's car may stand in the band the bake
    // keeps clear along kerbs and walls.
    auto& agent = car.Add<NavMeshAgent>();
    agent.reach = {8, 2, 8};
    police.agent = agent;
    police.topSpeed = FastestCarTopSpeed();
    police.patrolTopSpeed = 30 / kKmhPerMs;

    float x = kTrack / 2, z = kWheelbase / 2, top = kWheelRadius + 0.15f;
    auto wheel = [&](const char* suffix, float wx, float wz, Ref<WheelCollider>& col, Ref<SceneObject>& mesh) {
        auto& w = scene.Object(std::string("Wheel") + suffix, car).At({wx, top, wz}).Add<WheelCollider>();
        w.radius = kWheelRadius;
        w.suspensionDistance = 0.2f;
        w.suspensionSpring = {kCarMass * 30.0f, kCarMass * 3.5f, 0.5f};
        w.sidewaysFriction.stiffness = 1.6f;
        w.forwardFriction.stiffness = 1.5f;
        col = w;
        // The model is its own object: the driver poses it where the collider's wheel is.
        auto& m = scene.Object(std::string("WheelMesh") + suffix, car).At({wx, top - 0.1f, wz});
        auto& r = AddShape(m, S::Cylinder, {2 * kWheelRadius, 0.26f, 2 * kWheelRadius}, looks.tyre);
        r.rotation = Quaternion::Euler(0, 0, 90);
        mesh = m;
    };
    wheel("FL", -x, z, police.wheelFL, police.meshFL);
    wheel("FR", x, z, police.wheelFR, police.meshFR);
    wheel("RL", -x, -z, police.wheelRL, police.meshRL);
    wheel("RR", x, -z, police.wheelRR, police.meshRR);

    float lower = kCarBody.y * 0.55f;
    AddShape(scene.Object("Body", car).At({0, kBodyLift + lower / 2, 0}), S::Box, {kCarBody.x, lower, kCarBody.z},
             looks.paint);
    AddShape(scene.Object("Doors", car).At({0, kBodyLift + lower / 2, 0}), S::Box,
             {kCarBody.x + 0.02f, lower * 0.6f, kCarBody.z * 0.4f}, looks.doors);
    float cabin = kCarBody.y - lower;
    AddShape(scene.Object("Cabin", car).At({0, kBodyLift + lower + cabin / 2, -0.2f}), S::Box,
             {kCarBody.x * 0.86f, cabin, kCarBody.z * 0.45f}, looks.glass);
    police.sirenLightLeft = SirenLamp(scene, car, "SirenLeft", -0.3f, looks.red);
    police.sirenLightRight = SirenLamp(scene, car, "SirenRight", 0.3f, looks.blue);

    auto& siren = scene.Object("Siren", car).Add<AudioSource>();
    siren.clip = MakeAudioClip("police_siren", 2.0f);
    siren.loop = true;
    siren.playOnAwake = false;
    police.sirenSound = siren;

    int n = 0;
    for (Vector3 p : patrol)
        police.patrolPoints.push_back(scene.Object(name + "_Point" + std::to_string(++n), points).At(p));
    return police;
}

Behaviour& AddPoliceHelicopter(SceneBuilder& scene, Vector3 pad, float yaw) {
    auto hull = MakeMaterial("Helicopter Paint", {0.1f, 0.12f, 0.2f, 1});
    auto white = MakeMaterial("Helicopter White", {0.92f, 0.92f, 0.92f, 1});
    auto glass = MakeGlass();
    auto blade = MakeMaterial("Rotor Blade", {0.15f, 0.15f, 0.15f, 1});
    auto flashLook = MakeMaterial("Muzzle Flash", {1, 0.85f, 0.3f, 1}, "Unlit/Color");
    auto padLook = MakeMaterial("Helipad", {0.3f, 0.32f, 0.3f, 1});
    auto markLook = MakeMaterial("Helipad Mark", {0.95f, 0.85f, 0.2f, 1});

    auto& padObject = Scenery(scene, "Helipad", nullptr, S::Cylinder, pad, {14, 0.05f, 14}, padLook);
    AddShape(scene.Object("Mark", padObject).At({0, 0.06f, 0}), S::Box, {1.2f, 0.02f, 6}, markLook);

    // No collider: it is moved by hand every frame and its shots leave from under it.
    auto& heli = scene.Object("Helicopter").At(pad, {0, yaw, 0});
    AddShape(heli, S::Capsule, {2.4f, 2.6f, 6}, hull, {0, 1.5f, 0}).rotation = Quaternion::Euler(90, 0, 0);
    AddShape(scene.Object("Canopy", heli).At({0, 1.9f, 2.2f}), S::Sphere, {2, 1.6f, 2}, glass);
    AddShape(scene.Object("TailBoom", heli).At({0, 1.8f, -5}), S::Box, {0.5f, 0.5f, 5}, hull);
    AddShape(scene.Object("TailFin", heli).At({0, 2.6f, -7.3f}), S::Box, {0.15f, 1.6f, 1}, white);
    for (float side : {-1.0f, 1.0f})
        AddShape(scene.Object(side < 0 ? "SkidLeft" : "SkidRight", heli).At({side * 1.1f, 0.1f, 0}), S::Box,
                 {0.12f, 0.12f, 4.5f}, blade);

    auto& rotor = scene.Object("MainRotor", heli).At({0, 3.1f, 0});
    AddShape(rotor, S::Box, {11, 0.06f, 0.35f}, blade);
    AddShape(scene.Object("Blade2", rotor), S::Box, {0.35f, 0.06f, 11}, blade);

    auto& ai = heli.Add<HelicopterChaseAI>();
    ai.SetEnabled(false);
    ai.mainRotor = rotor;

    auto& beam = scene.Object("Searchlight", heli).At({0, 0.4f, 2.6f}, {60, 0, 0});
    auto& spot = beam.Add<Light>();
    spot.type = LightType::Spot;
    spot.color = {1, 0.97f, 0.9f, 1};
    spot.range = 60;
    spot.spotAngle = 25;
    ai.spotlight = spot;

    auto& siren = scene.Object("Siren", heli).Add<AudioSource>();
    siren.clip = MakeAudioClip("helicopter_siren", 2.5f);
    siren.loop = true;
    siren.playOnAwake = false;
    ai.sirenAudio = siren;
    auto& takeoff = heli.Add<AudioSource>();
    takeoff.clip = MakeAudioClip("helicopter_takeoff", 4.0f);
    takeoff.playOnAwake = false;
    ai.takeoffAudio = takeoff;

    // Under the nose, pitched down towards where the car is while it follows: 25 m above and
    // 15 m behind.
    auto& fire = scene.Object("FirePoint", heli).At({0, 0.3f, 3.2f}, {59, 0, 0});
    ai.firePoint = fire;
    auto& flash = scene.Object("MuzzleFlash", fire);
    AddShape(flash, S::Sphere, {0.5f, 0.5f, 0.5f}, flashLook);
    ai.muzzleFlash = flash;

    ai.bulletTemplate = MakeTemplate("Bullet", [flashLook](SceneObject& root, SceneBuilder&) {
        auto& body = root.Add<Rigidbody>();
        body.SetMass(0.05f);
        root.Add<SphereCollider>().SetRadius(0.08f);
        AddShape(root, S::Capsule, {0.1f, 0.5f, 0.1f}, flashLook).rotation = Quaternion::Euler(90, 0, 0);
        root.Add<Lifetime>().seconds = 3;
    });
    return ai;
}

}  // namespace carpark
