#include "content/city_chase.h"

#include "content/garage_scenes.h"
#include "content/layout_table.h"
#include "content/widgets.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "police/chase_ending.h"
#include "police/player_wanted_toggle.h"
#include "police/wanted_indicator.h"
#include "state/t_money.h"

namespace carpark {

namespace {

// A notice in the middle of the screen that lets touches through to what lies under it: it tells,
// it does not ask.
struct Notice {
    SceneObject& panel;
    TextLabel& text;
};

Notice MakeNotice(SceneBuilder& scene, SceneObject& canvas, const char* panel, const char* text) {
    auto& o = scene.Object(panel, canvas).Inactive();
    o.Add<CanvasGroup>().blocksRaycasts = false;
    auto& label = Label(scene, text, o, "");
    label.fontSize = 40;
    return {o, label};
}

}  // namespace

ChaseEnding& AddCityChase(SceneBuilder& scene, SceneObject& canvas) {
    auto& toggle = scene.Object("WantedToggle").Add<PlayerWantedToggle>();
    OnClick(MakeSymbolButton(scene, "WantedButton", canvas, "🚨", "Wanted"), toggle, &PlayerWantedToggle::Toggle);

    auto& badge = scene.Object("WantedBadge", canvas).Inactive();
    Label(scene, "Text", badge, "WANTED").fontSize = 28;

    Notice busted = MakeNotice(scene, canvas, "BustedPanel", "BustedText");
    Notice escaped = MakeNotice(scene, canvas, "EscapedPanel", "EscapedText");
    T_Money& wallet = AddWallet(scene, canvas);

    auto& chase = scene.Object("Chase");
    auto& indicator = chase.Add<WantedIndicator>();
    auto& ending = chase.Add<ChaseEnding>();
    ending.SetEnabled(false);

    // The button down the right under the HUD switch, the badge under the place name where the eye
    // is, the notices over the car (letting touches through); the balance beside the HUD switch.
    using namespace anchor;
    ApplyLayout(canvas, {
                            Place("WantedButton", TopRight, {-20, -96}, {76, 64}).WithImage(ui_color::Secondary),
                            Place("WantedBadge", Top, {0, -72}, {260, 48}).WithImage(indicator.firstColor),
                            Place("BustedPanel", Center, {0, 40}, {440, 140}).WithImage(ui_color::Badge),
                            Place("EscapedPanel", Center, {0, 40}, {440, 140}).WithImage(ui_color::Panel),
                            Place("MoneyText", TopRight, {-108, -20}, {180, 64}).WithImage(ui_color::Secondary),
                        });

    indicator.badge = badge;
    indicator.face = badge.Get<Image>();
    ending.wallet = wallet;
    ending.bustedPanel = busted.panel;
    ending.bustedText = busted.text;
    ending.escapedPanel = escaped.panel;
    ending.escapedText = escaped.text;
    return ending;
}

}  // namespace carpark
