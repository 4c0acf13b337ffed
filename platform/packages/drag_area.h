#pragma once
// The garage's drag area: tells the garage drag camera whether a finger holds it. The area covers
// the screen behind the garage's buttons, so any finger down counts while the area is active.
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class GarageDragCamera;

class DragArea : public Behaviour {
public:
    Ref<GarageDragCamera> dragCamera;

protected:
    void OnFrame() override;
};

}  // namespace carpark
