/*
 * Places interface objects in their parent's rectangle by overwriting the anchors, pivot, position
 * and size of their RectTransform.
 */
#include "platform/ui/rect_transform.h"

#include "platform/core/scene_object.h"

namespace carpark {

RectTransform& LayOut(SceneObject& object, Vector2 at, Vector2 offset, Vector2 size) {
    RectTransform& rt = object.GetOrAdd<RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = at;
    rt.anchoredPosition = offset;
    rt.sizeDelta = size;
    return rt;
}

RectTransform& FillParent(SceneObject& object, float inset) {
    RectTransform& rt = object.GetOrAdd<RectTransform>();
    rt.anchorMin = anchor::BottomLeft;
    rt.anchorMax = anchor::TopRight;
    rt.pivot = anchor::Center;
    rt.anchoredPosition = {};
    // An inset of 10 makes each side 20 shorter than the parent's, split evenly by the centred
    // pivot.
    rt.sizeDelta = {-2 * inset, -2 * inset};
    return rt;
}

}  // namespace carpark
