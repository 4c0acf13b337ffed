#pragma once
// A component found on an object once and kept while it lives, for a lookup made every frame or
// step: it is what SceneObject::Get<T>() would find again, as components only ever join the end of
// their object's list, so the first one not being destroyed stays the first until it is.
//
//   KeptComponent<Rigidbody> body_;
//   Rigidbody* b = body_.On(object());
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace carpark {

template <class T>
class KeptComponent {
public:
    // object.Get<T>(): the first T on the object that is not being destroyed, or null.
    T* On(const SceneObject& object) const {
        T* c = kept_.get();
        if (c && !c->destroying() && &c->object() == &object) return c;
        c = object.Get<T>();
        kept_ = c;
        return c;
    }

private:
    mutable Ref<T> kept_;
};

}  // namespace carpark
