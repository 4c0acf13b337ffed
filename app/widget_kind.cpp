/*
 * Classifies an object by the components it carries and tells whether its control would respond.
 */
#include "app/widget_kind.h"

#include "platform/core/scene_object.h"
#include "platform/packages/joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/input_field.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace carpark {

// The first match wins, so an object with both a Button and a Toggle is a "button".
std::string_view WidgetKind(const SceneObject& o) {
    if (o.Get<Button>()) return "button";
    if (o.Get<Toggle>()) return "toggle";
    if (o.Get<Slider>()) return "slider";
    if (o.Get<InputField>()) return "input";
    if (o.Get<Joystick>()) return "joystick";
    return {};
}

bool WidgetInteractable(const SceneObject& o) {
    // A Selectable settles the answer alone; the joystick is asked only without one.
    if (const auto* s = o.Get<Selectable>()) return s->enabled() && s->IsInteractable();
    if (const auto* j = o.Get<Joystick>()) return j->enabled() && GroupsAllowInteraction(o);
    return false;
}

}  // namespace carpark
