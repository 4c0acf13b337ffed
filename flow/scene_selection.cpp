#include "flow/scene_selection.h"

#include <utility>

namespace carpark {

void SceneSelection::OnStarted() {
    Ref<SceneSelection> self(this);
    // Every change, to on and to off alike, switches the others off.
    for (Ref<Toggle> toggle : {clearWeather, rainy, cloudy, morning, afternoon})
        toggle->onValueChanged.AddListener([self, toggle](bool) {
            if (self) self->OnToggleChanged(toggle.get());
        });
    startButton->onClick.AddListener([self] {
        if (self) self->LoadSelectedScene();
    });
}

void SceneSelection::OnToggleChanged(Toggle* selectedToggle) {
    // The toggles switched off here notify too; were they heard, the first would switch the
    // chosen one off again and a change of mind would leave nothing chosen.
    if (switching_) return;
    switching_ = true;
    for (Ref<Toggle> toggle : {clearWeather, rainy, cloudy, morning, afternoon})
        if (toggle.get() != selectedToggle) toggle->SetIsOn(false);
    switching_ = false;
}

void SceneSelection::LoadSelectedScene() {
    const std::pair<Ref<Toggle>, const char*> options[] = {
        {clearWeather, "Scene_Clear weather"},
        {rainy, "Scene_Rainy"},
        {cloudy, "scene_overcast"},
        {morning, "Scene_Morning"},
        {afternoon, "Scene_Afternoon"},
    };
    for (const auto& [toggle, scene] : options)
        if (toggle->isOn()) return engine().LoadScene(scene);
    engine().log.Info("Koi bhi option select nahi kiya!");
}

}  // namespace carpark
