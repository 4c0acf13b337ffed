#pragma once
// Switching a configured list of objects or components on or off together.
#include <concepts>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace carpark {

// Sets every object of the list active or inactive; empty and destroyed entries are skipped.
void SetAllActive(const std::vector<Ref<SceneObject>>& objects, bool active);

// The same for the objects that hold the components of the list.
template <std::derived_from<Component> T>
void SetAllActive(const std::vector<Ref<T>>& components, bool active) {
    for (const Ref<T>& c : components)
        if (c) c->object().SetActive(active);
}

// Enables or disables every component of the list (handles or pointers); empty and destroyed
// entries are skipped.
template <class Handle>
void SetAllEnabled(const std::vector<Handle>& components, bool enabled) {
    for (const Handle& c : components)
        if (c) c->SetEnabled(enabled);
}

}  // namespace carpark
