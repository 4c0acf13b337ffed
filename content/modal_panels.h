#pragma once
// Scene glue: a scene's dialogs open one at a time over a dim backdrop that covers the rest of its
// interface and takes the pointer. Opening one closes the one open before it, and a tap on the
// backdrop closes the one open; both go through a dialog's own close button where it has one, so
// whatever that button restores (the garage's menu after the paint shop) comes back too.
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

#include "content/layout_table.h"
#include "platform/core/behaviour.h"
#include "platform/core/ref.h"

namespace carpark {

class Button;
class SceneBuilder;
class SceneObject;

class ModalPanels : public Behaviour {
public:
    struct Dialog {
        Ref<SceneObject> panel;
        Ref<Button> close;  // may be empty: a tap on the backdrop leaves it, another dialog hides it
    };
    Ref<SceneObject> backdrop;
    std::vector<Dialog> dialogs;

    void CloseOpen();

protected:
    void OnLateFrame() override;

private:
    void Close(Dialog& dialog);
    std::vector<char> wasOpen_;
};

// The backdrop's own behaviour: a tap on it closes the open dialog.
class ModalBackdrop : public Behaviour {
public:
    Ref<ModalPanels> panels;

protected:
    void OnPointerClicked(const PointerEvent&) override;
};

// Adds the backdrop under `canvas`, then raises it and the dialogs (paths below the canvas, each
// with the path of its close button, or empty) over everything laid out so far, in that order.
// Whatever must cover the dialogs (loading screens) is raised after this.
ModalPanels& AddModalPanels(SceneBuilder& scene, SceneObject& canvas,
                            std::initializer_list<std::pair<std::string_view, std::string_view>> dialogs,
                            Color dim = ui_color::Shade);

}  // namespace carpark
