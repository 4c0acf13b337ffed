#pragma once
// Components: what is attached to a scene object. Behaviours (game logic) are components with hooks.
#include <string_view>

#include "platform/core/hole_list.h"
#include "platform/core/pool.h"
#include "platform/core/ref.h"

namespace carpark {

class Behaviour;
class Engine;
class SceneObject;
class Transform;

class Component : public Object, public Pooled {
public:
    ~Component() override = default;

    SceneObject& object() const;  // inline, in scene_object.h
    Transform& transform() const { return *transform_; }
    Engine& engine() const;  // inline, in scene_object.h

    // The class's simple name ("PauseMen"), for the buttons that address behaviours by class name.
    std::string_view ClassName() const;

    // Host-side cleanup just before the component is freed (physics bodies, players).
    virtual void OnDestroyed() {}
    // Host-side notice that the component's object was just created in the scene (after the
    // whole batch of a scene build or instantiation). Game behaviours use OnCreated instead.
    virtual void OnAttached() {}
    // Host-side notice that isActiveAndEnabled() just changed: the component was enabled or
    // disabled, its object or a parent was activated, deactivated or re-parented, or it was marked
    // for destruction. Runs in the middle of that change; read state, do not change the scene.
    virtual void OnActiveChanged() {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Marked for destruction at the end of this frame (alone or with its object).
    bool destroying() const { return destroying_; }
    // Enabled, not being destroyed, and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return live_; }

private:
    friend class SceneObject;
    friend class ObjectRegistry;
    friend class Behaviour;
    friend Behaviour* AsBehaviour(Component& c);
    void Refresh();  // recomputes live_ from the flags it depends on

    // Its object is reached through the transform; the engine is kept too, so a behaviour
    // moving its object does not read the scene object at all.
    Transform* transform_ = nullptr;
    Engine* engine_ = nullptr;
    bool enabled_ = true;
    bool destroying_ = false;
    bool live_ = false;
    bool behaviour_ = false;  // a Behaviour: the host's lists and hooks without a dynamic_cast
    ListSlot typeSlot_ = kNoSlot;
};

}  // namespace carpark

#include "platform/core/scene_object.h"  // the inline accessors above
