#include "content/layout_table.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_label.h"

namespace carpark {

SceneObject* FindPath(SceneObject& root, std::string_view path) {
    SceneObject* o = &root;
    while (o && !path.empty()) {
        size_t slash = path.find('/');
        Transform* child = o->transform().Find(path.substr(0, slash));
        o = child ? &child->object() : nullptr;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return o;
}

namespace {

// Inactive objects included: panels are laid out before they are first shown. `face` is the
// nearest image at or above the object: text in the toolkit's dark grey turns light where it
// would stand on the scene or on a dark panel, so that it can be read.
void Finish(SceneObject& o, const Image* face = nullptr) {
    if (o.Get<Selectable>() && !o.Get<Image>()) o.Add<Image>().color = ui_color::ButtonFace;
    if (const Image* own = o.Get<Image>()) face = own;
    if (auto* label = o.Get<TextLabel>()) {
        if (!o.Get<RectTransform>()) FillParent(o);
        if (label->color == TextLabel{}.color && (!face || IsDark(face->color))) label->color = ui_color::LightText;
    }
    for (Transform* child : o.transform().children()) Finish(child->object(), face);
}

}  // namespace

void ApplyLayout(SceneObject& canvas, std::initializer_list<Slot> slots) {
    canvas.GetOrAdd<Canvas>();
    if (!canvas.Get<RectTransform>()) FillParent(canvas);
    for (const Slot& s : slots) {
        SceneObject* o = FindPath(canvas, s.path);
        if (!o) {
            canvas.engine().log.Error("Layout: no object \"" + std::string(s.path) + "\" under \"" + canvas.name() +
                                      "\"");
            continue;
        }
        if (s.fill)
            FillParent(*o, s.inset);
        else if (o != &canvas)
            LayOut(*o, s.at, s.offset, s.size);
        if (s.onTop) o->transform().SetAsLastSibling();
        if (s.image) o->GetOrAdd<Image>().color = *s.image;
    }
    Finish(canvas);
}

}  // namespace carpark
