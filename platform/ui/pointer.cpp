/*
 * Delivers pointer events to the components of one object that the caller has already chosen; it
 * does no hit testing and does not climb to parents. Clicks go to behaviours, buttons and toggles,
 * the other events to active behaviours only. Click, enter and press need an object whose groups
 * let it take pointers, while drag, release and exit need only an active one, so that a gesture
 * already begun can finish.
 */
#include "platform/ui/pointer.h"

#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/toggle.h"

namespace carpark {

namespace {

// The groups' interactable flag is not looked at here, only whether they block raycasts.
bool Reachable(const SceneObject& object) {
    return !object.destroying() && object.activeInHierarchy() && GroupsBlockRaycasts(object);
}

// Handlers may add components; the ones present when the event arrived get it.
std::vector<Component*> Snapshot(const SceneObject& object) {
    // Adding a component can reallocate the object's list, which would break a loop running over
    // it directly; the copy stays fixed.
    std::vector<Component*> out;
    out.reserve(object.components().size());
    for (const auto& c : object.components()) out.push_back(c.get());
    return out;
}

}  // namespace

void ClickObject(SceneObject& object, const PointerEvent& event) {
    if (!Reachable(object)) return;
    for (Component* c : Snapshot(object)) {
        if (auto* b = dynamic_cast<Behaviour*>(c)) {
            // Checked when its turn comes, so a behaviour that an earlier handler of this click
            // disabled is passed over.
            if (b->isActiveAndEnabled()) b->OnPointerClicked(event);
        } else if (auto* button = dynamic_cast<Button*>(c)) {
            // Behaviours get clicks of every pointer button and can read which from the event;
            // buttons and toggles answer button 0 alone.
            if (event.button == 0) button->Click();
        } else if (auto* toggle = dynamic_cast<Toggle*>(c)) {
            if (event.button == 0) toggle->Click();
        }
    }
}

void PointerEnter(SceneObject& object, const PointerEvent& event) {
    if (!Reachable(object)) return;
    ForEachActiveBehaviour(object, [&](Behaviour& b) { b.OnPointerEntered(event); });
}

void PointerExit(SceneObject& object, const PointerEvent& event) {
    // Leaving is reported even when the object stopped taking pointer events meanwhile.
    if (object.destroying() || !object.activeInHierarchy()) return;
    ForEachActiveBehaviour(object, [&](Behaviour& b) { b.OnPointerLeft(event); });
}

void PointerPress(SceneObject& object, const PointerEvent& event) {
    if (!Reachable(object)) return;
    ForEachActiveBehaviour(object, [&](Behaviour& b) { b.OnPointerPressed(event); });
}

void PointerDrag(SceneObject& object, const PointerEvent& event) {
    // Raycast blocking is not asked for, so a drag goes on if a group stops blocking midway.
    if (object.destroying() || !object.activeInHierarchy()) return;
    ForEachActiveBehaviour(object, [&](Behaviour& b) { b.OnPointerDragged(event); });
}

void PointerRelease(SceneObject& object, const PointerEvent& event) {
    // Like leaving, the end of a press is told even when the object stopped taking pointers.
    if (object.destroying() || !object.activeInHierarchy()) return;
    ForEachActiveBehaviour(object, [&](Behaviour& b) { b.OnPointerReleased(event); });
}

}  // namespace carpark
