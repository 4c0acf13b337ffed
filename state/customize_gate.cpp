/*
 * Opens the customisation menu, or hides a given object, only when the car's ownership key holds
 * the unlock mark. The menu switch takes plain pointers, so screens of different types can share
 * it.
 */
#include "state/customize_gate.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/store/settings_store.h"
#include "state/saved_keys.h"

namespace carpark {

void ShowCustomizeMenu(SceneObject* mainMenu, SceneObject* customizeMenu, SceneObject* selectButtons) {
    if (mainMenu) mainMenu->SetActive(false);
    if (customizeMenu) customizeMenu->SetActive(true);
    if (selectButtons) selectButtons->SetActive(false);
}

void OpenCustomizeMenu(VehicleSelect& select) {
    Engine& engine = select.engine();
    // The raw number is kept for the log. A missing key reads as 0, and a value such as 1 still
    // counts as locked.
    const int status = engine.prefs().GetInt(CarOwnedKey(select.ID), 0);
    engine.log.Info("Trying to open customize menu. Car ID: " + std::to_string(select.ID) +
                    " | Unlock status: " + std::to_string(status));
    if (!IsUnlocked(status)) {
        engine.log.Warning("Car is locked. Customize menu won't open.");
        return;
    }
    engine.log.Info("Car is unlocked. Opening customize menu.");
    ShowCustomizeMenu(select.mainMenu.get(), select.customizeMenu.get(), select.selectButtons.get());
}

// A locked car or null target is ignored without a log line.
void GoToCustomize(VehicleSelect& select, SceneObject* target) {
    if (target && ReadUnlocked(select.engine().prefs(), CarOwnedKey(select.ID))) target->SetActive(false);
}

}  // namespace carpark
