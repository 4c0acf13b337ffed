#include "platform/ui/rect_transform.h"

#include "platform/core/scene_object.h"

namespace carpark {

namespace {
RectTransform& Ensure(SceneObject& object) {
    if (auto* rt = object.Get<RectTransform>()) return *rt;
    return object.Add<RectTransform>();
}
}  // namespace

RectTransform& LayOut(SceneObject& object, Vector2 at, Vector2 offset, Vector2 size) {
    RectTransform& rt = Ensure(object);
    rt.anchorMin = rt.anchorMax = rt.pivot = at;
    rt.anchoredPosition = offset;
    rt.sizeDelta = size;
    return rt;
}

RectTransform& FillParent(SceneObject& object, float inset) {
    RectTransform& rt = Ensure(object);
    rt.anchorMin = anchor::BottomLeft;
    rt.anchorMax = anchor::TopRight;
    rt.pivot = anchor::Center;
    rt.anchoredPosition = {};
    rt.sizeDelta = {-2 * inset, -2 * inset};
    return rt;
}

}  // namespace carpark
