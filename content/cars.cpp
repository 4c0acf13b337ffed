#include "content/cars.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/car_package.h"
#include "platform/packages/vehicle_list.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace carpark {

namespace {

// What sets one car apart from another. Lengths in metres, from the car's origin on the ground.
struct CarDesign {
    std::string name;
    float mass;
    Vector3 bodySize;   // the collision box
    float bodyLift;     // bottom of the box above the origin
    float track;        // between left and right wheels
    float wheelbase;    // between front and rear axles
    float wheelRadius;
    float motorTorque;
    CarController::Drive drive;
    float maxSpeed;     // m/s
};

TemplateRef MakeCar(const CarDesign& design) {
    return MakeTemplate(design.name, [design](SceneObject& root, SceneBuilder& scene) {
        root.SetTag("Player");
        auto& body = root.Add<Rigidbody>();
        body.SetMass(design.mass);
        body.drag = 0.1f;
        body.angularDrag = 0.05f;
        body.SetCenterOfMass({0, design.bodyLift + 0.1f, 0});  // low, so the car does not tip in turns
        auto& box = root.Add<BoxCollider>();
        box.SetSize(design.bodySize);
        box.SetCenter({0, design.bodyLift + design.bodySize.y / 2, 0});

        auto& car = root.Add<CarController>();
        car.maxMotorTorque = design.motorTorque;
        car.maxBrakeTorque = design.mass * 2.5f;
        car.drive = design.drive;
        car.maxSpeed = design.maxSpeed;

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
            return w;
        };
        car.frontLeftWheel = wheel("WheelFL", -x, z);
        car.frontRightWheel = wheel("WheelFR", x, z);
        car.rearLeftWheel = wheel("WheelRL", -x, -z);
        car.rearRightWheel = wheel("WheelRR", x, -z);
    });
}

}  // namespace

std::shared_ptr<const VehicleList> MakeGameVehicleList() {
    using D = CarController::Drive;
    // Index order is the garage's order: never reorder, only append.
    static const CarDesign designs[] = {
        {"Hatchback", 1100, {1.70f, 0.90f, 3.90f}, 0.35f, 1.50f, 2.50f, 0.31f, 1800, D::Front, 45},
        {"Sedan", 1250, {1.80f, 0.90f, 4.60f}, 0.35f, 1.56f, 2.75f, 0.33f, 2200, D::Rear, 52},
        {"Coupe", 1200, {1.85f, 0.80f, 4.40f}, 0.30f, 1.60f, 2.60f, 0.33f, 2800, D::Rear, 62},
        {"Pickup", 1700, {1.95f, 1.10f, 5.20f}, 0.50f, 1.70f, 3.20f, 0.38f, 3200, D::All, 45},
        {"SUV", 1600, {1.95f, 1.20f, 4.70f}, 0.50f, 1.66f, 2.85f, 0.37f, 3000, D::All, 48},
    };
    auto list = std::make_shared<VehicleList>();
    for (const CarDesign& s : designs) list->vehicles.push_back(MakeCar(s));
    return list;
}

void RegisterCars(Engine& engine) { engine.System<CarPackage>().SetVehicleList(MakeGameVehicleList()); }

}  // namespace carpark
