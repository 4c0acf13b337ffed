/*
 * Builds the controls from one table: each row becomes a touch button with its symbol and, for the
 * pedals, a caption. The buttons sit under an object that starts hidden, and a component on the
 * root above it receives the references it needs to show and hide them. Steering and pedals are
 * pairs of opposite values on a shared axis, so left and brake give -1, right and gas 1.
 */
#include "content/touch_drive_controls.h"

#include "content/layout_table.h"
#include "platform/core/engine.h"
#include "platform/packages/axis_touch_button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "ui/image_transparency_toggle.h"
#include "ui/touch_driving_controls.h"

namespace carpark {

namespace {

struct Control {
    const char* name;
    const char* axis;
    float value;
    // The offset runs from the anchored corner, so a negative x moves in from the right edge: the
    // gas starts 20 in and is 130 wide, reaching 150, which leaves a gap of 20 before the brake at
    // 170.
    Vector2 at, offset, size;
    const char* symbol;
    const char* caption;
    Color face;     // dark glass the scene shows through, tinted by what the control does
    Color pressed;  // lit while held
};

// Thumb-sized, in the bottom corners, clear of each other: the pedals at the right (the gas
// taller, at the edge), the steering at the left.
const Control kControls[] = {
    {"SteerLeft",
     "Horizontal",
     -1,
     anchor::BottomLeft,
     {20, 20},
     {140, 140},
     "◀",
     "",
     {0.06f, 0.08f, 0.11f, 0.55f},
     {0.22f, 0.5f, 0.88f, 0.92f}},
    {"SteerRight",
     "Horizontal",
     1,
     anchor::BottomLeft,
     {180, 20},
     {140, 140},
     "▶",
     "",
     {0.06f, 0.08f, 0.11f, 0.55f},
     {0.22f, 0.5f, 0.88f, 0.92f}},
    {"BrakePedal",
     "Vertical",
     -1,
     anchor::BottomRight,
     {-170, 20},
     {130, 150},
     "▼",
     "BRAKE",
     {0.24f, 0.06f, 0.05f, 0.6f},
     {0.82f, 0.2f, 0.16f, 0.92f}},
    {"GasPedal",
     "Vertical",
     1,
     anchor::BottomRight,
     {-20, 20},
     {130, 190},
     "▲",
     "GAS",
     {0.04f, 0.2f, 0.09f, 0.6f},
     {0.16f, 0.64f, 0.3f, 0.92f}},
};

void AddControl(SceneBuilder& scene, SceneObject& parent, const Control& c) {
    auto& o = scene.Object(c.name, parent);
    LayOut(o, c.at, c.offset, c.size);
    auto& face = o.Add<Image>();
    face.color = c.face;
    face.sprite = "TouchControl";
    auto& button = o.Add<AxisTouchButton>();
    button.axisName = c.axis;
    button.axisValue = c.value;
    button.face = face;
    button.pressedColor = c.pressed;

    bool captioned = *c.caption != '\0';
    auto& symbol = scene.Object("Symbol", o).Add<TextLabel>();
    symbol.text = c.symbol;
    symbol.fontSize = 56;
    symbol.color = ui_color::LightText;
    // A caption takes 40 off the symbol's height, its own 28 plus the 12 below it: the gas symbol
    // gets 190 - 40 = 150, while a steering symbol keeps the full 140.
    LayOut(symbol.object(), anchor::Top, {0, 0}, {c.size.x, c.size.y - (captioned ? 40 : 0)});
    if (!captioned) return;
    auto& caption = scene.Object("Caption", o).Add<TextLabel>();
    caption.text = c.caption;
    caption.fontSize = 18;
    caption.color = ui_color::LightText;
    LayOut(caption.object(), anchor::Bottom, {0, 12}, {c.size.x, 28});
}

}  // namespace

TouchDrivingControls& AddTouchDriveControls(SceneBuilder& scene, SceneObject& parent,
                                            const std::vector<std::string>& blockingPanels) {
    auto& root = scene.Object("TouchDriving", parent);
    FillParent(root);
    root.transform().SetAsFirstSibling();
    auto& controls = scene.Object("TouchControls", root).Inactive();  // shown once they can drive
    FillParent(controls);
    for (const Control& c : kControls) AddControl(scene, controls, c);

    // Placed on the root rather than on the controls, so hiding them does not switch off the
    // component that shows them again.
    auto& driving = root.Add<TouchDrivingControls>();
    driving.controls = controls;
    // Looked up once, here: a HUD switch added to the scene later is not picked up by this call.
    if (auto* hud = scene.engine().FindFirst<ImageTransparencyToggle>()) driving.hud = *hud;
    driving.blockingPanels.insert(driving.blockingPanels.end(), blockingPanels.begin(), blockingPanels.end());
    return driving;
}

}  // namespace carpark
