/*
 * Waits, then resolves three things in order, the camera, the tagged player object and its car
 * controller, and hands the car to the camera. The first one missing logs a warning and ends the
 * sequence, with no second try.
 */
#include "vehicle/auto_assign_player_cam.h"

#include "platform/core/engine.h"
#include "platform/packages/car_controller.h"
#include "platform/packages/car_package.h"

namespace carpark {

void AutoAssignPlayerCam::OnStarted() { StartSequence(AssignPlayerCarAfterDelay()); }

Sequence AutoAssignPlayerCam::AssignPlayerCarAfterDelay() {
    // Scaled time: the spawn of the same scene comes first, and a paused game holds the binding.
    co_await WaitSeconds(1);

    if (!cameraController) cameraController = object().Get<PlayerCamera>();
    PlayerCamera* camera = cameraController.get();
    if (!camera) {
        engine().log.Warning("AutoAssignPlayerCam: the player camera was not found.");
        co_return;
    }
    SceneObject* player = engine().FindWithTag("Player");
    if (!player) {
        engine().log.Warning("AutoAssignPlayerCam: no object with the tag 'Player' was found.");
        co_return;
    }
    CarController* car = CarPackage::FindCarController(*player);
    if (!car) {
        engine().log.Warning("AutoAssignPlayerCam: no car controller on the player object or its children.");
        co_return;
    }
    // The controller is switched on before the hand-over, so the camera receives one that is
    // already enabled.
    if (!car->enabled()) car->SetEnabled(true);
    camera->SetPlayerCar(*car);
    engine().log.Info("Camera assigned to player car.");
}

}  // namespace carpark
