#include "platform/core/scene_object.h"

#include "platform/core/engine.h"

namespace carpark {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(engine), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::parent() const {
    return transform_.parent() ? &transform_.parent()->object() : nullptr;
}

void SceneObject::SetName(std::string name) {
    if (name == name_) return;
    std::string old = std::exchange(name_, std::move(name));
    engine_.OnNameChanged(*this, old);
}

void SceneObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::exchange(tag_, std::move(tag));
    engine_.OnTagChanged(*this, old);
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent())
        if (!o->active_) return false;
    return true;
}

bool SceneObject::survivesSceneLoads() const {
    const SceneObject* o = this;
    while (o->parent()) o = o->parent();
    return o->survives_;
}

void SceneObject::SetActive(bool active) {
    if (active == active_) return;
    SceneObject* p = parent();
    bool parentActive = !p || p->activeInHierarchy();
    active_ = active;
    if (!parentActive || destroying_) return;
    if (active)
        engine_.OnActivated(*this);
    else
        engine_.OnDeactivated(*this);
    NotifyActiveChanged();
}

void SceneObject::NotifyActiveChanged() {
    for (auto& c : components_) c->OnActiveChanged();
    for (Transform* child : transform_.children())
        if (child->object().active_) child->object().NotifyActiveChanged();
}

Component* SceneObject::GetByClassName(std::string_view className) const {
    for (auto& c : components_)
        if (!c->destroying_ && c->ClassName() == className) return c.get();
    return nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> c, const std::type_info& type) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_.OnComponentAdded(ref, type);
}

}  // namespace carpark
