// The menu, shared by "MenuScene" and "MainMenu".
#include "content/layout_table.h"
#include "content/scenery.h"
#include "content/scenes.h"
#include "content/settings_panel.h"
#include "content/menu_links.h"
#include "content/menu_panels.h"
#include "flow/loading_panel_controller.h"
#include "flow/loading_screen_with_video.h"
#include "flow/main_menu.h"
#include "flow/scene_loader_with_flag.h"
#include "cameras/floatin_rotating_camera.h"
#include "garage/menu_camera.h"
#include "platform/media/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/media/video_player.h"

namespace carpark {

void BuildMenu(SceneBuilder& scene) {
    auto& canvas = scene.Object("Canvas");
    Label(scene, "Title", canvas, "Car Park");

    auto& loadingPanel = scene.Object("LoadingPanel", canvas).Inactive();
    Label(scene, "Text", loadingPanel, "Loading...");

    AddSceneLoader(scene, loadingPanel);

    auto& garage = MakeButton(scene, "Garage", canvas, "Garage");
    OpensSceneByName(garage);
    OpensSceneByName(MakeButton(scene, "Day_Scene", canvas, "Drive"));
    OpensSceneByName(MakeButton(scene, "Scene_Morning", canvas, "City"));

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

    AddMenuPanels(scene, canvas);

    // The menu's buttons in one centred column over its backdrop; the loading screens full.
    auto& menuCamera = AddMainCamera(scene, sky::Menu).object();
    menuCamera.Add<AudioListener>();
    menuCamera.Add<MenuCamera>();
    menuCamera.Add<FloatinRotatingCamera>();  // the showcase view bobs gently and turns with the pointer
    AddSun(scene);
    using namespace anchor;
    ApplyLayout(canvas, {
        Backdrop(ui_color::MenuBackdrop),
        Place("Title", Top, {0, -40}, {800, 100}),
        Place("Play", Center, {0, 150}, {320, 64}),
        Place("Garage", Center, {0, 70}, {320, 64}),
        Place("Day_Scene", Center, {0, -10}, {320, 64}),
        Place("Scene_Morning", Center, {340, -10}, {320, 64}),
        Place("AdvancedToggle", Center, {0, -90}, {320, 56}),
        Place("AdvancedPanel", Center, {400, -90}, {360, 56}),
        Place("AdvancedPlay", Center, {0, -170}, {320, 64}),
        Place("Quit", Center, {0, -250}, {320, 64}),
        LoadingScreen("LoadingPanel"),
        LoadingScreen("VideoLoadingPanel"),
        Place("VideoLoadingPanel/LoadingVideo", Center, {0, 40}, {960, 540}),
        Place("VideoLoadingPanel/LoadingBar", Bottom, {0, 40}, {800, 24}),
    });
    AddMenuSettings(scene, canvas);
}

}  // namespace carpark
