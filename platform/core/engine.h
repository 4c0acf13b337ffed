#pragma once
// The engine host: owns the scene objects and runs the frame in a fixed order.
//
// Frame order: 1 scene change, 2 time, 3 started hooks, 4 physics steps, 5 interface events and
// frame hooks, 6 sequences and delayed calls, 7 asynchronous loads, 8 late-frame hooks,
// 9 deferred destruction. From the frame after a scene change is asked for until the new scene
// is active, the scene being left takes no input: Input reads as idle and interface events drop.
//
// The pieces it runs, one file each: the object registry (objects, hooks, destruction, indexes),
// the sequence scheduler, delayed calls and the scene flow (which scene comes next).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/delayed_calls.h"
#include "platform/core/event.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/object_registry.h"
#include "platform/core/quality.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_flow.h"
#include "platform/core/scene_object.h"
#include "platform/core/sequence_scheduler.h"
#include "platform/core/time.h"
#include "platform/core/type_slot.h"
#include "platform/device/device.h"

namespace carpark {

class SettingsStore;

// A piece of the host that ticks with the frame (media clocks, physics world).
class HostSystem {
public:
    virtual ~HostSystem() = default;
    virtual void OnTime(float /*unscaledDelta*/) {}          // step 2, after time advanced
    virtual void OnPhysicsSimulate(float /*fixedDelta*/) {}  // step 4, after physics-step hooks
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Advances one frame; realDelta is capped at a third of a second.
    void Frame(float realDelta);
    void RunFrames(int count, float delta) {
        for (int i = 0; i < count; ++i) Frame(delta);
    }
    // Frames until this many seconds of unscaled time have passed.
    void RunSeconds(double seconds, float delta);

    // Scenes.
    SceneRegistry& scenes() { return scenes_; }
    void LoadScene(const std::string& name) { flow_.Load(name); }  // replaces the scene from the next frame
    // A later scene change drops it (see AsyncLoad::dropped).
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name) { return flow_.LoadAsync(name); }
    const std::string& ActiveSceneName() const { return flow_.active(); }
    Event<const std::string&> sceneActivated;

    // Objects.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr) {
        return objects_.Create(std::move(name), parent);
    }
    SceneObject& Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation,
                             SceneObject* parent = nullptr);
    SceneObject& Instantiate(const ObjectTemplate& t, SceneObject* parent = nullptr);
    // At the end of the frame; lookups skip it from now.
    void Destroy(SceneObject& object) { objects_.Destroy(object); }
    void Destroy(Component& component) { objects_.Destroy(component); }
    void DontDestroyOnLoad(SceneObject& object);
    size_t ObjectCount() const { return objects_.count(); }
    // Every object in creation order (an object marked for destruction stays until the frame's end).
    const ObjectRegistry::Objects& objects() const { return objects_.objects(); }
    // Moves on whenever an object or component is made or marked for destruction, an object is
    // renamed, retagged, re-parented, re-ordered among its siblings, activated or deactivated, or
    // a component enabled or disabled: what a lookup found holds while it stands still.
    uint64_t sceneVersion() const { return objects_.version(); }

    // Lookups (active objects only unless said otherwise).
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
    // The same objects in turn, without a list (for every frame); visit returns false to stop.
    template <class F>
    void ForEachWithTag(std::string_view tag, F&& visit, bool includeInactive = false) const {
        objects_.ForTagged(tag, includeInactive, visit);
    }
    SceneObject* Find(std::string_view name, bool includeInactive = false) const;
    // Behaviours by simple class name ("PauseMen"; no namespace), on active objects unless
    // includeInactive, disabled ones too; in creation order within each class.
    std::vector<Behaviour*> FindBehaviours(std::string_view className, bool includeInactive = false) const;
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (Component* c : objects_.OfType<T>())
            if (Visible(*c, includeInactive)) return static_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        FindAll(out, includeInactive);
        return out;
    }
    // Into a list the caller keeps, so that a lookup every frame allocates nothing.
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (Component* c : objects_.OfType<T>())
            if (Visible(*c, includeInactive)) out.push_back(static_cast<T*>(c));
    }

    // Services.
    Time time;
    Log log;
    Input input;
    Random random;
    Quality quality;
    Device device;
    SettingsStore& prefs();
    void SetPrefs(SettingsStore* store) { prefs_ = store; }

    // Host systems, created on first use and kept for the engine's life (a reference to one
    // holds as long as the engine).
    template <class S>
    S& System() {
        if (S* s = FindSystem<S>()) return *s;
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        const size_t slot = TypeSlot<HostSystem>::Of<S>();
        if (systems_.size() <= slot) systems_.resize(slot + 1);
        systemOrder_.push_back(s.get());
        // Each tick walks only the systems that override it (most override one of the two), and
        // calls the override it knows without a look in the vtable, which a frame's work has
        // mostly pushed out of the cache by the next.
        if constexpr (!std::is_same_v<decltype(&S::OnTime), decltype(&HostSystem::OnTime)>)
            timed_.push_back({&ref, [](HostSystem& h, float dt) { static_cast<S&>(h).S::OnTime(dt); }});
        if constexpr (!std::is_same_v<decltype(&S::OnPhysicsSimulate), decltype(&HostSystem::OnPhysicsSimulate)>)
            simulating_.push_back({&ref, [](HostSystem& h, float dt) { static_cast<S&>(h).S::OnPhysicsSimulate(dt); }});
        systems_[slot] = std::move(s);
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        const size_t slot = TypeSlot<HostSystem>::Of<S>();
        return slot < systems_.size() ? static_cast<S*>(systems_[slot].get()) : nullptr;
    }

    // Interface events (clicks, value changes from the player) run at the start of step 5.
    void QueueInterfaceEvent(std::function<void()> fn) { uiEvents_.push_back(std::move(fn)); }

    long long frame() const { return time.frameCount; }

private:
    friend class EngineAccess;
    struct BatchScope;

    void ChangeScene(const SceneEntry& entry);
    void StepPhysics();
    static bool Visible(const Component& c, bool includeInactive) {
        return !c.destroying() && !c.object().destroying() && (includeInactive || c.object().activeInHierarchy());
    }

    SceneRegistry scenes_;
    SceneFlow flow_;
    SequenceScheduler sequences_;
    DelayedCalls calls_;
    ObjectRegistry objects_;
    std::vector<std::function<void()>> uiEvents_;

    std::vector<std::unique_ptr<HostSystem>> systems_;  // by TypeSlot<HostSystem>
    std::vector<HostSystem*> systemOrder_;              // creation order
    struct Tick {
        HostSystem* system;
        void (*call)(HostSystem&, float);  // its own override
    };
    std::vector<Tick> timed_, simulating_;  // those overriding OnTime, OnPhysicsSimulate, in creation order
    double fixedAccumulator_ = 0;

    SettingsStore* prefs_ = nullptr;
    std::unique_ptr<SettingsStore> ownPrefs_;
};

// What the object model (scene objects, transforms, behaviours) reaches inside its engine;
// behaviours and game code cannot.
class EngineAccess {
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;
    friend class Transform;
    static ObjectRegistry& Objects(Engine& e) { return e.objects_; }
    static SequenceScheduler& Sequences(Engine& e) { return e.sequences_; }
    static DelayedCalls& Calls(Engine& e) { return e.calls_; }
};

}  // namespace carpark
