#pragma once
// Components: what is attached to a scene object. Behaviours (game logic) are components with hooks.
#include <string_view>

#include "platform/core/ref.h"

namespace carpark {

class Engine;
class SceneObject;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    SceneObject& object() const { return *object_; }
    Transform& transform() const;
    Engine& engine() const;

    // The class's simple name ("PauseMen"), for the buttons that address behaviours by class name.
    std::string_view ClassName() const;

    // Host-side cleanup just before the component is freed (physics bodies, players).
    virtual void OnDestroyed() {}
    // Host-side notice that the component's object was just created in the scene (after the
    // whole batch of a scene build or instantiation). Game behaviours use OnCreated instead.
    virtual void OnAttached() {}
    // Host-side notice that isActiveAndEnabled() may have changed: enabled through SetEnabled,
    // the object or one above it activated or deactivated, or marked for destruction.
    virtual void OnActiveChanged() {}

    bool enabled = true;
    // Sets `enabled` and tells the component (host-side components such as colliders need it).
    void SetEnabled(bool on);
    // Marked for destruction at the end of this frame (alone or with its object).
    bool destroying() const { return destroying_; }
    // Enabled, not being destroyed, and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

private:
    friend class SceneObject;
    friend class Engine;
    SceneObject* object_ = nullptr;
    bool destroying_ = false;
};

}  // namespace carpark
