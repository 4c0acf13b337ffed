#pragma once
// The menu's plain scene change and quit.
#include <string>

#include "platform/core/engine.h"

namespace carpark {

class MainMenu : public Behaviour {
public:
    Ref<SceneObject> Loading;

    void LoadLevel(const std::string& name) {
        Loading->SetActive(true);
        engine().LoadScene(name);
    }
    void Exit() { engine().device.Quit(); }
};

}  // namespace carpark
