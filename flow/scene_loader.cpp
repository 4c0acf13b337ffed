#include "flow/scene_loader.h"

namespace carpark {

Ref<SceneLoader> SceneLoader::instance;

void SceneLoader::OnCreated() {
    if (instance) {
        // The loader that survived shows this scene's loading screen from now on: the one it
        // had went with the scene it came from.
        if (loadingScreen) instance->loadingScreen = loadingScreen;
        engine().Destroy(object());
        return;
    }
    instance = this;
    engine().DontDestroyOnLoad(object());
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    // A second load while one runs would race the first for the scene change.
    if (loading_) {
        engine().log.Warning("SceneLoader is already loading a scene; ignoring the request for \"" + sceneName + "\".");
        return;
    }
    if (loadingScreen) loadingScreen->SetActive(true);
    StartSequence(LoadSceneAsync(sceneName));
}

Sequence SceneLoader::LoadSceneAsync(std::string sceneName) {
    auto load = engine().LoadSceneAsync(sceneName);
    if (!load) co_return;
    loading_ = true;
    load->allowSceneActivation = false;
    while (!load->isDone() && !load->dropped()) {
        if (load->progress() >= 0.9f) {
            co_await WaitSeconds(1);
            load->allowSceneActivation = true;
        }
        co_await NextFrame();
    }
    loading_ = false;
}

}  // namespace carpark
