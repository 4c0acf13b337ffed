// The menu, shared by "MenuScene" and "MainMenu".
#include "content/scenes.h"
#include "content/menu_links.h"
#include "flow/loading_panel_controller.h"
#include "flow/loading_screen_with_video.h"
#include "flow/main_menu.h"
#include "flow/scene_loader.h"
#include "flow/scene_loader_with_flag.h"
#include "platform/media/video_player.h"

namespace carpark {

void BuildMenu(SceneBuilder& scene) {
    auto& canvas = scene.Object("Canvas");
    Label(scene, "Title", canvas, "Car Park");

    auto& loadingPanel = scene.Object("LoadingPanel", canvas).Inactive();
    Label(scene, "Text", loadingPanel, "Loading...");

    auto& loaderObject = scene.Object("SceneLoader");
    loaderObject.Add<SceneLoader>().loadingScreen = loadingPanel;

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
    Ref<LoadingScreenWithVideo> videoRef(videoLoader);
    MakeButton(scene, "Play", canvas, "Play").onClick.AddListener([videoRef] {
        if (videoRef) videoRef->StartSceneLoad();
    });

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
    Ref<MainMenu> menuRef(menu);
    MakeButton(scene, "Quit", canvas, "Quit").onClick.AddListener([menuRef] {
        if (menuRef) menuRef->Exit();
    });
}

}  // namespace carpark
