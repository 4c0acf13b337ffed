#pragma once
// Opacity and interaction switch for an interface object and everything below it.
#include "platform/core/component.h"

namespace carpark {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;                  // 0..1, multiplies the opacity of the object and its children
    bool interactable = true;         // false: no widget at or below the object reacts to the player
    bool blocksRaycasts = true;       // false: pointer events pass through the object and its children
    bool ignoreParentGroups = false;  // true: the groups above this one have no say here
};

// What the groups on an object and its parents add up to.
float GroupAlpha(const SceneObject& object);
bool GroupsAllowInteraction(const SceneObject& object);
bool GroupsBlockRaycasts(const SceneObject& object);

}  // namespace carpark
