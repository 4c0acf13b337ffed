#pragma once
// The garage's car selection: shows one car of the package's vehicle list at a time, steps
// through the list, shows each car's price and lock state, buys locked cars with the wallet's
// money, opens the customisation menu for owned cars, and selects an owned car for the drive.
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/package_camera.h"
#include "platform/ui/text_label.h"

namespace carpark {

class T_Money;

class CarSelectionScreen : public Behaviour {
public:
    Ref<SceneObject> spawnPosition;  // every car is placed at its world pose
    int selectedIndex = 0;
    Ref<PackageCamera> showroomCamera;  // the scene's first package camera when not set
    std::string nextScene = "Day_Scene";
    std::vector<int> Values;  // price of each car, indexed like the vehicle list
    Ref<SceneObject> Lock;
    Ref<SceneObject> Shop;
    Ref<SceneObject> Buy;
    Ref<SceneObject> Loading;
    Ref<TextLabel> vehiclePriceText;
    Ref<SceneObject> mainMenu;
    Ref<SceneObject> customizeMenu;
    Ref<SceneObject> selectButtons;

    static constexpr const char* kShopScene = "Shop";

    // Raised whenever a car has been put on show (at start and on every step), for the scene's
    // tools that work on the car in front of the player.
    Event<> onVehicleShown;

    void NextVehicle();
    void PreviousVehicle();
    void BuyCar();
    void BuyFromShop();
    void SelectVehicle();
    void OpenCustomizeMenu();
    void GoToCustomize(SceneObject* target);

    // The car instance on show, or none.
    CarController* CurrentVehicle() const;
    int VehicleCount() const { return static_cast<int>(_spawnedVehicles.size()); }
    bool SelectedUnlocked() const;  // the car on show is owned

protected:
    void OnStarted() override;

private:
    void CreateVehicles();
    void SpawnVehicle();
    void UpdateLockUI();
    void UpdatePriceText();
    void Step(int offset);
    void LoadNext(const std::string& scene);

    std::vector<Ref<CarController>> _spawnedVehicles;
    Ref<T_Money> tMoney;
    bool leaving_ = false;  // a scene load has begun: the screen takes no further choices
};

}  // namespace carpark
