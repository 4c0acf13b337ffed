#include "platform/core/transform.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace carpark {

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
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
    if (parent == parent_ || (parent && parent->IsChildOf(*this))) return;
    Vector3 p = Position();
    Quaternion r = Rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) SetPositionAndRotation(p, r);
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    std::erase(parent_->children_, this);
    parent_->children_.push_back(this);
}

Vector3 Transform::LocalEulerAngles() const { return carpark::EulerAngles(localRotation_); }
void Transform::SetLocalEulerAngles(Vector3 e) { localRotation_ = Quaternion::Euler(e); }

Vector3 Transform::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::EulerAngles() const { return carpark::EulerAngles(Rotation()); }

Vector3 Transform::LossyScale() const {
    Vector3 s = localScale_;
    return parent_ ? Scale(parent_->LossyScale(), s) : s;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

void Transform::SetRotation(Quaternion q) {
    localRotation_ = parent_ ? Inverse(parent_->Rotation()) * q : q;
}

void Transform::SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

Vector3 Transform::Forward() const { return Rotation() * Vector3::Forward(); }
Vector3 Transform::Right() const { return Rotation() * Vector3::Right(); }
Vector3 Transform::Up() const { return Rotation() * Vector3::Up(); }

Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = localRotation_ * Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 q = Inverse(localRotation_) * (p - localPosition_);
    auto safe = [](float v, float s) { return s == 0 ? 0.0f : v / s; };
    return {safe(q.x, localScale_.x), safe(q.y, localScale_.y), safe(q.z, localScale_.z)};
}

Vector3 Transform::TransformDirection(Vector3 local) const { return Rotation() * local; }
Vector3 Transform::InverseTransformDirection(Vector3 world) const { return Inverse(Rotation()) * world; }

void Transform::Translate(Vector3 delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(Vector3 eulerDegrees, bool worldSpace) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    if (worldSpace)
        SetRotation(q * Rotation());
    else
        localRotation_ = localRotation_ * q;
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float angleDegrees) {
    Vector3 p = Position();
    Quaternion r = Rotation();
    carpark::RotateAround(p, r, point, axis, angleDegrees);
    SetPositionAndRotation(p, r);
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 dir = target - Position();
    if (SqrMagnitude(dir) < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, up));
}

}  // namespace carpark
