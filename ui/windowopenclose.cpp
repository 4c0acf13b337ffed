/*
 * Sets the panel's own active flag directly, and does nothing when no panel is set.
 */
#include "ui/windowopenclose.h"

namespace carpark {

void Windowopenclose::TogglePanel() {
    if (panel) panel->SetActive(!panel->activeSelf());
}

void Windowopenclose::OpenPanel() {
    if (panel) panel->SetActive(true);
}

void Windowopenclose::ClosePanel() {
    if (panel) panel->SetActive(false);
}

}  // namespace carpark
