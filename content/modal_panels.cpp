/*
 * Watches the dialogs by polling: each late frame compares what is open with the frame before,
 * keeps the newest and closes the rest, then shows the backdrop while anything is open. Code that
 * opens a dialog just activates its panel and need not call this class. A tap on the backdrop
 * reaches CloseOpen, and AddModalPanels wires the parts together.
 */
#include "content/modal_panels.h"

#include "content/layout_table.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace carpark {

namespace {
bool Open(const ModalPanels::Dialog& d) { return d.panel && d.panel->activeInHierarchy(); }
}  // namespace

// Hiding the panel directly is the fallback for a close button that is absent, disabled or not
// interactable; nothing that button would restore comes back then.
void ModalPanels::Close(Dialog& dialog) {
    if (!Open(dialog)) return;
    if (Button* close = dialog.close.get(); close && close->IsInteractable() && close->isActiveAndEnabled())
        close->Click();
    else
        dialog.panel->SetActive(false);
}

void ModalPanels::CloseOpen() {
    for (Dialog& d : dialogs)
        if (d.close) Close(d);  // one without a close button waits for a choice of its own
}

void ModalPanels::OnLateFrame() {
    // Added entries count as closed before, so a dialog already open on the first pass is treated
    // as newly opened.
    wasOpen_.resize(dialogs.size(), 0);
    // The newest dialog stays; a later one in the list wins a tie.
    int newest = -1;
    bool any = false;
    for (size_t i = 0; i < dialogs.size(); ++i) {
        const bool open = Open(dialogs[i]);
        // With dialog 0 open before and 0 and 1 open now, newest becomes 1 and 0 is closed.
        if (open && !wasOpen_[i]) newest = static_cast<int>(i);
        wasOpen_[i] = open;
        any = any || open;
    }
    if (newest >= 0) {
        for (size_t i = 0; i < dialogs.size(); ++i)
            if (static_cast<int>(i) != newest) Close(dialogs[i]);
        // A close button's click may open or close others: what is open is read again.
        any = false;
        for (size_t i = 0; i < dialogs.size(); ++i) {
            wasOpen_[i] = Open(dialogs[i]);
            any = any || wasOpen_[i];
        }
    }
    if (SceneObject* b = backdrop.get(); b && b->activeSelf() != any) b->SetActive(any);
}

void ModalBackdrop::OnPointerClicked(const PointerEvent&) {
    if (panels) panels->CloseOpen();
}

ModalPanels& AddModalPanels(SceneBuilder& scene, SceneObject& canvas,
                            std::initializer_list<std::pair<std::string_view, std::string_view>> dialogs, Color dim) {
    auto& backdrop = scene.Object("PanelBackdrop", canvas).Inactive();
    auto& panels = scene.Object("PanelSwitch").Add<ModalPanels>();
    panels.backdrop = backdrop;
    backdrop.Add<ModalBackdrop>().panels = panels;
    ApplyLayout(canvas, {Fill("PanelBackdrop").WithImage(dim).OnTop()});
    for (auto [path, closePath] : dialogs) {
        SceneObject* panel = FindPath(canvas, path);
        if (!panel) {
            scene.engine().log.Error("Dialogs: no panel \"" + std::string(path) + "\" under \"" + canvas.name() + "\"");
            continue;
        }
        // List order becomes stacking order, so the later dialog that wins a tie also lies on top.
        panel->transform().SetAsLastSibling();
        SceneObject* close = closePath.empty() ? nullptr : FindPath(*panel, closePath);
        Button* button = close ? close->Get<Button>() : nullptr;
        panels.dialogs.push_back({*panel, button ? Ref<Button>(*button) : Ref<Button>()});
    }
    return panels;
}

}  // namespace carpark
