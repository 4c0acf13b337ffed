#include "content/cars.h"

#include <algorithm>
#include <span>
#include <string>

#include "content/scenery.h"
#include "garage/color_loader.h"
#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/car_package.h"
#include "platform/packages/vehicle_list.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/light.h"
#include "vehicle/car_info.h"
#include "vehicle/drift_toggle.h"

namespace carpark {

namespace {

// What sets one car apart from another. Lengths in metres, from the car's origin on the ground.
struct CarDesign {
    std::string name;
    float mass;
    Vector3 bodySize;  // the collision box
    float bodyLift;    // bottom of the box above the origin
    float track;       // between left and right wheels
    float wheelbase;   // between front and rear axles
    float wheelRadius;
    float motorTorque;
    CarController::Drive drive;
    float maxSpeed;  // m/s
    float power;     // kW at the wheels
    float dragArea;  // m²: with the power, sets where the car tops out
    // The look: paint, and the cabin as fractions of the body's length and height.
    Color paint;
    float cabinLength;  // of the body's length
    float cabinShift;   // cabin centre ahead of the body's centre, of the body's length
    float lowerShare;   // of the body's height below the cabin
};

// Chassis tuning shared by every car.
constexpr float kCentreOfMassShare = 1.0f;              // of the wheel radius above the origin
constexpr float kAntiRollFront = 8, kAntiRollRear = 5;  // newtons per kilogram, a whole travel apart
constexpr float kLoadSensitivity = 0.3f;
constexpr float kCounterSteer = 1.0f;

// Body, cabin, bumpers, lamps and wheels, each a shape on its own part of the car. The materials
// are made per copy: painting one car leaves its siblings alone, and the four tyres share one.
// Returns the body paint.
MaterialRef AddCarLook(SceneBuilder& scene, SceneObject& root, const CarDesign& design, const CarController& car) {
    using S = PrimitiveShape;
    auto paint = MakeMaterial(design.name + " Paint", design.paint);
    paint->SetFloat("_Metallic", 0.3f);
    paint->SetFloat("_Glossiness", 0.7f);
    auto glass = MakeGlass();
    glass->SetFloat("_Glossiness", 0.9f);
    auto trim = MakeMaterial("Trim", {0.1f, 0.1f, 0.11f, 1});
    auto tyre = MakeMaterial("Tyre", {0.05f, 0.05f, 0.05f, 1});
    tyre->SetFloat("_Glossiness", 0.2f);
    auto headlamp = MakeMaterial("Headlamp", {1, 0.97f, 0.85f, 1}, "Unlit/Color");
    auto taillamp = MakeMaterial("Taillamp", {0.85f, 0.05f, 0.05f, 1}, "Unlit/Color");

    Vector3 b = design.bodySize;
    float lowerHeight = b.y * design.lowerShare;
    float front = b.z / 2, lampY = design.bodyLift + lowerHeight * 0.7f;
    auto part = [&](const char* name, Vector3 at, Vector3 size, const MaterialRef& m) -> SceneObject& {
        auto& o = scene.Object(name, root).At(at);
        AddShape(o, S::Box, size, m);
        return o;
    };
    part("Body", {0, design.bodyLift + lowerHeight / 2, 0}, {b.x, lowerHeight, b.z}, paint);
    float cabinHeight = b.y - lowerHeight;
    part("Cabin", {0, design.bodyLift + lowerHeight + cabinHeight / 2, design.cabinShift * b.z},
         {b.x * 0.86f, cabinHeight, b.z * design.cabinLength}, glass);
    part("BumperFront", {0, design.bodyLift + 0.12f, front + 0.05f}, {b.x * 1.02f, 0.2f, 0.14f}, trim);
    part("BumperRear", {0, design.bodyLift + 0.12f, -front - 0.05f}, {b.x * 1.02f, 0.2f, 0.14f}, trim);
    for (float side : {-1.0f, 1.0f}) {
        float x = side * b.x * 0.34f;
        auto& lamp = part(side < 0 ? "HeadlampLeft" : "HeadlampRight", {x, lampY, front}, {0.32f, 0.12f, 0.06f},
                          headlamp);
        auto& beam = lamp.Add<Light>();  // switched by the car's light controls
        beam.type = LightType::Spot;
        beam.color = headlamp->color;
        beam.intensity = 2;
        beam.range = 25;
        beam.spotAngle = 50;
        beam.SetEnabled(false);
        part(side < 0 ? "TaillampLeft" : "TaillampRight", {x, lampY, -front}, {0.3f, 0.1f, 0.05f}, taillamp);
    }
    // A thin exhaust plume out of the back, low on the left.
    auto& exhaust = scene.Object("Exhaust", root).At({-b.x * 0.3f, design.bodyLift + 0.1f, -front - 0.1f}, {0, 180, 0});
    AddSmoke(exhaust, {.rate = 8,
                       .lifetime = 1.2f,
                       .speed = 0.6f,
                       .cone = 15,
                       .size = 0.18f,
                       .color = {0.6f, 0.6f, 0.62f, 0.35f},
                       .maxParticles = 30});

    // A wheel's shape sits where its collider holds it at rest, half its travel down.
    for (WheelCollider* w : car.AllWheels()) {
        auto& r = AddShape(w->object(), S::Cylinder, {2 * design.wheelRadius, 0.24f, 2 * design.wheelRadius}, tyre,
                           {0, -w->suspensionDistance / 2, 0});
        r.rotation = Quaternion::Euler(0, 0, 90);  // axle across the car
    }
    return paint;
}

TemplateRef MakeCar(const CarDesign& design, int index) {
    return MakeTemplate(design.name, [design, index](SceneObject& root, SceneBuilder& scene) {
        root.SetTag("Player");
        auto& body = root.Add<Rigidbody>();
        body.SetMass(design.mass);
        body.drag = 0.1f;
        body.angularDrag = 0.05f;
        // Below the axles, as the heavy parts sit low: with the track this keeps the tyres'
        // grip from ever lifting the inside wheels.
        body.SetCenterOfMass({0, design.wheelRadius * kCentreOfMassShare, 0});
        auto& box = root.Add<BoxCollider>();
        box.SetSize(design.bodySize);
        box.SetCenter({0, design.bodyLift + design.bodySize.y / 2, 0});

        auto& car = root.Add<CarController>();
        car.maxMotorTorque = design.motorTorque;
        car.maxBrakeTorque = design.mass * 2.5f;
        car.drive = design.drive;
        car.maxSpeed = design.maxSpeed;
        car.maxPower = design.power * 1000;
        car.dragArea = design.dragArea;
        car.antiRollFront = design.mass * kAntiRollFront;
        car.antiRollRear = design.mass * kAntiRollRear;
        car.counterSteer = kCounterSteer;

        // The top of each wheel's travel sits just under the body; at rest the springs hold the
        // origin close to the ground.
        float x = design.track / 2, z = design.wheelbase / 2;
        float top = design.wheelRadius + 0.15f;
        auto wheel = [&](const char* name, float wx, float wz) -> WheelCollider& {
            auto& w = scene.Object(name, root).At({wx, top, wz}).Add<WheelCollider>();
            w.radius = design.wheelRadius;
            w.suspensionDistance = 0.2f;
            w.suspensionSpring = {design.mass * 30.0f, design.mass * 3.5f, 0.5f};
            w.wheelMass = 20;
            w.loadSensitivity = kLoadSensitivity;
            return w;
        };
        car.frontLeftWheel = wheel("WheelFL", -x, z);
        car.frontRightWheel = wheel("WheelFR", x, z);
        car.rearLeftWheel = wheel("WheelRL", -x, -z);
        car.rearRightWheel = wheel("WheelRR", x, -z);
        // The saved paint of the car, by its index in the list.
        auto& paint = root.Add<ColorLoader>();
        paint.mat = AddCarLook(scene, root, design, car);
        paint.CarID = std::to_string(index);

        // The driving aids of the city read these: the drift set-up and the display name.
        auto& drift = root.Add<DriftToggle>();
        drift.frontWheels = {car.frontLeftWheel, car.frontRightWheel};
        drift.rearWheels = {car.rearLeftWheel, car.rearRightWheel};
        drift.carBody = body;
        root.Add<CarInfo>().carName = design.name;
    });
}

// The game's cars in index order.
std::span<const CarDesign> Designs() {
    using D = CarController::Drive;
    // Index order is the garage's order: never reorder, only append.
    static const CarDesign designs[] = {
        {"Hatchback",
         1100,
         {1.70f, 0.90f, 3.90f},
         0.35f,
         1.50f,
         2.50f,
         0.31f,
         1800,
         D::Front,
         45,
         37.5f,
         0.70f,
         {0.80f, 0.10f, 0.10f, 1},
         0.55f,
         -0.10f,
         0.55f},
        {"Sedan",
         1250,
         {1.80f, 0.90f, 4.60f},
         0.35f,
         1.56f,
         2.75f,
         0.33f,
         2200,
         D::Rear,
         52,
         50,
         0.65f,
         {0.15f, 0.30f, 0.65f, 1},
         0.45f,
         -0.03f,
         0.55f},
        {"Coupe",
         1200,
         {1.85f, 0.80f, 4.40f},
         0.30f,
         1.60f,
         2.60f,
         0.33f,
         2800,
         D::Rear,
         62,
         78,
         0.60f,
         {0.95f, 0.75f, 0.05f, 1},
         0.36f,
         -0.06f,
         0.62f},
        {"Pickup",
         1700,
         {1.95f, 1.10f, 5.20f},
         0.50f,
         1.70f,
         3.20f,
         0.38f,
         3200,
         D::All,
         45,
         49,
         1.0f,
         {0.18f, 0.40f, 0.22f, 1},
         0.30f,
         0.14f,
         0.55f},
        {"SUV",
         1600,
         {1.95f, 1.20f, 4.70f},
         0.50f,
         1.66f,
         2.85f,
         0.37f,
         3000,
         D::All,
         48,
         56,
         0.95f,
         {0.92f, 0.92f, 0.90f, 1},
         0.66f,
         -0.08f,
         0.48f},
    };
    return designs;
}

}  // namespace

std::shared_ptr<const VehicleList> MakeGameVehicleList() {
    auto list = std::make_shared<VehicleList>();
    for (const CarDesign& s : Designs()) list->vehicles.push_back(MakeCar(s, static_cast<int>(list->vehicles.size())));
    return list;
}

float FastestCarTopSpeed() {
    float fastest = 0;
    for (const CarDesign& s : Designs()) fastest = std::max(fastest, s.maxSpeed);
    return fastest;
}

void RegisterCars(Engine& engine) { engine.System<CarPackage>().SetVehicleList(MakeGameVehicleList()); }

}  // namespace carpark
