#include "content/pause_menu.h"

#include "content/layout_table.h"
#include "content/settings_panel.h"
#include "content/widgets.h"
#include "flow/pause_men.h"

namespace carpark {

PauseMen& AddPauseMenu(SceneBuilder& scene, SceneObject& canvas) {
    auto& pause = MakeButton(scene, "Pause", canvas, "II");

    auto& panel = scene.Object("PauseMenu", canvas).Inactive();
    Label(scene, "Title", panel, "Paused");
    auto& resume = MakeButton(scene, "Resume", panel, "Resume");
    auto& retry = MakeButton(scene, "Retry", panel, "Retry");
    auto& exit = MakeButton(scene, "Exit", panel, "Garage");

    auto& loadingText = Label(scene, "LoadingText", canvas, "");
    loadingText.object().SetActive(false);

    // Last, so it covers the rest while the scene starts.
    auto& startFade = scene.Object("StartFade", canvas).Inactive();
    Label(scene, "Text", startFade, "Get ready...");

    // The pause button top right; the paused menu centred over a shade that keeps the course
    // behind it out of reach; the start notice as a banner, so the pause button can be seen
    // refusing until the course is ready.
    using namespace anchor;
    ApplyLayout(canvas, {
        Place("Pause", TopRight, {-20, -20}, {72, 72}),
        Fill("PauseMenu").WithImage(ui_color::Shade),
        Place("PauseMenu/Title", Center, {0, 150}, {400, 80}),
        Place("PauseMenu/Resume", Center, {0, 50}, {300, 64}),
        Place("PauseMenu/Retry", Center, {0, -30}, {300, 64}),
        Place("PauseMenu/Exit", Center, {0, -110}, {300, 64}),
        Place("LoadingText", Bottom, {0, 100}, {600, 48}),
        Place("StartFade", Center, {0, 0}, {480, 120}).WithImage(ui_color::Panel),
    });

    auto& menu = canvas.Add<PauseMen>();
    menu.PauseMenu = panel;
    menu.startFade = startFade;
    menu.LoadingText = loadingText;

    OnClick(pause, menu, &PauseMen::Pause);
    OnClick(resume, menu, &PauseMen::Resume);
    OnClick(retry, menu, &PauseMen::Retry);
    OnClick(exit, menu, &PauseMen::Exit);
    AddPauseSettings(scene, canvas, panel, resume);
    return menu;
}

void RaisePauseMenu(SceneObject& canvas) {
    // In drawing order: the settings open over the paused menu, the start notice covers them all.
    for (const char* name : {"PauseMenu", "SettingsPanel", "LoadingText", "StartFade"})
        if (Transform* t = canvas.transform().Find(name)) t->SetAsLastSibling();
}

}  // namespace carpark
