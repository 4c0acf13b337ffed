#pragma once
// Keeps a companion panel shown exactly while the Buy button is (by the objects' own flags).
#include "platform/core/engine.h"

namespace carpark {

class BuyPanelFollower : public Behaviour {
public:
    Ref<SceneObject> buyButton;
    Ref<SceneObject> linkedPanel;

protected:
    void OnFrame() override;
};

}  // namespace carpark
