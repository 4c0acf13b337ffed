#pragma once
// Opacity and interaction switch for an interface object and everything below it.
#include "platform/core/component.h"

namespace carpark {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;             // 0..1, multiplies the opacity of the object and its children
    bool interactable = true;    // false: no widget at or below the object reacts to the player
    bool blocksRaycasts = true;  // false: pointer events pass through the object and its children
};

// What the groups on an object and its parents add up to.
float GroupAlpha(const SceneObject& object);
bool GroupsAllowInteraction(const SceneObject& object);
bool GroupsBlockRaycasts(const SceneObject& object);

// Whether a shown panel covers the object: a later sibling of the object or of one of its parents
// is drawn over it, and one that carries an enabled group blocking raycasts takes the pointer
// before anything under it (a loading panel over the menu it replaces).
bool CoveredByGroup(const SceneObject& object);

}  // namespace carpark
