// The menu, shared by "MenuScene" and "MainMenu".
#include "content/layout_table.h"
#include "content/scenery.h"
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

    // The menu's buttons in one centred column over its backdrop; the loading screens full.
    AddMainCamera(scene, sky::Menu);
    AddSun(scene);
    using namespace anchor;
    ApplyLayout(canvas, {
        Backdrop(ui_color::MenuBackdrop),
        Place("Title", Top, {0, -40}, {800, 100}),
        Place("Play", Center, {0, 150}, {320, 64}),
        Place("Garage", Center, {0, 70}, {320, 64}),
        Place("Day_Scene", Center, {0, -10}, {320, 64}),
        Place("AdvancedToggle", Center, {0, -90}, {320, 56}),
        Place("AdvancedPanel", Center, {400, -90}, {360, 56}),
        Place("AdvancedPlay", Center, {0, -170}, {320, 64}),
        Place("Quit", Center, {0, -250}, {320, 64}),
        LoadingScreen("LoadingPanel"),
        LoadingScreen("VideoLoadingPanel"),
        Place("VideoLoadingPanel/LoadingVideo", Center, {0, 40}, {960, 540}),
        Place("VideoLoadingPanel/LoadingBar", Bottom, {0, 40}, {800, 24}),
    });
}

}  // namespace carpark
