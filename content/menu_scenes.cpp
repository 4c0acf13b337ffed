// The menu, shared by "MenuScene" and "MainMenu".
#include "content/scenes.h"
#include "content/menu_links.h"
#include "flow/loading_panel_controller.h"
#include "flow/loading_screen_with_video.h"
#include "flow/main_menu.h"
#include "flow/scene_loader_with_flag.h"
#include "platform/media/audio_listener.h"
#include "platform/media/video_player.h"

namespace carpark {

void BuildMenu(SceneBuilder& scene) {
    scene.Object("Main Camera").Add<AudioListener>();
    auto& canvas = scene.Object("Canvas");
    Label(scene, "Title", canvas, "Car Park");

    auto& loadingPanel = scene.Object("LoadingPanel", canvas).Inactive();
    Label(scene, "Text", loadingPanel, "Loading...");

    AddSceneLoader(scene, loadingPanel);

    auto& garage = MakeButton(scene, "Garage", canvas, "Garage");
    OpensSceneByName(garage);
    OpensSceneByName(MakeButton(scene, "Day_Scene", canvas, "Drive"));

    auto& panelController = scene.Object("LoadingPanelController").Add<LoadingPanelController>();
    panelController.playButton = garage;
    panelController.loadingPanel = loadingPanel;

    // Play: the garage, behind a loading video.
    auto& videoPanel = scene.Object("VideoLoadingPanel", canvas);
    auto& bar = scene.Object("LoadingBar", videoPanel).Add<Slider>();
    auto& player = scene.Object("LoadingVideo", videoPanel).Add<VideoPlayer>();
    auto& videoLoader = scene.Object("VideoLoader").Add<LoadingScreenWithVideo>();
    videoLoader.sceneNameToLoad = "Garage";
    videoLoader.loadingPanel = videoPanel;
    videoLoader.loadingBar = bar;
    videoLoader.videoPlayer = player;
    videoLoader.videoClips = {"loading_city", "loading_garage"};
    OnClick(MakeButton(scene, "Play", canvas, "Play"), videoLoader, &LoadingScreenWithVideo::StartSceneLoad);

    // Advanced options: the flagged load into the driving scene.
    auto& toggle = MakeToggle(scene, "AdvancedToggle", canvas, "Advanced options");
    auto& advancedPanel = scene.Object("AdvancedPanel", canvas);
    Label(scene, "Text", advancedPanel, "Advanced options will be applied");
    auto& flagged = scene.Object("FlaggedLoader").Add<SceneLoaderWithFlag>();
    flagged.advancedOptionToggle = toggle;
    flagged.advancedOptionsPanel = advancedPanel;
    flagged.loadSceneButton = MakeButton(scene, "AdvancedPlay", canvas, "Play with options");
    flagged.sceneNameToLoad = "Day_Scene";

    auto& menu = scene.Object("MainMenu").Add<MainMenu>();
    menu.Loading = loadingPanel;
    OnClick(MakeButton(scene, "Quit", canvas, "Quit"), menu, &MainMenu::Exit);
}

}  // namespace carpark
