// The menu, shared by "MenuScene" and "MainMenu".
#include "content/layout_table.h"
#include "content/scenery.h"
#include "content/scenes.h"
#include "content/settings_panel.h"
#include "content/menu_links.h"
#include "content/menu_panels.h"
#include "content/modal_panels.h"
#include "flow/loading_panel_controller.h"
#include "flow/loading_screen_with_video.h"
#include "flow/main_menu.h"
#include "flow/scene_loader_with_flag.h"
#include "cameras/floatin_rotating_camera.h"
#include "garage/menu_camera.h"
#include "platform/media/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/media/video_player.h"
#include "platform/ui/image.h"

namespace carpark {

namespace {

// The title large at the top; one primary play button; the ways to play grouped in rows under it;
// settings, credits, help and quit along the bottom, above the connectivity strip; the start card
// top left and the music top right. Everything fits the narrowest (1108 reference pixels at 4:3)
// and the shortest (644 at 20:9) of the windows the game meets. The dialogs are cards over a dim
// backdrop, one at a time; the loading screens cover everything.
void LayOutMenu(SceneBuilder& scene, SceneObject& canvas) {
    // Looks a label up by its path below the canvas and sets its size. A path that leads nowhere,
    // or to an object without a TextLabel, is skipped without a message, so renaming an object
    // quietly leaves its text at the old size.
    auto font = [&](const char* path, int size) {
        SceneObject* o = FindPath(canvas, path);
        if (TextLabel* l = o ? o->Get<TextLabel>() : nullptr) l->fontSize = size;
    };
    font("Title", 64);
    // A button's caption is a child object named "Text", hence the longer path; the dialog titles
    // below are labels themselves.
    font("Play/Text", 30);
    for (const char* title : {"SettingsPanel/Title", "CreditsPanel/Title", "HelpPanel/Title", "EnvironmentPanel/Title",
                              "CityPanel/Title", "RadioPanel/Title"})
        font(title, 26);
    font("RadioPanel/TrackName", 20);

    using namespace anchor;
    // Offsets and sizes are in reference pixels from the named anchor. The fit is tight: at 1108
    // wide the left edge is -554, so the start card spans -538 to -238 and clears Play, which
    // begins at -220, by 18. At 644 high the bottom row's top is at -322 + 80 + 48 = -194, just 8
    // below the AdvancedPanel line, which ends at -170 - 16 = -186. Check both windows when moving
    // anything.
    ApplyLayout(canvas,
                {
                    Backdrop(ui_color::MenuBackdrop),
                    Place("Title", Top, {0, -20}, {440, 96}),
                    Place("StartPanel", TopLeft, {16, -16}, {300, 176}),
                    Place("StartPanel/GuestLogin", Top, {0, -12}, {268, 52}),
                    Place("StartPanel/Text", Center, {0, 0}, {268, 32}),
                    Place("StartPanel/Start", Bottom, {0, 12}, {268, 52}),
                    Place("Music", TopRight, {-16, -16}, {240, 52}),
                    Place("Radio", TopRight, {-16, -76}, {240, 52}),

                    Place("Play", Center, {0, 120}, {440, 88}).WithImage(ui_color::Primary),
                    Place("Garage", Center, {-220, 26}, {200, 60}),
                    Place("Day_Scene", Center, {0, 26}, {200, 60}),
                    Place("Scene_Morning", Center, {220, 26}, {200, 60}),
                    Place("Environment", Center, {-160, -48}, {300, 56}),
                    Place("City", Center, {160, -48}, {300, 56}),
                    Place("AdvancedToggle", Center, {-160, -118}, {300, 56}),
                    Place("AdvancedPlay", Center, {160, -118}, {300, 56}),
                    Place("AdvancedPanel", Center, {0, -170}, {560, 32}),

                    Place("OpenSettings", Bottom, {-330, 80}, {200, 48}),
                    Place("OpenCredits", Bottom, {-110, 80}, {200, 48}),
                    Place("Help", Bottom, {110, 80}, {200, 48}),
                    Place("Quit", Bottom, {330, 80}, {200, 48}),
                    Place("NoInternetPanel", Bottom, {0, 0}, {1100, 64}).WithImage(ui_color::Badge),
                    Place("NoInternetPanel/Text", Left, {24, 0}, {820, 48}),
                    Place("NoInternetPanel/Refresh", Right, {-16, 0}, {200, 48}),

                    Place("SettingsPanel", Center, {0, 0}, {520, 420}).WithImage(ui_color::Card),
                    Place("SettingsPanel/Title", Top, {0, -20}, {460, 56}),
                    Place("SettingsPanel/ParticlesToggle", Top, {0, -96}, {400, 56}),
                    Place("SettingsPanel/SmokeToggle", Top, {0, -166}, {400, 56}),
                    Place("SettingsPanel/SSAOToggle", Top, {0, -236}, {400, 56}),
                    Place("SettingsPanel/CloseSettings", Bottom, {0, 24}, {240, 56}),
                    Place("CreditsPanel", Center, {0, 0}, {720, 300}).WithImage(ui_color::Card),
                    Place("CreditsPanel/Title", Top, {0, -24}, {600, 56}),
                    Place("CreditsPanel/Text", Center, {0, 10}, {660, 48}),
                    Place("CreditsPanel/CloseCredits", Bottom, {0, 24}, {240, 56}),
                    Place("HelpPanel", Center, {0, 0}, {820, 320}).WithImage(ui_color::Card),
                    Place("HelpPanel/Title", Top, {0, -24}, {700, 56}),
                    Place("HelpPanel/Text", Center, {0, 30}, {760, 40}),
                    Place("HelpPanel/Text2", Center, {0, -20}, {760, 40}),
                    Place("HelpPanel/CloseHelp", Bottom, {0, 24}, {240, 56}),
                    Place("EnvironmentPanel", Center, {0, 0}, {720, 420}).WithImage(ui_color::Card),
                    Place("EnvironmentPanel/Title", Top, {0, -20}, {660, 48}),
                    Place("EnvironmentPanel/ClearWeather", Top, {-170, -88}, {300, 56}),
                    Place("EnvironmentPanel/Rainy", Top, {-170, -158}, {300, 56}),
                    Place("EnvironmentPanel/Cloudy", Top, {-170, -228}, {300, 56}),
                    Place("EnvironmentPanel/Morning", Top, {170, -88}, {300, 56}),
                    Place("EnvironmentPanel/Afternoon", Top, {170, -158}, {300, 56}),
                    Place("EnvironmentPanel/StartDrive", Bottom, {-170, 24}, {300, 60}).WithImage(ui_color::Primary),
                    Place("EnvironmentPanel/Close", Bottom, {170, 24}, {300, 60}),
                    Place("CityPanel", Center, {0, 0}, {900, 360}).WithImage(ui_color::Card),
                    Place("CityPanel/Title", Top, {0, -20}, {800, 48}),
                    Place("CityPanel/MorningToggle", Top, {-170, -88}, {300, 56}),
                    Place("CityPanel/AfternoonToggle", Top, {170, -88}, {300, 56}),
                    Place("CityPanel/Weather0", Top, {-290, -170}, {260, 64}),
                    Place("CityPanel/Weather1", Top, {0, -170}, {260, 64}),
                    Place("CityPanel/Weather2", Top, {290, -170}, {260, 64}),
                    Place("CityPanel/StartCity", Bottom, {-170, 24}, {300, 60}).WithImage(ui_color::Primary),
                    Place("CityPanel/Close", Bottom, {170, 24}, {300, 60}),
                    Place("RadioPanel", Center, {0, 0}, {460, 260}).WithImage(ui_color::Card),
                    Place("RadioPanel/Title", Top, {0, -16}, {400, 44}),
                    Place("RadioPanel/TrackName", Top, {0, -64}, {400, 36}),
                    Place("RadioPanel/PreviousTrack", Center, {-140, -10}, {120, 56}),
                    Place("RadioPanel/PlayPause", Center, {0, -10}, {140, 56}),
                    Place("RadioPanel/NextTrack", Center, {140, -10}, {120, 56}),
                    Place("RadioPanel/RadioClose", Bottom, {0, 20}, {200, 52}),
                });
    // Each pair names a panel and its close button, the latter relative to the panel, so "Close"
    // can serve two of them. The panels must exist by now, because one that isn't found is logged
    // and left out of the one-at-a-time rule. The start card is not listed, so an open dialog's
    // backdrop covers it.
    AddModalPanels(scene, canvas,
                   {{"SettingsPanel", "CloseSettings"},
                    {"CreditsPanel", "CloseCredits"},
                    {"HelpPanel", "CloseHelp"},
                    {"EnvironmentPanel", "Close"},
                    {"CityPanel", "Close"},
                    {"RadioPanel", "RadioClose"}});
    // A second pass, because AddModalPanels has just raised the dialogs over everything placed
    // before. Order matters here: the connectivity strip goes over the dialogs, then the loading
    // screens go over the strip. The strip repeats its place and size from the first table, so
    // change both together. In the shortest window (644) the video spans -230 to 310 about the
    // centre and the bar -282 to -258, which leaves 28 between them.
    ApplyLayout(canvas,
                {
                    Place("NoInternetPanel", Bottom, {0, 0}, {1100, 64}).OnTop(),  // a notice over the dialogs too
                    LoadingScreen("LoadingPanel"),
                    LoadingScreen("VideoLoadingPanel"),
                    Place("VideoLoadingPanel/LoadingVideo", Center, {0, 40}, {960, 540}),
                    Place("VideoLoadingPanel/LoadingBar", Bottom, {0, 40}, {800, 24}),
                });
}

}  // namespace

// Builds every object first and lays them out last, since the layout finds them by path. Object
// names therefore serve as keys: for layout and dialogs, and on some buttons also as the scene to
// open. Captions can change freely; a name must change everywhere it is used.
void BuildMenu(SceneBuilder& scene) {
    auto& canvas = scene.Object("Canvas");
    Label(scene, "Title", canvas, "Car Park");

    // One plain loading panel shared by three users: the scene loader, the LoadingPanelController
    // and MainMenu. It starts inactive, so the menu is not covered when it opens.
    auto& loadingPanel = scene.Object("LoadingPanel", canvas).Inactive();
    Label(scene, "Text", loadingPanel, "Loading...");

    // The scene buttons look the loader up when they are clicked, not when they are wired, so its
    // place before them is not essential.
    AddSceneLoader(scene, loadingPanel);

    // The reference is kept because LoadingPanelController needs this same button below.
    auto& garage = MakeButton(scene, "Garage", canvas, "Garage");
    OpensSceneByName(garage);
    OpensSceneByName(MakeButton(scene, "Day_Scene", canvas, "Drive"));
    // The name is the scene to open and "City" is just the caption. The object named "City" is a
    // different button, made in AddMenuPanels, which opens the time and weather panel.
    OpensSceneByName(MakeButton(scene, "Scene_Morning", canvas, "City"));

    auto& panelController = scene.Object("LoadingPanelController").Add<LoadingPanelController>();
    // This is the Garage button, despite the field's name; the large Play button has its own video
    // loader and is not connected here.
    panelController.playButton = garage;
    panelController.loadingPanel = loadingPanel;

    // Play: the garage, behind a loading video.
    auto& videoPanel = scene.Object("VideoLoadingPanel", canvas);
    auto& bar = scene.Object("LoadingBar", videoPanel).Add<Slider>();
    auto& player = scene.Object("LoadingVideo", videoPanel).Add<VideoPlayer>();
    // The loader sits on an object of its own rather than in the panel, so switching the panel off
    // does not switch off the component that runs the load.
    auto& videoLoader = scene.Object("VideoLoader").Add<LoadingScreenWithVideo>();
    videoLoader.sceneNameToLoad = "Garage";
    videoLoader.loadingPanel = videoPanel;
    videoLoader.loadingBar = bar;
    videoLoader.videoPlayer = player;
    videoLoader.videoClips = {"loading_city", "loading_garage"};
    // "Play" is no scene's name, so this button is not given OpensSceneByName; its target is the
    // loader's sceneNameToLoad, the same garage the Garage button opens.
    OnClick(MakeButton(scene, "Play", canvas, "Play"), videoLoader, &LoadingScreenWithVideo::StartSceneLoad);

    // Advanced options: the flagged load into the driving scene.
    auto& toggle = MakeToggle(scene, "AdvancedToggle", canvas, "Advanced options");
    auto& advancedPanel = scene.Object("AdvancedPanel", canvas);
    Label(scene, "Text", advancedPanel, "Advanced options will be applied");
    auto& flagged = scene.Object("FlaggedLoader").Add<SceneLoaderWithFlag>();
    flagged.advancedOptionToggle = toggle;
    flagged.advancedOptionsPanel = advancedPanel;
    // No click handler is attached here: the button is handed to the component together with the
    // toggle and the panel.
    flagged.loadSceneButton = MakeButton(scene, "AdvancedPlay", canvas, "Play with options");
    // The same scene as the "Drive" button, which goes through the plain loader and does not
    // involve this toggle.
    flagged.sceneNameToLoad = "Day_Scene";

    auto& menu = scene.Object("MainMenu").Add<MainMenu>();
    menu.Loading = loadingPanel;
    OnClick(MakeButton(scene, "Quit", canvas, "Quit"), menu, &MainMenu::Exit);

    // Keep this ahead of AddMenuSettings: the environment panel's open and close buttons get no
    // click handler in AddMenuPanels and are left to the panel animator that comes with the
    // settings.
    AddMenuPanels(scene, canvas);

    // The listener and both camera behaviours go on the camera's own object, so what they hear and
    // move is the view itself.
    auto& menuCamera = AddMainCamera(scene, sky::Menu).object();
    menuCamera.Add<AudioListener>();
    menuCamera.Add<MenuCamera>();
    menuCamera.Add<FloatinRotatingCamera>();  // the showcase view bobs gently and turns with the pointer
    AddSun(scene);
    // GetOrAdd reuses an Image the canvas may already have instead of adding a second. It has to
    // be there before AddMenuSettings, whose backdrop tints it. LayOutMenu passes the same colour
    // to Backdrop, so keep the two equal.
    canvas.GetOrAdd<Image>().color = ui_color::MenuBackdrop;  // the settings' scrolling backdrop tints it
    // The settings, credits and help dialogs that LayOutMenu places, with the buttons that open
    // them, come from this call.
    AddMenuSettings(scene, canvas);
    // Stays last: it can place only what exists, and anything added to the canvas afterwards would
    // sit above the loading screens.
    LayOutMenu(scene, canvas);
}

}  // namespace carpark
