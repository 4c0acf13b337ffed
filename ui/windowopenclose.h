#pragma once
// Switches one panel on or off at once, without animation.
#include "platform/core/engine.h"

namespace carpark {

class Windowopenclose : public Behaviour {
public:
    Ref<SceneObject> panel;

    void TogglePanel();
    void OpenPanel();
    void ClosePanel();
};

}  // namespace carpark
