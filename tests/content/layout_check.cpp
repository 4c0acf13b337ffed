#include "tests/content/layout_check.h"

#include <cmath>
#include <optional>

#include "app/widget_kind.h"
#include "platform/core/engine.h"
#include "platform/text/text_quote.h"
#include "platform/math/numbers.h"
#include "platform/packages/joystick.h"
#include "platform/packages/styled_label.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/hit_test.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/layout.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_label.h"
#include "tests/content/text_measure.h"

namespace carpark {

namespace {

// Rectangles are laid out in floats; a hundredth of a pixel is no overlap.
constexpr float kSlack = 0.01f;

std::string Size(float w, float h) { return FormatFloat(std::round(w)) + "x" + FormatFloat(std::round(h)); }

std::string RectDetail(const Rect& r) {
    return "at (" + FormatFloat(std::round(r.x)) + "," + FormatFloat(std::round(r.y)) + ") " + Size(r.width, r.height);
}

bool Shown(const SceneObject& o, const std::optional<Rect>& rect) {
    return o.activeInHierarchy() && !o.destroying() && GroupAlpha(o) > 0 && rect && rect->width > 0 && rect->height > 0;
}

bool FillsWindow(const SceneObject& o, Vector2 window) {
    auto r = WindowRect(o, window);
    return r && Rect{0, 0, window.x, window.y}.Within(
                    Rect{r->x - kSlack, r->y - kSlack, r->width + 2 * kSlack, r->height + 2 * kSlack});
}

// A control switched off is not drawn as one.
bool IsControl(const SceneObject& o) {
    if (WidgetKind(o).empty()) return false;
    if (const auto* s = o.Get<Selectable>()) return s->enabled();
    const auto* j = o.Get<Joystick>();
    return j && j->enabled();
}

// Whether the object takes pointers where it lies, as the hit test sees it.
bool CatchesPointers(const SceneObject& o) {
    if (!GroupsBlockRaycasts(o)) return false;
    for (const auto& c : o.components())
        if (!c->destroying() && c->enabled() &&
            (dynamic_cast<const Image*>(c.get()) || dynamic_cast<const RawImage*>(c.get()) ||
             dynamic_cast<const Selectable*>(c.get())))
            return true;
    return false;
}

// What covers the control where a finger may touch it: points across its rectangle inside the
// window, each reaching the control or something of its own.
std::optional<std::string> CoveredBy(const Engine& engine, const SceneObject& control, const Rect& r, Vector2 window) {
    const Rect screen{0, 0, window.x, window.y};
    for (float fy : {0.2f, 0.5f, 0.8f})
        for (float fx : {0.2f, 0.5f, 0.8f}) {
            Vector2 p{r.x + fx * r.width, r.y + fy * r.height};
            if (!screen.Contains(p)) continue;
            Hit hit = HitAt(engine, p, window);
            if (!hit.object || IsWithin(*hit.object, control) || hit.widget == &control) continue;
            return CoverName(hit)->name();
        }
    return std::nullopt;
}

std::string TextName(const SceneObject& o) { return o.parent() ? o.parent()->name() + "/" + o.name() : o.name(); }

void CheckText(std::vector<LayoutProblem>& out, const SceneObject& o, const std::string& text, float pixelSize,
               Rect r) {
    if (text.empty()) return;
    TextExtent e = MeasureText(text, pixelSize, r.width);
    if (e.width <= r.width + kSlack && e.widestWord <= r.width + kSlack && e.height <= r.height + kSlack) return;
    out.push_back({TextName(o), "text does not fit",
                   QuoteText(text) + " at " + FormatFloat(std::round(pixelSize)) + " px needs " +
                       Size(std::max(e.width, e.widestWord), e.height) + " in " + Size(r.width, r.height)});
}

}  // namespace

std::vector<LayoutProblem> CheckLayout(const Engine& engine, Vector2 window) {
    std::vector<LayoutProblem> out;
    const Rect screen{0, 0, window.x, window.y};
    const std::vector<SceneObject*> order = InterfaceDrawOrder(engine);
    // Everything drawn before the last backdrop (a shown full-window object that takes the
    // pointer) lies under an open panel, out of reach on purpose.
    size_t lastBackdrop = 0;
    for (size_t i = 0; i < order.size(); ++i)
        if (GroupAlpha(*order[i]) > 0 && CatchesPointers(*order[i]) && FillsWindow(*order[i], window)) lastBackdrop = i;
    for (size_t i = 0; i < order.size(); ++i) {
        SceneObject* o = order[i];
        std::optional<Rect> rect = WindowRect(*o, window);
        if (!Shown(*o, rect)) continue;
        const Rect& r = *rect;
        const float scale = InterfaceScale(*o, window);
        if (IsControl(*o)) {
            if (!Rect{r.x + kSlack, r.y + kSlack, r.width - 2 * kSlack, r.height - 2 * kSlack}.Within(screen))
                out.push_back({o->name(), "outside the window", RectDetail(r)});
            if (i >= lastBackdrop)
                if (auto by = CoveredBy(engine, *o, r, window))
                    out.push_back({o->name(), "covered by " + *by, RectDetail(r)});
        }
        // Texts as the client draws them: a field's own text inset in its face, a placeholder
        // only while the field is empty.
        if (const auto* field = o->Get<InputField>(); field && field->enabled())
            CheckText(out, *o, field->text(), 18 * scale, {r.x + 10 * scale, r.y, r.width - 20 * scale, r.height});
        if (const auto* label = o->Get<TextLabel>(); label && label->enabled()) {
            const InputField* owner = o->parent() ? o->parent()->Get<InputField>() : nullptr;
            if (!owner || owner->text().empty())
                CheckText(out, *o, label->text, static_cast<float>(label->fontSize) * scale, r);
        }
        if (const auto* styled = o->Get<StyledLabel>(); styled && styled->enabled())
            CheckText(out, *o, styled->text, styled->fontSize * scale, r);
    }
    return out;
}

}  // namespace carpark
