#pragma once
// Base of every game behaviour: the hooks the engine calls, timed sequences and delayed calls.
#include <cstring>
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace carpark {

class Collider;
class SceneObject;
struct Collision;
struct PointerEvent;

class Behaviour : public Component {
public:
    // Hooks, called only by the host.
    virtual void OnCreated() {}
    virtual void OnStarted() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnTriggerEntered(Collider&) {}
    virtual void OnTriggerLeft(Collider&) {}
    virtual void OnCollisionEntered(const Collision&) {}
    virtual void OnPointerEntered(const PointerEvent&) {}
    virtual void OnPointerLeft(const PointerEvent&) {}
    virtual void OnPointerClicked(const PointerEvent&) {}

    bool started() const { return started_; }

    // Runs the sequence at once up to its first wait; it ends when it returns, is stopped, or this
    // behaviour's object is destroyed or deactivated. Not started on an inactive object.
    SequenceId StartSequence(Sequence sequence);
    void StopSequence(SequenceId id);
    void StopAllSequences();
    int RunningSequences() const { return liveSequences_; }

    // Delayed calls of one of this behaviour's operations, in scaled time.
    template <class T>
    void Invoke(void (T::*fn)(), float delay) {
        Schedule(KeyOf(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, delay, -1);
    }
    template <class T>
    void InvokeRepeating(void (T::*fn)(), float delay, float interval) {
        Schedule(KeyOf(fn), [this, fn] { (static_cast<T*>(this)->*fn)(); }, delay, interval);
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

private:
    friend class Engine;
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
    int liveSequences_ = 0;
    int liveInvokes_ = 0;
};

// Calls `fn` for each behaviour of `object`, in the order they were added, that is active and
// enabled when its turn comes; behaviours added meanwhile wait for the next call.
void ForEachActiveBehaviour(SceneObject& object, const std::function<void(Behaviour&)>& fn);

}  // namespace carpark
