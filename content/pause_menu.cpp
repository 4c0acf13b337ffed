#include "content/pause_menu.h"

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

    auto& menu = canvas.Add<PauseMen>();
    menu.PauseMenu = panel;
    menu.startFade = startFade;
    menu.LoadingText = loadingText;

    OnClick(pause, menu, &PauseMen::Pause);
    OnClick(resume, menu, &PauseMen::Resume);
    OnClick(retry, menu, &PauseMen::Retry);
    OnClick(exit, menu, &PauseMen::Exit);
    return menu;
}

}  // namespace carpark
