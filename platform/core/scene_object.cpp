/*
 * Keeps an object's name, tag, active state and components in step with the engine's registry. The
 * setters change the field first and then report the old value. Whether an object is active in the
 * hierarchy is cached: RefreshActive works it out from the own flag and the parent's cached value,
 * and PropagateActive carries a change down the tree.
 */
#include "platform/core/scene_object.h"

#include "platform/core/engine.h"

namespace carpark {

SceneObject::SceneObject(Engine& engine, std::string name)
    : engine_(engine), transform_(std::make_unique<Transform>(*this)), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::parent() const { return transform_->parent() ? &transform_->parent()->object() : nullptr; }

void SceneObject::SetName(std::string name) {
    if (name == name_) return;
    std::string old = std::exchange(name_, std::move(name));
    EngineAccess::Objects(engine_).NameChanged(*this, old);
}

void SceneObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::exchange(tag_, std::move(tag));
    EngineAccess::Objects(engine_).TagChanged(*this, old);
}

bool SceneObject::survivesSceneLoads() const {
    // Only the root's flag counts; one set on a child has no effect while it has a parent.
    const SceneObject* o = this;
    while (o->parent()) o = o->parent();
    return o->survives_;
}

void SceneObject::SetActive(bool active) {
    if (active == active_) return;
    active_ = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    SceneObject* p = parent();
    bool active = active_ && (!p || p->activeInHierarchy_);
    if (active == activeInHierarchy_) return;
    EngineAccess::Objects(engine_).Changed();
    PropagateActive(active);
    // Called after the whole subtree has its new state, so nothing reached from here sees it half
    // switched.
    if (active && !destroying_) EngineAccess::Objects(engine_).Activated(*this);
}

void SceneObject::PropagateActive(bool active) {
    activeInHierarchy_ = active;
    // Index and fresh size() keep the loop valid should a Refresh add a component and reallocate
    // the vector.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        c.Refresh();
        if (!active)
            if (Behaviour* b = AsBehaviour(c)) EngineAccess::Sequences(engine_).StopAll(*b);
    }
    // A child switched off by its own flag is inactive either way, so its subtree needs no visit.
    for (Transform* t : children_)
        if (t->owner_.active_) t->owner_.PropagateActive(active);
}

Component* SceneObject::GetByClassName(std::string_view className) const {
    for (auto& c : components_)
        if (!c->destroying_ && c->ClassName() == className) return c.get();
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> c, const std::type_info& type) {
    c->transform_ = transform_.get();
    c->engine_ = &engine_;
    c->live_ = c->enabled_ && !destroying_ && activeInHierarchy_;
    Component& ref = *c;
    components_.push_back(std::move(c));
    EngineAccess::Objects(engine_).Attached(ref, type);
}

}  // namespace carpark
