#include "parking/touch_collider_to_open_panel.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace carpark {

void TouchColliderToOpenPanel::OnStarted() {
    if (panel) panel->SetActive(false);
}

// Only a collider whose own object bears the tag counts, not one below the tagged car.
void TouchColliderToOpenPanel::OnTriggerEntered(Collider& other) {
    if (other.object().CompareTag("Player") && panel) panel->SetActive(true);
}

void TouchColliderToOpenPanel::OnTriggerLeft(Collider& other) {
    if (other.object().CompareTag("Player") && panel) panel->SetActive(false);
}

}  // namespace carpark
