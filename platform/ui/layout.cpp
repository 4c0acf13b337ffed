/*
 * Turns anchors, pivots and scales into window rectangles, and lists interface objects in drawing
 * order. Place carries the work: it recurses up through parents that have a RectTransform to a
 * root, where the canvas scale enters, and composes each level on the way back. Inside it y grows
 * upwards from the window's bottom left; WindowRect flips the result to the top-left form callers
 * get. Nothing is stored between calls, so each query walks the parents again.
 */
#include "platform/ui/layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/math/numbers.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"

namespace carpark {

namespace {

// An object's rectangle in its own local space (pivot at the origin, y up), and how that space
// maps to window pixels measured from the bottom left: window = origin + scale * local.
struct Placement {
    // In local units, before this object's own scale; it can be negative.
    Vector2 size;
    Vector2 pivot;
    // Where the object's pivot lands in the window, in pixels from the bottom left.
    Vector2 origin;
    // Window pixels per local unit, with the scales of the object and its ancestors multiplied in.
    Vector2 scale;
};

float ScaleFactor(const SceneObject& object, Vector2 window) {
    static const Canvas kDefault;
    const Canvas* canvas = object.GetInParent<Canvas>();
    return CanvasScaleFactor(canvas ? *canvas : kDefault, window);
}

const RectTransform* ParentRect(const SceneObject& object) {
    const SceneObject* parent = object.parent();
    return parent ? parent->Get<RectTransform>() : nullptr;
}

Placement Place(const SceneObject& object, const RectTransform& rt, Vector2 window) {
    Vector2 parentMin, parentSize, origin, scale;
    const RectTransform* parentRt = ParentRect(object);
    if (parentRt) {
        Placement p = Place(*object.parent(), *parentRt, window);
        parentSize = p.size;
        // The parent's bottom-left corner in its own space, whose zero is its pivot: a 200x100
        // parent with a centred pivot gives (-100,-50).
        parentMin = -Scale(p.size, p.pivot);
        origin = p.origin;
        scale = p.scale;
    } else {
        // A root: its parent rectangle is the whole window in reference pixels.
        float factor = ScaleFactor(object, window);
        // A 2560x1440 window at reference 1280x720 has factor 2, so the root is laid out in
        // 1280x720 units.
        parentSize = window / factor;
        scale = {factor, factor};
        if (object.Get<Canvas>()) {
            // The canvas itself covers the window whatever its own numbers say.
            return {parentSize, rt.pivot, Scale(parentSize, rt.pivot) * factor, scale};
        }
    }
    Vector2 lo = parentMin + Scale(rt.anchorMin, parentSize);
    Vector2 hi = parentMin + Scale(rt.anchorMax, parentSize);
    Vector3 local = object.transform().LocalPosition();
    Vector3 localScale = object.transform().LocalScale();
    // The pivot is placed between the anchors first, and sizeDelta is added to the size alone, so
    // the object grows around its pivot. In that 200x100 parent, full-stretch anchors, a centred
    // pivot and sizeDelta (-20,-10) give a 180x90 rectangle still centred at (0,0), if both
    // offsets are zero.
    Vector2 at = lo + Scale(hi - lo, rt.pivot) + rt.anchoredPosition + Vector2{local.x, local.y};
    return {hi - lo + rt.sizeDelta, rt.pivot, origin + Scale(scale, at), Scale(scale, {localScale.x, localScale.y})};
}

std::string Short(float v) {
    // Hundredths are plenty for pixels and keep float noise out of the text.
    float r = static_cast<float>(std::round(static_cast<double>(v) * 100) / 100);
    // A value such as -0.001 rounds to negative zero, which equals 0 and is swapped for plain zero
    // so that no minus sign is printed.
    return FormatFloat(r == 0 ? 0.0f : r);
}

int SortingOrder(const SceneObject& root) {
    const Canvas* canvas = root.GetInParent<Canvas>();
    return canvas ? canvas->sortingOrder : 0;
}

bool Shown(const SceneObject& o) { return !o.destroying() && o.activeInHierarchy(); }

void Collect(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (Transform* child : o.transform().children()) {
        SceneObject& c = child->object();
        // The parent was already found active, so the child's own switch is enough. A child
        // without a RectTransform ends this branch; interface objects below it enter the draw
        // order as roots of their own.
        if (c.activeSelf() && !c.destroying() && c.Get<RectTransform>()) Collect(c, out);
    }
}

}  // namespace

bool Rect::Within(const Rect& outer) const {
    return x >= outer.x && y >= outer.y && x + width <= outer.x + outer.width && y + height <= outer.y + outer.height;
}

bool Rect::Overlaps(const Rect& o) const {
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
}

std::optional<Rect> WindowRect(const SceneObject& object, Vector2 window) {
    const RectTransform* rt = object.Get<RectTransform>();
    if (!rt) return std::nullopt;
    Placement p = Place(object, *rt, window);
    Vector2 size = Scale(p.size, p.scale);
    // Steps back from the pivot to the bottom-left corner.
    Vector2 min = p.origin - Scale(size, p.pivot);
    // A rectangle turned inside out (negative size) covers nothing.
    float w = std::max(size.x, 0.0f), h = std::max(size.y, 0.0f);
    // Flips y to run from the top: in a 720-pixel window, a bottom edge at 10 and a height of 50
    // give y = 660.
    return Rect{min.x, window.y - (min.y + h), w, h};
}

float InterfaceScale(const SceneObject& object, Vector2 window) {
    const RectTransform* rt = object.Get<RectTransform>();
    if (!rt) return ScaleFactor(object, window);
    // Text follows the vertical scale; a horizontal stretch leaves this value unchanged.
    return Place(object, *rt, window).scale.y;
}

std::string RectText(const SceneObject& object, Vector2 window) {
    auto r = WindowRect(object, window);
    if (!r) return {};
    return "rect=(" + Short(r->x) + "," + Short(r->y) + "," + Short(r->width) + "," + Short(r->height) + ")";
}

std::vector<SceneObject*> InterfaceDrawOrder(const Engine& engine) {
    std::vector<SceneObject*> roots;
    for (const auto& o : engine.objects())
        if (Shown(*o) && o->Get<RectTransform>() && !ParentRect(*o)) roots.push_back(o.get());
    // The sort has to be stable, because roots with equal sorting order keep the engine's object
    // order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const SceneObject* a, const SceneObject* b) { return SortingOrder(*a) < SortingOrder(*b); });
    std::vector<SceneObject*> out;
    for (SceneObject* r : roots) Collect(*r, out);
    return out;
}

}  // namespace carpark
