/*
 * Finds what lies under a window point by walking the interface draw order from the front, then
 * climbs from the object hit to the first ancestor with a handler. HitAt does this work; WidgetAt
 * and PlayerCanClick reduce its answer to a widget or a yes or no, and ReachOf turns it into a
 * reason that ReachText words. Nothing is cached: each HitAt call rebuilds the draw order, so the
 * answer follows the scene as it stands.
 */
#include "platform/ui/hit_test.h"

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/selectable.h"

namespace carpark {

namespace {

// Tests only the component's own enabled flag, as the draw order HitAt walks already leaves out
// inactive objects.
bool CatchesPointers(const SceneObject& o) {
    for (const auto& c : o.components()) {
        if (c->destroying() || !c->enabled()) continue;
        if (dynamic_cast<const Image*>(c.get()) || dynamic_cast<const RawImage*>(c.get()) ||
            dynamic_cast<const Selectable*>(c.get()))
            return true;
    }
    return false;
}

// Whether the object takes pointer events, and if so whether it reacts to them.
enum class Handler { None, Reacts, Ignores };

Handler HandlerOn(const SceneObject& o) {
    bool behaviour = false;
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        // An active selectable decides alone, wherever it stands among the components: a behaviour
        // beside a disabled button cannot make the object react. Behaviours count only once the
        // loop has found no selectable.
        if (auto* s = dynamic_cast<const Selectable*>(c.get()))
            return s->IsInteractable() ? Handler::Reacts : Handler::Ignores;
        if (dynamic_cast<const Behaviour*>(c.get())) behaviour = true;
    }
    if (!behaviour) return Handler::None;
    return GroupsAllowInteraction(o) ? Handler::Reacts : Handler::Ignores;
}

}  // namespace

Hit HitAt(const Engine& engine, Vector2 point, Vector2 window) {
    std::vector<SceneObject*> order = InterfaceDrawOrder(engine);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        SceneObject& o = **it;
        // Opacity plays no part here: an object whose groups add up to alpha 0 still catches the
        // pointer unless blocksRaycasts is off.
        if (!CatchesPointers(o) || !GroupsBlockRaycasts(o)) continue;
        auto rect = WindowRect(o, window);
        if (!rect || !rect->Contains(point)) continue;
        // The top-most catcher takes the event; it goes up to the first object that handles it.
        for (SceneObject* h = &o; h; h = h->parent()) {
            Handler handler = HandlerOn(*h);
            if (handler == Handler::Reacts) return {&o, h};
            // An ignoring handler ends the climb, so a click on a greyed-out button does not fall
            // to a behaviour on its panel.
            if (handler == Handler::Ignores) return {&o, nullptr};
        }
        return {&o, nullptr};
    }
    return {};
}

SceneObject* WidgetAt(const Engine& engine, Vector2 point, Vector2 window) {
    return HitAt(engine, point, window).widget;
}

bool PlayerCanClick(const Engine& engine, const SceneObject& object, Vector2 window) {
    auto rect = WindowRect(object, window);
    if (!rect) return true;
    Vector2 c = rect->center();
    if (!Rect{0, 0, window.x, window.y}.Contains(c)) return false;
    // The widget must be this very object; a reacting child over the centre makes the answer
    // false.
    return WidgetAt(engine, c, window) == &object;
}

bool IsWithin(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

SceneObject* CoverName(const Hit& hit) {
    // A panel that passes the pointer up to a behaviour of its canvas is still the panel.
    return hit.widget && !hit.widget->Get<Canvas>() ? hit.widget : hit.object;
}

Reach ReachOf(const Engine& engine, const SceneObject& object, Vector2 window) {
    auto rect = WindowRect(object, window);
    // The tests run in this order so that rect is known to hold a value before its size is read.
    if (object.destroying() || !object.activeInHierarchy() || GroupAlpha(object) <= 0 || !rect || rect->width <= 0 ||
        rect->height <= 0)
        return {Reach::NotShown};
    Vector2 c = rect->center();
    if (!Rect{0, 0, window.x, window.y}.Contains(c)) return {Reach::OffScreen};
    Hit hit = HitAt(engine, c, window);
    if (hit.widget == &object) return {Reach::Clickable};
    // Nothing of it takes the pointer, or its own caption or picture does and the widget does not react.
    if (!hit.object || (!hit.widget && IsWithin(*hit.object, object))) return {Reach::NotInteractable};
    // hit.object is set by now, so CoverName has something to return and `by` is not null.
    return {Reach::Covered, CoverName(hit)};
}

std::string ReachText(const Reach& reach) {
    switch (reach.kind) {
        case Reach::Clickable: return "clickable";
        case Reach::NotShown: return "not shown";
        case Reach::OffScreen: return "off screen";
        case Reach::NotInteractable: return "not interactable";
        case Reach::Covered: return "covered by " + (reach.by ? reach.by->name() : std::string("nothing"));
    }
    return {};
}

}  // namespace carpark
