#include "content/settings_panel.h"

#include <string>
#include <string_view>
#include <vector>

#include "content/delayed_activation.h"
#include "content/layout_table.h"
#include "content/scenery.h"
#include "content/widgets.h"
#include "platform/render/ambient_occlusion.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "ui/parallax.h"
#include "ui/particle_system_toggler.h"
#include "ui/smokedisable.h"
#include "ui/ssao_manager.h"
#include "ui/universal_panel_manager.h"
#include "ui/windowopenclose.h"

namespace carpark {

namespace {

struct Switches {
    SceneObject& panel;
    ParticleSystemToggler& particles;
    Smokedisable& smoke;
    SSAOManager& ssao;
    Button& close;
};

// The panel with its three toggles and its close button; the switches sit outside it, on objects
// that stay active, so they apply the saved state when the scene starts, not when the panel opens.
Switches SettingsPanel(SceneBuilder& scene, SceneObject& canvas) {
    auto& panel = scene.Object("SettingsPanel", canvas).Inactive();
    Label(scene, "Title", panel, "Settings").color = Color::White();
    auto& effects = scene.Object("EffectSettings");
    auto& particles = effects.Add<ParticleSystemToggler>();
    particles.toggle = MakeToggle(scene, "ParticlesToggle", panel, "Particles");
    auto& smoke = effects.Add<Smokedisable>();
    smoke.targetTag = kSmokeTag;
    smoke.toggle = MakeToggle(scene, "SmokeToggle", panel, "Smoke");

    // On the main camera, beside the effect it switches.
    Camera* camera = Camera::Main(scene.engine());
    SceneObject& cameraObject = camera ? camera->object() : effects;
    if (camera) cameraObject.GetOrAdd<AmbientOcclusion>();
    auto& ssao = cameraObject.Add<SSAOManager>();
    ssao.ssaoToggle = MakeToggle(scene, "SSAOToggle", panel, "Ambient occlusion");
    ssao.mainCamera = camera;

    Button& close = MakeButton(scene, "CloseSettings", panel, "Close");
    return {panel, particles, smoke, ssao, close};
}

void LayOutSettingsPanel(SceneObject& canvas) {
    using namespace anchor;
    ApplyLayout(canvas, {
                            Fill("SettingsPanel").WithImage(ui_color::Shade).OnTop(),
                            Place("SettingsPanel/Title", Center, {0, 200}, {600, 60}),
                            Place("SettingsPanel/ParticlesToggle", Center, {0, 100}, {360, 56}),
                            Place("SettingsPanel/SmokeToggle", Center, {0, 30}, {360, 56}),
                            Place("SettingsPanel/SSAOToggle", Center, {0, -40}, {360, 56}),
                            Place("SettingsPanel/CloseSettings", Center, {0, -140}, {300, 64}),
                        });
}

// A button that calls the manager with a panel's name.
void PanelButton(Button& button, UniversalPanelManager& manager, std::string panel, bool open) {
    OnClick(button, manager, [panel = std::move(panel), open](UniversalPanelManager& m) {
        if (open)
            m.OpenPanel(panel);
        else
            m.ClosePanel(panel);
    });
}

// A button built with the menu's other panels, found by its path below the canvas.
void WirePanelButton(SceneObject& canvas, const char* path, UniversalPanelManager& manager, const char* panel,
                     bool open) {
    SceneObject* o = FindPath(canvas, path);
    if (Button* button = o ? o->Get<Button>() : nullptr) PanelButton(*button, manager, panel, open);
}

}  // namespace

void AddMenuSettings(SceneBuilder& scene, SceneObject& canvas) {
    auto& manager = scene.Object("PanelManager").Add<UniversalPanelManager>();
    manager.animationType = AnimationType::Scale;

    Switches settings = SettingsPanel(scene, canvas);
    PanelButton(MakeButton(scene, "OpenSettings", canvas, "Settings"), manager, "SettingsPanel", true);
    PanelButton(settings.close, manager, "SettingsPanel", false);

    auto& credits = scene.Object("CreditsPanel", canvas).Inactive();
    Label(scene, "Title", credits, "Credits");
    Label(scene, "Text", credits, "Design, code and cars: the Car Park team");
    PanelButton(MakeButton(scene, "OpenCredits", canvas, "Credits"), manager, "CreditsPanel", true);
    PanelButton(MakeButton(scene, "CloseCredits", credits, "Close"), manager, "CreditsPanel", false);

    // The environment panel opens and closes like the others.
    WirePanelButton(canvas, "Environment", manager, "EnvironmentPanel", true);
    WirePanelButton(canvas, "EnvironmentPanel/Close", manager, "EnvironmentPanel", false);

    auto& help = scene.Object("HelpPanel", canvas).Inactive();
    Label(scene, "Title", help, "How to play");
    Label(scene, "Text", help, "Garage: buy and paint cars. Drive: park without touching anything.");
    Label(scene, "Text2", help, "City: outrun the police, or stop and take the fine.");
    auto& window = help.Add<Windowopenclose>();
    window.panel = help;
    OnClick(MakeButton(scene, "Help", canvas, "Help"), window, &Windowopenclose::TogglePanel);
    OnClick(MakeButton(scene, "CloseHelp", help, "Close"), window, &Windowopenclose::ClosePanel);

    // The backdrop: a repeating cloud texture on a material of its own, drifting sideways.
    Image& backdrop = canvas.GetOrAdd<Image>();
    backdrop.material = MakeMaterial("MenuBackground", backdrop.color, "UI/Default");
    backdrop.material->mainTexture = "menu_clouds";
    auto& parallax = canvas.Add<Parallax>();
    parallax.speed = 0.02f;

    LayOutSettingsPanel(canvas);  // the menu lays out the rest, its cards and this one among them
}

void AddPauseSettings(SceneBuilder& scene, SceneObject& canvas, SceneObject& pausePanel, Button& resume) {
    Switches settings = SettingsPanel(scene, canvas);
    auto& window = settings.panel.Add<Windowopenclose>();
    window.panel = settings.panel;
    OnClick(MakeButton(scene, "OpenSettings", pausePanel, "⚙ Settings"), window, &Windowopenclose::OpenPanel);
    // Driving on closes the settings with the pause menu.
    OnClick(resume, window, &Windowopenclose::ClosePanel);
    OnClick(settings.close, window, &Windowopenclose::ClosePanel);

    // The car is spawned in the scene's second frame; the switches start in the one after.
    settings.particles.SetEnabled(false);
    settings.smoke.SetEnabled(false);
    settings.ssao.SetEnabled(false);
    auto& activation = scene.Object("StartSettingsAfterSpawn").Add<DelayedActivation>();
    activation.delay = 0;
    activation.behaviours = {settings.particles, settings.smoke, settings.ssao};

    // Over the pause menu's backdrop, the settings on a card of their own, as the pause menu's are.
    auto& card = scene.Object("Card", settings.panel);
    if (SceneObject* title = FindPath(settings.panel, "Title")) title->Get<TextLabel>()->fontSize = 30;
    std::vector<Transform*> rest = settings.panel.transform().children();
    for (Transform* t : rest)
        if (t != &card.transform()) t->SetAsLastSibling();  // drawn over the card

    LayOutSettingsPanel(canvas);
    using namespace anchor;
    ApplyLayout(canvas, {
                            Place("PauseMenu/Card/OpenSettings", Top, {0, -232}, {320, 60}),
                            Place("SettingsPanel/Card", Center, {0, -5}, {440, 490}).WithImage(ui_color::Card),
                        });
}

}  // namespace carpark
