#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace carpark {

class Engine;

class SceneObject : public Object, public Pooled {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    Engine& engine() const { return engine_; }
    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    SceneObject* parent() const;

    const std::string& name() const { return name_; }
    const std::string& tag() const { return tag_; }
    void SetName(std::string name);
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer = 0;  // 0..31

    bool activeSelf() const { return active_; }
    // Own flag and every parent's flag; kept up to date by activation and re-parenting.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroying() const { return destroying_; }
    bool survivesSceneLoads() const;

    // Builder conveniences used by scenes and templates.
    SceneObject& Inactive() {
        SetActive(false);
        return *this;
    }
    SceneObject& Tagged(std::string tag) {
        SetTag(std::move(tag));
        return *this;
    }
    SceneObject& At(Vector3 position, Vector3 euler = {}) {
        transform_->SetLocalPosition(position);
        transform_->SetLocalEulerAngles(euler);
        return *this;
    }
    SceneObject& OnLayer(int l) {
        layer = l;
        return *this;
    }

    template <class T, class... A>
    T& Add(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *c;
        Attach(std::move(c), typeid(T));
        return ref;
    }

    // A component of the type on this object only.
    template <class T>
    T* Get() const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    // The component of the type on this object, added when there is none.
    template <class T>
    T& GetOrAdd() {
        if (T* t = Get<T>()) return *t;
        return Add<T>();
    }
    // On this object, then its active children depth first.
    template <class T>
    T* GetInChildren(bool includeInactive = false) const {
        if (T* t = Get<T>()) return t;
        for (Transform* child : transform_->children()) {
            SceneObject& o = child->object();
            if (o.destroying_ || (!includeInactive && !o.active_)) continue;
            if (T* t = o.GetInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetAllInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // On this object, then its parents.
    template <class T>
    T* GetInParent() const {
        for (const SceneObject* o = this; o; o = o->parent())
            if (T* t = o->Get<T>()) return t;
        return nullptr;
    }
    Component* GetByClassName(std::string_view className) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class ObjectRegistry;
    friend class Transform;
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        for (auto& c : components_)
            if (!c->destroying_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : transform_->children()) {
            SceneObject& o = child->object();
            if (o.destroying_ || (!includeInactive && !o.active_)) continue;
            o.CollectInChildren(out, includeInactive);
        }
    }
    void Attach(std::unique_ptr<Component> c, const std::type_info& type);
    // Brings activeInHierarchy() in line with the own flag and the parent's, with the bookkeeping
    // of a change: sequences end on deactivation, created hooks run on activation.
    void RefreshActive();
    void PropagateActive(bool active);

    Engine& engine_;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool survives_ = false;
    const std::unique_ptr<Transform> transform_;  // before components_: they may reach it as they go
    // The transform's links, kept here so the transform itself stays one cache line.
    std::vector<Transform*> children_;
    TransformListener* watcher_ = nullptr;  // while this transform or one below it is watched
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Component>> components_;
    ListSlot objectSlot_ = kNoSlot, nameSlot_ = kNoSlot, tagSlot_ = kNoSlot;
};

inline const std::vector<Transform*>& Transform::children() const { return owner_.children_; }
inline SceneObject& Component::object() const { return transform_->object(); }
inline Engine& Component::engine() const { return *engine_; }

}  // namespace carpark
