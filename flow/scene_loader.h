#pragma once
// The one loader of the run: loads a scene in the background behind a loading screen and lets it
// in one second after the load is ready. It survives scene changes, and takes on the loading
// screen of each scene that comes with a loader of its own.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/button.h"

namespace carpark {

class SceneLoader : public Behaviour {
public:
    Ref<SceneObject> loadingScreen;
    static Ref<SceneLoader> instance;

    void LoadScene(const std::string& sceneName);
    // A button names the scene it opens by its own object name.
    void AssignAndLoadScene(Button& button) { LoadScene(button.object().name()); }

    void OnCreated() override;

private:
    Sequence LoadSceneAsync(std::string sceneName);
    bool loading_ = false;
};

}  // namespace carpark
