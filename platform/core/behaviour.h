#pragma once
// Base of every game behaviour: the hooks the engine calls, timed sequences and delayed calls.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace carpark {

class Collider;
class SceneObject;
struct Collision;
struct PointerEvent;

// The hooks the host calls every frame or physics step, each from a list of its own.
enum class FrameHook : uint8_t { PhysicsStep, Frame, LateFrame };
inline constexpr int kFrameHookCount = 3;

class Behaviour : public Component {
public:
    Behaviour() { behaviour_ = true; }

    // Hooks, called only by the host. The base versions of the per-frame hooks take the behaviour
    // off that hook's list the first time they run, so the host calls only real overrides each
    // frame; an override never calls them.
    virtual void OnCreated() {}
    virtual void OnStarted() {}
    virtual void OnFrame() { Unhook(FrameHook::Frame); }
    virtual void OnLateFrame() { Unhook(FrameHook::LateFrame); }
    virtual void OnPhysicsStep() { Unhook(FrameHook::PhysicsStep); }
    virtual void OnTriggerEntered(Collider&) {}
    virtual void OnTriggerLeft(Collider&) {}
    virtual void OnCollisionEntered(const Collision&) {}
    virtual void OnPointerEntered(const PointerEvent&) {}
    virtual void OnPointerLeft(const PointerEvent&) {}
    virtual void OnPointerClicked(const PointerEvent&) {}
    // A press that began on this object, its moves while held, and its end (platform/ui/pointer.h).
    virtual void OnPointerPressed(const PointerEvent&) {}
    virtual void OnPointerDragged(const PointerEvent&) {}
    virtual void OnPointerReleased(const PointerEvent&) {}

    // Its started hook has run. (Not `started()`: a configured field of that name would hide it.)
    bool HasStarted() const { return started_; }

    // Runs the sequence at once up to its first wait; it ends when it returns, is stopped, or this
    // behaviour's object is destroyed or deactivated. Not started on an inactive object.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();
    int RunningSequences() const { return static_cast<int>(sequences_.size()); }

    // Delayed calls of one of this behaviour's operations, in scaled time.
    template <class T>
    void Invoke(void (T::*fn)(), float delay) {
        Schedule(
            KeyOf(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, delay, -1);
    }
    template <class T>
    void InvokeRepeating(void (T::*fn)(), float delay, float interval) {
        Schedule(
            KeyOf(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, delay, interval);
    }
    template <class T>
    void CancelInvoke(void (T::*fn)()) {
        Cancel(KeyOf(fn));
    }
    void CancelInvoke() { Cancel({}); }
    template <class T>
    bool IsInvoking(void (T::*fn)()) const {
        return Invoking(KeyOf(fn));
    }

protected:
    // Takes this behaviour off a per-frame hook's list for good once its work there is done (a fit
    // made once, a clock stopped for good): the host calls that hook no more after the call under
    // way, or after its next call when asked from elsewhere.
    void StopHook(FrameHook h) { Unhook(h); }

private:
    friend class ObjectRegistry;
    friend class SequenceScheduler;
    friend class DelayedCalls;
    void Unhook(FrameHook h) { hooked_ &= static_cast<uint8_t>(~(1u << static_cast<int>(h))); }
    bool Hooked(FrameHook h) const { return hooked_ & (1u << static_cast<int>(h)); }
    template <class F>
    static std::string KeyOf(F fn) {
        std::string key(sizeof(fn), '\0');
        std::memcpy(key.data(), &fn, sizeof(fn));
        return key;
    }
    void Schedule(std::string key, std::function<void()> fn, float delay, float interval);
    void Cancel(const std::string& key);  // empty key: every call of this behaviour
    bool Invoking(const std::string& key) const;

    bool created_ = false;
    bool started_ = false;
    uint8_t hooked_ = (1u << kFrameHookCount) - 1;
    std::vector<SequenceSlot*> sequences_;  // its live sequences, kept by the scheduler
    int liveInvokes_ = 0;
    ListSlot hookSlots_[kFrameHookCount] = {kNoSlot, kNoSlot, kNoSlot};
    ListSlot unstartedSlot_ = kNoSlot;
    uint64_t order_ = 0;  // its place in creation order among the behaviours
};

// The component as a behaviour, or null: what a dynamic_cast to Behaviour gives, without one.
inline Behaviour* AsBehaviour(Component& c) { return c.behaviour_ ? static_cast<Behaviour*>(&c) : nullptr; }

// Calls `fn` for each behaviour of `object`, in the order they were added, that is active and
// enabled when its turn comes; behaviours added meanwhile wait for the next call.
void ForEachActiveBehaviour(SceneObject& object, const std::function<void(Behaviour&)>& fn);

}  // namespace carpark
