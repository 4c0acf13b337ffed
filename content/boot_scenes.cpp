// The scenes that open the game: the graphics set-up and the intro video.
#include "content/layout_table.h"
#include "content/scenery.h"
#include "content/scenes.h"
#include "content/widgets.h"
#include "flow/auto_graphics_loader.h"
#include "flow/intro_loop_video_controller.h"
#include "platform/media/audio_listener.h"
#include "platform/render/camera.h"
#include "platform/media/resources.h"
#include "platform/media/video_player.h"
#include "platform/ui/raw_image.h"

namespace carpark {

// Builds the objects first, then wires the loader to the screen, and lays the canvas out last,
// because the layout finds its targets by name.
void BuildBoot(SceneBuilder& scene) {
    auto& canvas = scene.Object("Canvas");
    // Starts inactive, which keeps the label under it hidden too until the screen is activated.
    auto& screen = scene.Object("LoadingScreen", canvas).Inactive();
    Label(scene, "LoadingText", screen, "Loading...");
    auto& loader = scene.Object("GraphicsLoader").Add<AutoGraphicsLoader>();
    loader.loadingScreen = screen;

    AddMainCamera(scene, sky::Menu);
    AddSun(scene);
    // These paths start at the canvas and must match the names given above; the label is reached
    // through its parent.
    ApplyLayout(canvas, {
                            Backdrop(ui_color::MenuBackdrop),
                            LoadingScreen("LoadingScreen"),
                            Place("LoadingScreen/LoadingText", anchor::Center, {0, 0}, {600, 80}),
                        });
}

// The player holds the clip, while the controller gets references to the player, the image and the
// button, so all three are made before it.
void BuildIntro(SceneBuilder& scene) {
    auto& canvas = scene.Object("Canvas");
    auto& image = scene.Object("IntroImage", canvas).Add<RawImage>();
    auto& start = MakeButton(scene, "StartButton", canvas, "Start");
    auto& player = scene.Object("IntroVideo").Add<VideoPlayer>();
    player.clip = scene.engine().System<Resources>().LoadVideoClip("Videos/intro");
    auto& intro = scene.Object("Intro").Add<IntroLoopVideoController>();
    intro.videoPlayer = player;
    intro.rawImage = image;
    intro.startButton = start;

    AddMainCamera(scene, sky::Menu).object().Add<AudioListener>();  // the intro video plays with its sound
    AddSun(scene);
    // The names again repeat those given to the objects above, so rename both together. The button
    // hangs from the bottom edge, and its positive 60 moves it up into the screen.
    ApplyLayout(canvas, {
                            Backdrop(ui_color::MenuBackdrop),  // until the video's first frame
                            Fill("IntroImage"),
                            Place("StartButton", anchor::Bottom, {0, 60}, {280, 72}),
                        });
}

}  // namespace carpark
