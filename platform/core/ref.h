#pragma once
// Handles to host-owned objects that read as empty once their target is destroyed.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "platform/core/pool.h"

namespace carpark {

// Shared between an object and every handle to it; cleared when the object is destroyed. Made on
// the first handle, so objects nobody holds a handle to never make one. Counted without atomics:
// handles live on their engine's thread.
struct Life : Pooled {
    uint32_t holders = 1;  // the object while it lives, and each handle
    bool alive = true;

    static Life* Hold(Life* l) {
        if (l) ++l->holders;
        return l;
    }
    static void Release(Life* l) {
        if (l && --l->holders == 0) delete l;
    }
};

// Base of everything a handle can point at (scene objects and components).
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() {
        if (!life_) return;
        life_->alive = false;
        Life::Release(life_);
    }

    Life* life() const {
        if (!life_) life_ = new Life;
        return life_;
    }

private:
    mutable Life* life_ = nullptr;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p), life_(p ? Life::Hold(p->life()) : nullptr) {}
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other) : Ref(other.get()) {}
    Ref(const Ref& o) : p_(o.p_), life_(Life::Hold(o.life_)) {}
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)), life_(std::exchange(o.life_, nullptr)) {}
    Ref& operator=(Ref o) noexcept {
        std::swap(p_, o.p_);
        std::swap(life_, o.life_);
        return *this;
    }
    ~Ref() { Life::Release(life_); }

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
    Life* life_ = nullptr;
};

}  // namespace carpark
