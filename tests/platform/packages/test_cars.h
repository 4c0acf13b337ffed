/*
 * Builds the cars, car lists and ground that other tests put into their scenes. A car is a
 * template whose function fills in the root and its wheels; the list holds several such templates
 * under numbered names, and the ground is a plane on an object of its own. With withController
 * off, the car has a body and wheels but nothing that drives them.
 */
#pragma once
// Cars and ground for tests that drive the car-controller package through real physics.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/car_package.h"
#include "platform/packages/vehicle_list.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

namespace carpark::test_cars {

// A 1200 kg car: root tagged "Player" with its body, box and controller, four wheel children.
inline TemplateRef MakeTestCar(std::string name = "TestCar", bool withController = true) {
    // The flag is captured by value because the template outlives this call.
    return MakeTemplate(std::move(name), [withController](SceneObject& root, SceneBuilder& scene) {
        root.SetTag("Player");
        auto& body = root.Add<Rigidbody>();
        body.SetMass(1200);
        body.drag = 0.1f;
        // Below the middle of the box, which spans 0.35 to 1.25 in height.
        body.SetCenterOfMass({0, 0.45f, 0});
        auto& box = root.Add<BoxCollider>();
        box.SetSize({1.8f, 0.9f, 4.2f});
        box.SetCenter({0, 0.8f, 0});
        WheelCollider* wheels[4];
        const Vector3 at[4] = {
            {-0.78f, 0.48f, 1.3f}, {0.78f, 0.48f, 1.3f}, {-0.78f, 0.48f, -1.3f}, {0.78f, 0.48f, -1.3f}};
        // The names and positions share one order, front left, front right, rear left, rear right,
        // and the controller's wheels are assigned by the same indices below.
        const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        for (int i = 0; i < 4; ++i) {
            auto& w = scene.Object(names[i], root).At(at[i]).Add<WheelCollider>();
            w.radius = 0.33f;
            w.suspensionDistance = 0.2f;
            w.suspensionSpring = {36000, 4200, 0.5f};
            wheels[i] = &w;
        }
        if (!withController) return;
        auto& car = root.Add<CarController>();
        car.frontLeftWheel = wheels[0];
        car.frontRightWheel = wheels[1];
        car.rearLeftWheel = wheels[2];
        car.rearRightWheel = wheels[3];
    });
}

inline std::shared_ptr<VehicleList> MakeTestVehicleList(int count) {
    auto list = std::make_shared<VehicleList>();
    for (int i = 0; i < count; ++i) list->vehicles.push_back(MakeTestCar("Car" + std::to_string(i)));
    return list;
}

inline SceneObject& AddGround(SceneBuilder& scene) {
    auto& ground = scene.Object("Ground");
    ground.Add<PlaneCollider>();
    return ground;
}

}  // namespace carpark::test_cars
