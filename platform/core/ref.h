#pragma once
// Handles to host-owned objects that read as empty once their target is destroyed.
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace carpark {

// Shared between an object and every handle to it; cleared when the object is destroyed.
struct Life {
    bool alive = true;
};

// Base of everything a handle can point at (scene objects and components).
class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    const std::shared_ptr<Life>& life() const { return life_; }
    bool alive() const { return life_->alive; }

private:
    std::shared_ptr<Life> life_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p), life_(p ? p->life() : nullptr) {}
    Ref(T& p) : Ref(&p) {}
    template <class U>
        requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return life_ && life_->alive ? p_ : nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "use of an empty or destroyed reference");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }

private:
    T* p_ = nullptr;
    std::shared_ptr<Life> life_;
};

}  // namespace carpark
