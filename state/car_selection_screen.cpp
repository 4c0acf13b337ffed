/*
 * Spawns the whole vehicle list once at start and from then on only switches which instance is
 * active. One index, selectedIndex, addresses the spawned cars, the prices and the ownership keys,
 * so all three must keep the same order. Stepping moves the index, saves it, swaps the car and
 * refreshes lock state and price; buying writes the ownership key and debits the wallet. Selecting
 * hands the car over and starts a scene load, after which leaving_ makes the handlers ignore
 * further choices.
 */
#include "state/car_selection_screen.h"

#include <algorithm>

#include "platform/core/set_all_active.h"
#include "platform/math/numbers.h"
#include "platform/packages/car_package.h"
#include "platform/store/settings_store.h"
#include "state/customize_gate.h"
#include "state/saved_keys.h"
#include "state/t_money.h"

namespace carpark {

void CarSelectionScreen::OnStarted() {
    tMoney = engine().FindFirst<T_Money>();
    if (!showroomCamera) showroomCamera = PackageCamera::Find(engine());
    SettingsStore& prefs = engine().prefs();
    // A fresh store has no owned cars, so the first run grants car 0. The mark written afterwards
    // keeps this from running again.
    if (!IsUnlocked(prefs.GetInt(kFirstRun, 0))) {
        prefs.SetInt(CarOwnedKey(0), kUnlocked);
        prefs.SetInt(kFirstRun, kUnlocked);
    }
    selectedIndex = prefs.GetInt(kCarID, 0);

    const VehicleList* list = engine().System<CarPackage>().vehicleList();
    // Returning here leaves no spawned cars, so CurrentVehicle() gives null and the step, buy and
    // select handlers do nothing.
    if (!list || list->Count() == 0) {
        engine().log.Error("CarSelectionScreen: the vehicle list is empty; there is no car to show.");
        return;
    }
    // The key keeps its value until the player steps; only the screen starts from car 0.
    if (selectedIndex < 0 || selectedIndex >= list->Count()) {
        engine().log.Warning("CarID out of range. Resetting to 0.");
        selectedIndex = 0;
    }
    CreateVehicles();
    UpdateLockUI();
    UpdatePriceText();
}

void CarSelectionScreen::CreateVehicles() {
    CarPackage& cars = engine().System<CarPackage>();
    const VehicleList* list = cars.vehicleList();
    Vector3 position = spawnPosition ? spawnPosition->transform().Position() : Vector3{};
    Quaternion rotation = spawnPosition ? spawnPosition->transform().Rotation() : Quaternion::Identity();
    for (int i = 0; i < list->Count(); ++i) {
        const ObjectTemplate* vehicle = list->At(i);
        CarController* car = vehicle ? cars.Spawn(*vehicle, position, rotation, false, false, false) : nullptr;
        if (car) car->object().SetActive(false);
        // An entry that did not spawn keeps its place, so indices stay those of the list.
        _spawnedVehicles.emplace_back(car);
    }
    SpawnVehicle();
    if (showroomCamera) showroomCamera->SetShowroomOrbit(true);
}

// Hides all cars before showing one, so two never stand on the same spot. If the entry did not
// spawn, nothing is shown, the package is not told and the event is not raised.
void CarSelectionScreen::SpawnVehicle() {
    SetAllActive(_spawnedVehicles, false);
    if (CarController* car = CurrentVehicle()) {
        car->object().SetActive(true);
        engine().System<CarPackage>().SetActivePlayerVehicle(*car);
        onVehicleShown.Invoke();
    }
}

CarController* CarSelectionScreen::CurrentVehicle() const {
    if (selectedIndex < 0 || selectedIndex >= VehicleCount()) return nullptr;
    return _spawnedVehicles[static_cast<size_t>(selectedIndex)].get();
}

void CarSelectionScreen::Step(int offset) {
    const int count = VehicleCount();
    if (count == 0 || leaving_) return;
    // The remainder of a negative number is negative in C++, so count is added before the second
    // remainder. With 5 cars, stepping back from 0 gives -1, then 4; stepping on from 4 gives 5,
    // then 0.
    selectedIndex = ((selectedIndex + offset) % count + count) % count;
    // Saved for locked cars too, so the screen reopens on the car last looked at.
    engine().prefs().SetInt(kCarID, selectedIndex);
    SpawnVehicle();
    UpdateLockUI();
    UpdatePriceText();
}

void CarSelectionScreen::NextVehicle() { Step(1); }

void CarSelectionScreen::PreviousVehicle() { Step(-1); }

bool CarSelectionScreen::SelectedUnlocked() const { return ReadUnlocked(engine().prefs(), CarOwnedKey(selectedIndex)); }

void CarSelectionScreen::UpdateLockUI() {
    const bool locked = !SelectedUnlocked();
    if (Lock) Lock->SetActive(locked);
    if (Buy) Buy->SetActive(locked);
}

void CarSelectionScreen::UpdatePriceText() {
    if (vehiclePriceText && selectedIndex >= 0 && selectedIndex < static_cast<int>(Values.size()))
        vehiclePriceText->text = std::to_string(Values[static_cast<size_t>(selectedIndex)]) + " $";
}

void CarSelectionScreen::BuyCar() {
    if (!CurrentVehicle() || leaving_) return;
    if (selectedIndex >= static_cast<int>(Values.size())) {
        engine().log.Warning("No price is set for car " + std::to_string(selectedIndex) + "; it cannot be bought.");
        return;
    }
    if (!tMoney) {
        engine().log.Error("CarSelectionScreen: there is no wallet in the scene; car " + std::to_string(selectedIndex) +
                           " cannot be bought.");
        return;
    }
    const int price = Values[static_cast<size_t>(selectedIndex)];
    // A price equal to the balance is accepted: 500 from 500 leaves 0. A dearer car opens the shop
    // panel and changes neither money nor ownership.
    if (price > tMoney->totalMoney) {
        if (Shop) Shop->SetActive(true);
        return;
    }
    engine().prefs().SetInt(CarOwnedKey(selectedIndex), kUnlocked);
    // Minus the price, without overflowing for the most negative int.
    tMoney->SetMoney(ClampToInt(-static_cast<long long>(price)));
    tMoney->UpdateDisplay();
    UpdateLockUI();
}

// leaving_ becomes true only when the load really began, so a refused load leaves the handlers
// working.
void CarSelectionScreen::LoadNext(const std::string& scene) {
    if (Loading) Loading->SetActive(true);
    leaving_ = engine().LoadSceneAsync(scene) != nullptr;
}

void CarSelectionScreen::BuyFromShop() {
    if (!leaving_) LoadNext(kShopScene);
}

void CarSelectionScreen::SelectVehicle() {
    CarController* car = CurrentVehicle();
    if (!car || !SelectedUnlocked() || leaving_) return;
    CarPackage& cars = engine().System<CarPackage>();
    cars.RegisterPlayerVehicle(*car);
    car->StartEngine();
    car->SetCanControl(true);
    cars.SaveSelectedVehicle(selectedIndex);
    if (showroomCamera) showroomCamera->SetShowroomOrbit(false);
    LoadNext(nextScene);
}

void CarSelectionScreen::OpenCustomizeMenu() {
    if (CurrentVehicle() && SelectedUnlocked() && !leaving_)
        ShowCustomizeMenu(mainMenu.get(), customizeMenu.get(), selectButtons.get());
}

void CarSelectionScreen::GoToCustomize(SceneObject* target) {
    if (CurrentVehicle() && SelectedUnlocked() && !leaving_ && target) target->SetActive(false);
}

}  // namespace carpark
