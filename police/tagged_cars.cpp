#include "police/tagged_cars.h"

#include "platform/physics/rigidbody.h"

namespace carpark {

const std::vector<TaggedCars::Car>& TaggedCars::Of(std::string_view tag) {
    Gathered* g = nullptr;
    for (Gathered& t : tags_)
        if (t.tag == tag) g = &t;
    if (!g) g = &tags_.emplace_back(Gathered{std::string(tag), -1, {}});
    if (g->step == step_) return g->cars;
    g->step = step_;
    g->cars.clear();
    engine_.ForEachWithTag(tag, [g](SceneObject* o) {
        g->cars.push_back({o, o->transform().Position(), o->Get<Rigidbody>()});
        return true;
    });
    return g->cars;
}

}  // namespace carpark
