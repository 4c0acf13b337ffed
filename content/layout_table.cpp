#include "content/layout_table.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_label.h"

namespace carpark {

namespace {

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

// Inactive objects included: panels are laid out before they are first shown.
void Finish(SceneObject& o) {
    if (o.Get<Selectable>() && !o.Get<Image>()) o.Add<Image>().color = ui_color::ButtonFace;
    if (o.Get<TextLabel>() && !o.Get<RectTransform>()) FillParent(o);
    for (Transform* child : o.transform().children()) Finish(child->object());
}

}  // namespace

void ApplyLayout(SceneObject& canvas, std::initializer_list<Slot> slots) {
    if (!canvas.Get<Canvas>()) canvas.Add<Canvas>();
    if (!canvas.Get<RectTransform>()) FillParent(canvas);
    for (const Slot& s : slots) {
        SceneObject* o = FindPath(canvas, s.path);
        if (!o) {
            canvas.engine().log.Error("Layout: no object \"" + std::string(s.path) + "\" under \"" + canvas.name() + "\"");
            continue;
        }
        if (s.fill)
            FillParent(*o, s.inset);
        else if (o != &canvas)
            LayOut(*o, s.at, s.offset, s.size);
        if (s.onTop) o->transform().SetAsLastSibling();
        if (s.image) {
            Image* image = o->Get<Image>();
            (image ? *image : o->Add<Image>()).color = *s.image;
        }
    }
    Finish(canvas);
}

}  // namespace carpark
