/*
 * Caches each tag's objects per physics step: the first request in a step walks the tag, later
 * ones get the same list.
 */
#include "police/tagged_cars.h"

#include "platform/physics/rigidbody.h"

namespace carpark {

const std::vector<TaggedCars::Car>& TaggedCars::Of(std::string_view tag) {
    Gathered* g = nullptr;
    for (Gathered& t : tags_)
        if (t.tag == tag) g = &t;
    // Step -1 never matches step_, which counts up from 0, so a new tag is gathered at once.
    if (!g) g = &tags_.emplace_back(Gathered{std::string(tag), -1, {}, {}});
    if (g->step == step_) return g->cars;
    g->step = step_;
    size_t n = 0;
    engine_.ForEachWithTag(tag, [g, &n](SceneObject* o) {
        Car car{o, o->transform().Position(), BodyOf(*g, n, *o)};
        if (n < g->cars.size())
            g->cars[n] = car;
        else
            g->cars.push_back(car);
        ++n;
        return true;
    });
    // Drops entries left over from a step with more cars.
    g->cars.resize(n);
    return g->cars;
}

const Rigidbody* TaggedCars::BodyOf(Gathered& g, size_t i, const SceneObject& o) {
    if (g.bodies.size() <= i) g.bodies.resize(i + 1);
    return g.bodies[i].On(o);
}

}  // namespace carpark
