#pragma once
// Position, rotation and scale of a scene object, relative to its parent.
#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/pool.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector.h"

namespace carpark {

class SceneObject;
class Transform;

// Hears of changes to where watched transforms are (the physics world).
class TransformListener {
public:
    // `changed` or a transform above it moved, turned, rescaled or got a new parent; everything
    // watched at or below `changed` may have moved with it.
    virtual void OnTransformChanged(Transform& changed) = 0;

protected:
    ~TransformListener() = default;
};

// Kept apart from its scene object, in one cache line, among the other transforms: a pass of
// behaviours that move their objects streams through poses and not through whole scene objects.
// The children and the watcher live with the object (see SceneObject).
class Transform : public Pooled {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) { NewHierarchy(); }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }
    Transform* parent() const { return parent_; }
    // Moves on whenever a transform is made or any transform gets a new parent: what a walk up
    // the parents found holds while it stands still.
    static uint64_t HierarchyVersion() { return hierarchyVersion_.load(std::memory_order_relaxed); }
    // Inline, in scene_object.h.
    const std::vector<Transform*>& children() const;
    int childCount() const { return static_cast<int>(children().size()); }
    Transform* GetChild(int i) const { return i >= 0 && i < childCount() ? children()[i] : nullptr; }
    Transform* Find(std::string_view childName) const;  // direct child by name
    Transform& root();
    bool IsChildOf(const Transform& other) const;  // this is other or below it

    // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    // Moves this to the end of its parent's children (drawn last among interface siblings).
    void SetAsLastSibling();
    // Moves this to the front of its parent's children (drawn first, under its siblings).
    void SetAsFirstSibling();

    Vector3 LocalPosition() const { return localPosition_; }
    Quaternion LocalRotation() const { return localRotation_; }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        Changed();
    }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }
    void SetLocalEulerAngles(Vector3 e);

    // The world pose walks up the parents; inline, so a root's (a car, a camera) is its local pose
    // without a call.
    Vector3 Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
    Quaternion Rotation() const { return parent_ ? RotationUnderParent() : localRotation_; }
    Vector3 EulerAngles() const;
    Vector3 LossyScale() const;
    void SetPosition(Vector3 p) { SetLocalPosition(LocalPositionOf(p)); }
    void SetRotation(Quaternion q) { SetLocalRotation(LocalRotationOf(q)); }
    void SetEulerAngles(Vector3 e);
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }

    // Level by level up to the root, in a loop rather than a call a level.
    Vector3 TransformPoint(Vector3 local) const {
        Vector3 p = local;
        for (const Transform* t = this; t; t = t->parent_)
            p = t->localRotation_ * Scale(t->localScale_, p) + t->localPosition_;
        return p;
    }
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;
    Vector3 InverseTransformDirection(Vector3 world) const;

    void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
    void Rotate(Quaternion turn, bool worldSpace = false);
    void RotateAround(Vector3 point, Vector3 axis, float angleDegrees);
    void LookAt(Vector3 target, Vector3 up = Vector3::Up());
    // The same through `turns`, for one caller that often looks the same way frame after frame.
    void LookAt(Vector3 target, Vector3 up, LookRotationCache& turns);

    // Host side: while watched, changes to this transform or any above it reach the listener.
    // Watches are counted; one listener per engine.
    void Watch(TransformListener& listener);
    void Unwatch();
    // Watches on this transform and every transform below it.
    int watchCount() const { return watchCount_; }

private:
    friend class SceneObject;
    friend class ObjectRegistry;
    void Changed() {
        if (watchCount_ > 0) TellWatcher();
    }
    void TellWatcher();
    // A world pose in this transform's parent's space.
    Vector3 LocalPositionOf(Vector3 world) const { return parent_ ? parent_->InverseTransformPoint(world) : world; }
    Quaternion LocalRotationOf(Quaternion world) const {
        return parent_ ? Inverse(parent_->Rotation()) * world : world;
    }
    // The parent's rotation, then the local one: out of line, so a root's stays a read.
    Quaternion RotationUnderParent() const;
    void AddWatches(int count, TransformListener* listener);  // here and above
    std::vector<Transform*>& childList();

    static void NewHierarchy() { hierarchyVersion_.fetch_add(1, std::memory_order_relaxed); }
    inline static std::atomic<uint64_t> hierarchyVersion_{0};

    int watchCount_ = 0;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    SceneObject& owner_;
    Transform* parent_ = nullptr;
};
static_assert(sizeof(Transform) <= 64, "a transform fits one cache line (64 bytes with 64-bit pointers)");

}  // namespace carpark

#include "platform/core/scene_object.h"  // the inline accessors above
