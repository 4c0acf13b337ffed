#pragma once
// Scene glue: keeps an object shown exactly while another one is hidden (the "Owned" badge
// while the lock badge is not shown).
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class SceneObject;

class ShownUnless : public Behaviour {
public:
    Ref<SceneObject> other;
    Ref<SceneObject> target;

protected:
    void OnLateFrame() override;
};

}  // namespace carpark
