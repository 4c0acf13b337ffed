/*
 * Places objects in a tree of parents and converts poses between local and world space. Only local
 * poses are stored: world values come from walking up parent_, and world setters convert through
 * the parent before storing. SetParent keeps the parent link, the child lists and the watch counts
 * in step. A watch is counted on its transform and on every ancestor, so a pose change checks just
 * its own count to know whether anything at or below it is watched.
 */
#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace carpark {

// With duplicate names the first in sibling order wins; no match gives nullptr.
Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children())
        if (c->owner_.name() == childName) return c;
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A parent at or below this one would close a loop, and the walks up parent_ would never end.
    if (parent == parent_ || (parent && parent->IsChildOf(*this))) return;
    // The world pose has to be read while the old parent is still linked. World scale is not kept,
    // as localScale_ stays untouched.
    Vector3 p = Position();
    Quaternion r = Rotation();
    TransformListener* listener = owner_.watcher_;
    if (parent_) {
        std::erase(parent_->childList(), this);
        // The old ancestors lose the watches of the whole subtree: with 3 at or below here, each
        // count above falls by 3.
        if (watchCount_ > 0) parent_->AddWatches(-watchCount_, listener);
    }
    parent_ = parent;
    NewHierarchy();
    EngineAccess::Objects(owner_.engine()).Changed();
    if (parent_) {
        parent_->childList().push_back(this);
        if (watchCount_ > 0) parent_->AddWatches(watchCount_, listener);
    }
    // When the world pose is kept, a listener hears twice: here with the old local pose under the
    // new parent, then again once the pose is restored.
    Changed();
    if (worldPositionStays) SetPositionAndRotation(p, r);
    owner_.RefreshActive();  // under an inactive parent the object goes inactive, and back
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    EngineAccess::Objects(owner_.engine()).Changed();
    std::erase(parent_->childList(), this);
    parent_->childList().push_back(this);
}

void Transform::SetAsFirstSibling() {
    if (!parent_) return;
    EngineAccess::Objects(owner_.engine()).Changed();
    auto& siblings = parent_->childList();
    std::erase(siblings, this);
    siblings.insert(siblings.begin(), this);
}

void Transform::Watch(TransformListener& listener) { AddWatches(1, &listener); }

// Hands on the current watcher because ancestors with watches left must keep it. Each call has to
// pair with an earlier Watch.
void Transform::Unwatch() { AddWatches(-1, owner_.watcher_); }

void Transform::AddWatches(int count, TransformListener* listener) {
    for (Transform* t = this; t; t = t->parent_) {
        t->watchCount_ += count;
        t->owner_.watcher_ = t->watchCount_ > 0 ? listener : nullptr;
    }
}

// Needs no null check: Changed calls it only while watchCount_ is above 0, and AddWatches holds a
// watcher for just that time.
void Transform::TellWatcher() { owner_.watcher_->OnTransformChanged(*this); }

std::vector<Transform*>& Transform::childList() { return owner_.children_; }

void Transform::SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

Vector3 Transform::EulerAngles() const { return carpark::EulerAngles(Rotation()); }

// Scales multiply axis by axis with rotation ignored, so below a turned, unevenly scaled parent
// the result is approximate.
Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    return parent_ ? Scale(parent_->LossyScale(), s) : s;
}

// Requires a parent; Rotation() tests for one first.
Quaternion Transform::RotationUnderParent() const { return parent_->Rotation() * localRotation_; }

void Transform::SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    // Both at once, and the watcher told once: a body's pose is written back every step.
    localPosition_ = LocalPositionOf(p);
    localRotation_ = LocalRotationOf(q);
    Changed();
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // From the root down: the few levels above are gathered first and taken in a loop, not a
    // call a level (a chain deeper than that starts with the call).
    constexpr int kLevels = 8;
    const Transform* chain[kLevels];
    int count = 0;
    const Transform* above = this;
    for (; above && count < kLevels; above = above->parent_) chain[count++] = above;
    // In a chain of 10 the nearest 8 are gathered, and this call takes the top 2 first.
    Vector3 p = above ? above->InverseTransformPoint(world) : world;
    while (count > 0) {
        const Transform& t = *chain[--count];
        // Undoes TransformPoint in reverse order: offset, rotation, then scale. Unrotated, with
        // position 1 and scale 2, world 5 becomes (5 - 1) / 2 = 2.
        Vector3 q = Inverse(t.localRotation_) * (p - t.localPosition_);
        // Unscaled levels are the rule: a division by exactly 1 changes nothing and is skipped.
        auto safe = [](float v, float s) { return s == 1 ? v : s == 0 ? 0.0f : v / s; };
        p = {safe(q.x, t.localScale_.x), safe(q.y, t.localScale_.y), safe(q.z, t.localScale_.z)};
    }
    return p;
}

Vector3 Transform::TransformDirection(Vector3 local) const { return Rotation() * local; }
Vector3 Transform::InverseTransformDirection(Vector3 world) const { return Inverse(Rotation()) * world; }

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) { Rotate(Quaternion::Euler(eulerDegrees), worldSpace); }

// A world turn multiplies on the left, a local one on the right; swapping them changes the axes it
// turns about.
void Transform::Rotate(Quaternion q, bool worldSpace) {
    if (worldSpace)
        SetRotation(q * Rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDegrees) {
    Vector3 p = Position();
    Quaternion r = Rotation();
    carpark::RotateAround(p, r, point, axis, angleDegrees);
    SetPositionAndRotation(p, r);
}

namespace {
// The turn that looks from `self` at `target`, through `turn(direction, up)`; none when the target
// is where `self` is.
template <class Turn>
void LookAtThrough(Transform& self, Vector3 target, Vector3 up, Turn&& turn) {
    Vector3 dir = target - self.Position();
    // Closer than a millionth of a unit there is no usable direction, so the rotation stays.
    if (SqrMagnitude(dir) < 1e-12f) return;
    self.SetRotation(turn(dir, up));
}
}  // namespace

void Transform::LookAt(Vector3 target, Vector3 up) {
    LookAtThrough(*this, target, up, [](Vector3 dir, Vector3 u) { return Quaternion::LookRotation(dir, u); });
}

void Transform::LookAt(Vector3 target, Vector3 up, LookRotationCache& turns) {
    // The cache binds by reference, so what it holds carries over to the caller's next call.
    LookAtThrough(*this, target, up, turns);
}

}  // namespace carpark
