#include "content/city_hud.h"

#include <string_view>
#include <vector>

#include "content/drawers.h"
#include "content/layout_table.h"
#include "content/widgets.h"
#include "platform/core/engine.h"
#include "platform/packages/styled_label.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"
#include "ui/image_transparency_toggle.h"

namespace carpark {

namespace {

// What stays outside "HUD": the pause overlays, which must work with the interface hidden, and the
// one button that brings it back.
constexpr std::string_view kOutsideHud[] = {"PauseMenu", "SettingsPanel", "LoadingText", "StartFade", "ShowHUD"};

// The drawers, each with its button in the row along the top.
struct DrawerButton {
    const char* name;
    const char* symbol;
    const char* caption;
    const char* drawer;  // its path below the canvas
};
constexpr DrawerButton kDrawers[] = {
    {"OpenCameras", "📷", "Camera", "CameraMenu"},
    {"OpenLights", "💡", "Lights", "CarLights/LightsMenu"},
    {"OpenDrift", "🏁", "Drift", "DriftMenu"},
    {"OpenTools", "🚧", "Street", "ToolsMenu"},
};

// Shows the interface or hides all of it: the switch fades every image and label it lists, and
// the group also hides what a behaviour repaints every frame (the speed) and keeps the hidden
// buttons out of a finger's reach.
void SetHudShown(ImageTransparencyToggle& hud, CanvasGroup& group, bool shown) {
    if (shown)
        hud.OriginalToggle();
    else if (!hud.isTransparent)
        hud.ToggleTransparency();
    group.alpha = shown ? 1.0f : 0.0f;
    group.interactable = shown;
    group.blocksRaycasts = shown;
}

void LayOutCityHud(SceneObject& canvas) {
    using namespace anchor;
    constexpr Vector2 kIcon{76, 64}, kChoice{140, 52};
    ApplyLayout(
        canvas,
        {
            // The row along the top left.
            Place("Pause", TopLeft, {20, -20}, kIcon).WithImage(ui_color::Secondary),
            Place("OpenCameras", TopLeft, {104, -20}, kIcon).WithImage(ui_color::Secondary),
            Place("OpenLights", TopLeft, {188, -20}, kIcon).WithImage(ui_color::Secondary),
            Place("OpenDrift", TopLeft, {272, -20}, kIcon).WithImage(ui_color::Secondary),
            Place("OpenTools", TopLeft, {356, -20}, kIcon).WithImage(ui_color::Secondary),
            // The drawers, all in one place below the row (one is open at a time).
            Place("CameraMenu", TopLeft, {20, -96}, {304, 188}).WithImage(ui_color::Card),
            Place("CameraMenu/FollowCamera", TopLeft, {8, -8}, kChoice),
            Place("CameraMenu/FreeCamera", TopLeft, {156, -8}, kChoice),
            Place("CameraMenu/FlyCamera", TopLeft, {8, -68}, kChoice),
            Place("CameraMenu/FreeLookCamera", TopLeft, {156, -68}, kChoice),
            Place("CameraMenu/LockTarget", TopLeft, {8, -128}, kChoice),
            Place("CameraMenu/Unlock", TopLeft, {156, -128}, kChoice),
            Fill("CarLights"),  // holds the lamps' controller; catches nothing itself
            Place("CarLights/LightsMenu", TopLeft, {20, -96}, {304, 128}).WithImage(ui_color::Card),
            Place("CarLights/LightsMenu/Lights", TopLeft, {8, -8}, kChoice),
            Place("CarLights/LightsMenu/NextLightMode", TopLeft, {156, -8}, kChoice),
            Place("CarLights/LightsMenu/LightsStatic", TopLeft, {8, -68}, {92, 52}),
            Place("CarLights/LightsMenu/LightsFlicker", TopLeft, {106, -68}, {92, 52}),
            Place("CarLights/LightsMenu/LightsFade", TopLeft, {204, -68}, {92, 52}),
            Place("DriftMenu", TopLeft, {20, -96}, {304, 128}).WithImage(ui_color::Card),
            Place("DriftMenu/DriftMode", TopLeft, {8, -8}, {288, 52}),
            Place("DriftMenu/DriftControl", TopLeft, {8, -68}, {288, 52}),
            Place("DriftMenu/DriftControl/DriftOn", Left, {0, 0}, kChoice),
            Place("DriftMenu/DriftControl/DriftOff", Right, {0, 0}, kChoice),
            Place("ToolsMenu", TopLeft, {20, -96}, {304, 128}).WithImage(ui_color::Card),
            Place("ToolsMenu/SpawnCones", TopLeft, {8, -8}, kChoice),
            Place("ToolsMenu/ClearCones", TopLeft, {156, -8}, kChoice),
            Place("ToolsMenu/TrafficOff", TopLeft, {8, -68}, kChoice),
            Place("ToolsMenu/TrafficOn", TopLeft, {156, -68}, kChoice),
            // The place name top centre; the HUD switch top right, the balance beside it.
            Place("Location", Top, {0, -16}, {200, 44}),
            Place("HideHUD", TopRight, {-20, -20}, kIcon).WithImage(ui_color::Secondary),
            Place("ShowHUD", TopRight, {-20, -20}, kIcon).WithImage(ui_color::Secondary),
            // The speed at the bottom centre, between the thumbs' corners.
            Place("SpeedText", Bottom, {0, 20}, {220, 72}).WithImage(ui_color::Shade),
            // The free camera's stick on the right above the pedals; the fly camera's sticks in the
            // bottom corners (the pedals hide while it flies), its sliders between them, above the speed.
            Fill("FreeControls"),
            // A faint area that shows where a drag turns the view, and takes the finger.
            Place("FreeControls/LookJoystick", BottomRight, {-20, 230}, {400, 240}).WithImage({1, 1, 1, 0.06f}),
            Fill("FlyControls"),
            Place("FlyControls/LeftJoystick", BottomLeft, {20, 20}, {200, 200}),
            Place("FlyControls/RightJoystick", BottomRight, {-20, 20}, {200, 200}),
            Place("FlyControls/VerticalSlider", BottomRight, {-240, 20}, {56, 200}).WithImage(ui_color::Secondary),
            Place("FlyControls/HorizontalSlider", Bottom, {0, 104}, {300, 44}).WithImage(ui_color::Secondary),
            Place("FlyControls/ResetSlidersButton", Bottom, {0, 156}, {200, 48}).WithImage(ui_color::Secondary),
        });
}

}  // namespace

void AddHudSwitch(SceneBuilder& scene, SceneObject& canvas) {
    // The switch on the interface's root, which gathers the rest once it is built.
    auto& hud = scene.Object("HUD", canvas);
    FillParent(hud);
    Ref<CanvasGroup> group(hud.Add<CanvasGroup>());
    Ref<ImageTransparencyToggle> toggle(hud.Add<ImageTransparencyToggle>());
    Button& hide = MakeSymbolButton(scene, "HideHUD", canvas, "👁", "Hide");
    Button& show = MakeSymbolButton(scene, "ShowHUD", canvas, "👁", "Show");
    // Each of the two shows while the other is hidden: one place, one button at a time.
    auto showing = [toggle, group, hideRef = Ref<SceneObject>(hide.object()),
                    showRef = Ref<SceneObject>(show.object())](bool shown) {
        if (toggle && group) SetHudShown(*toggle, *group, shown);
        if (hideRef) hideRef->SetActive(shown);
        if (showRef) showRef->SetActive(!shown);
    };
    hide.onClick.AddListener([showing] { showing(false); });
    show.onClick.AddListener([showing] { showing(true); });
    show.object().SetActive(false);
}

void FinishCityHud(SceneBuilder& scene, SceneObject& canvas) {
    auto& drawers = canvas.Add<Drawers>();
    drawers.shutColor = ui_color::Secondary;
    drawers.openColor = ui_color::Primary;
    Ref<Drawers> drawersRef(drawers);
    for (const DrawerButton& d : kDrawers) {
        SceneObject* panel = FindPath(canvas, d.drawer);
        if (!panel) continue;
        Button& button = MakeSymbolButton(scene, d.name, canvas, d.symbol, d.caption);
        size_t i = drawers.drawers.size();
        drawers.drawers.push_back({button, *panel});
        button.onClick.AddListener([drawersRef, i] {
            if (drawersRef) drawersRef->Toggle(i);
        });
    }
    LayOutCityHud(canvas);

    // Everything else under "HUD", in the order it was built.
    SceneObject* root = FindPath(canvas, "HUD");
    if (!root) return;
    SceneObject& hud = *root;
    std::vector<Transform*> children = canvas.transform().children();
    for (Transform* child : children) {
        const std::string& name = child->object().name();
        bool outside = &child->object() == &hud;
        for (std::string_view o : kOutsideHud) outside = outside || name == o;
        if (!outside) child->SetParent(&hud.transform(), false);
    }
    if (SceneObject* show = FindPath(canvas, "ShowHUD")) show->transform().SetAsLastSibling();

    auto* toggle = hud.Get<ImageTransparencyToggle>();
    for (Image* image : hud.GetAllInChildren<Image>(true)) toggle->images.push_back({image, image->color.a});
    for (TextLabel* label : hud.GetAllInChildren<TextLabel>(true))
        toggle->texts.push_back({label, nullptr, label->color.a});
    for (StyledLabel* label : hud.GetAllInChildren<StyledLabel>(true))
        toggle->texts.push_back({nullptr, label, label->color.a});
}

}  // namespace carpark
