#pragma once
// Small builders for the interface objects the scenes are made of.
#include <functional>
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"

namespace carpark {

inline TextLabel& Label(SceneBuilder& scene, std::string name, SceneObject& parent, std::string text) {
    auto& label = scene.Object(std::move(name), parent).Add<TextLabel>();
    label.text = std::move(text);
    return label;
}

// A button with its caption as a child label.
inline Button& MakeButton(SceneBuilder& scene, std::string name, SceneObject& parent, std::string caption) {
    auto& o = scene.Object(std::move(name), parent);
    auto& button = o.Add<Button>();
    Label(scene, "Text", o, std::move(caption));
    return button;
}

// Clicking the button calls `action` (a member function or a callable taking the target) on the
// target while it exists; the button may outlive it.
template <class T, class F>
void OnClick(Button& button, T& target, F action) {
    Ref<T> ref(target);
    button.onClick.AddListener([ref, action] {
        if (ref) std::invoke(action, *ref);
    });
}

// Clicking the button shows (`active`) or hides the target.
inline void SetActiveOnClick(Button& button, SceneObject& target, bool active) {
    OnClick(button, target, [active](SceneObject& o) { o.SetActive(active); });
}

// A button that shows a symbol over a short caption ("Text", as MakeButton's): the symbol in the
// top part, the caption along the bottom.
inline Button& MakeSymbolButton(SceneBuilder& scene, std::string name, SceneObject& parent, std::string symbol,
                                std::string caption) {
    Button& button = MakeButton(scene, std::move(name), parent, std::move(caption));
    SceneObject& o = button.object();
    auto& caption_ = o.transform().Find("Text")->object();
    LayOut(caption_, anchor::Bottom, {0, 4}, {72, 20});
    caption_.Get<TextLabel>()->fontSize = 13;
    auto& mark = Label(scene, "Symbol", o, std::move(symbol));
    mark.fontSize = 26;
    LayOut(mark.object(), anchor::Top, {0, -4}, {72, 36});
    return button;
}

inline Toggle& MakeToggle(SceneBuilder& scene, std::string name, SceneObject& parent, std::string caption) {
    auto& o = scene.Object(std::move(name), parent);
    auto& toggle = o.Add<Toggle>();
    Label(scene, "Label", o, std::move(caption));
    return toggle;
}

}  // namespace carpark
