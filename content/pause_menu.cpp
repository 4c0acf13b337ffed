#include "content/pause_menu.h"

#include "content/layout_table.h"
#include "content/settings_panel.h"
#include "content/shown_unless.h"
#include "content/widgets.h"
#include "flow/pause_men.h"

namespace carpark {

PauseMen& AddPauseMenu(SceneBuilder& scene, SceneObject& canvas) {
    auto& pause = MakeSymbolButton(scene, "Pause", canvas, "⏸", "Pause");

    // The dim backdrop over the whole scene, and on it the card with the choices.
    auto& panel = scene.Object("PauseMenu", canvas).Inactive();
    auto& card = scene.Object("Card", panel);
    Label(scene, "Title", card, "Paused").fontSize = 34;
    auto& resume = MakeButton(scene, "Resume", card, "Resume");
    auto& retry = MakeButton(scene, "Retry", card, "Retry");
    auto& exit = MakeButton(scene, "Exit", card, "Garage");

    auto& loadingText = Label(scene, "LoadingText", canvas, "");
    loadingText.object().SetActive(false);

    // Last, so it covers the rest while the scene starts.
    auto& startFade = scene.Object("StartFade", canvas).Inactive();
    Label(scene, "Text", startFade, "Get ready...").fontSize = 30;

    // The pause button top right; the paused menu's card centred over a shade that keeps the
    // course behind it out of reach, "Resume" the primary choice; the start notice as a banner,
    // so the pause button can be seen refusing until the course is ready.
    using namespace anchor;
    ApplyLayout(canvas, {
                            Place("Pause", TopRight, {-20, -20}, {76, 64}).WithImage(ui_color::Secondary),
                            Fill("PauseMenu").WithImage(ui_color::Shade),
                            Place("PauseMenu/Card", Center, {0, 0}, {400, 392}).WithImage(ui_color::Card),
                            Place("PauseMenu/Card/Title", Top, {0, -16}, {360, 56}),
                            Place("PauseMenu/Card/Resume", Top, {0, -88}, {320, 60}).WithImage(ui_color::Primary),
                            Place("PauseMenu/Card/Retry", Top, {0, -160}, {320, 60}),
                            Place("PauseMenu/Card/Exit", Top, {0, -304}, {320, 60}),
                            Place("LoadingText", Bottom, {0, 100}, {600, 48}),
                            Place("StartFade", Center, {0, 0}, {480, 120}).WithImage(ui_color::Card),
                        });

    auto& menu = canvas.Add<PauseMen>();
    menu.PauseMenu = panel;
    menu.startFade = startFade;
    menu.LoadingText = loadingText;

    OnClick(pause, menu, &PauseMen::Pause);
    OnClick(resume, menu, &PauseMen::Resume);
    OnClick(retry, menu, &PauseMen::Retry);
    OnClick(exit, menu, &PauseMen::Exit);
    AddPauseSettings(scene, canvas, card, resume);
    // One panel at a time: while the settings are open the pause card gives way to them.
    if (SceneObject* settings = FindPath(canvas, "SettingsPanel")) {
        auto& oneAtATime = panel.Add<ShownUnless>();
        oneAtATime.other = *settings;
        oneAtATime.target = card;
    }
    return menu;
}

void RaisePauseMenu(SceneObject& canvas) {
    // In drawing order: the settings open over the paused menu, the start notice covers them all.
    for (const char* name : {"PauseMenu", "SettingsPanel", "LoadingText", "StartFade"})
        if (Transform* t = canvas.transform().Find(name)) t->SetAsLastSibling();
}

}  // namespace carpark
