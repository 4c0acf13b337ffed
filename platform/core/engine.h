#pragma once
// The engine host: owns the scene objects and runs the frame in a fixed order.
//
// Frame order: 1 scene change, 2 time, 3 started hooks, 4 physics steps, 5 interface events and
// frame hooks, 6 sequences and delayed calls, 7 asynchronous loads, 8 late-frame hooks,
// 9 deferred destruction.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/event.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/quality.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/device/device.h"

namespace carpark {

class SettingsStore;

// A piece of the host that ticks with the frame (media clocks, physics world).
class HostSystem {
public:
    virtual ~HostSystem() = default;
    virtual void OnTime(float /*unscaledDelta*/) {}                 // step 2, after time advanced
    virtual void OnPhysicsSimulate(float /*fixedDelta*/) {}       // step 4, after physics-step hooks
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this run; behaviours reach it through their object.
    static Engine& Current();
    static bool HasCurrent();

    // Advances one frame; realDelta is capped at a third of a second.
    void Frame(float realDelta);
    void RunFrames(int count, float delta) {
        for (int i = 0; i < count; ++i) Frame(delta);
    }
    // Frames until this many seconds of unscaled time have passed.
    void RunSeconds(double seconds, float delta);

    // Scenes.
    SceneRegistry& scenes() { return scenes_; }
    void LoadScene(const std::string& name);  // replaces the scene from the next frame
    std::shared_ptr<AsyncLoad> LoadSceneAsync(const std::string& name);
    const std::string& ActiveSceneName() const { return activeScene_; }
    Event<const std::string&> sceneActivated;

    // Objects.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation,
                             SceneObject* parent = nullptr);
    SceneObject& Instantiate(const ObjectTemplate& t, SceneObject* parent = nullptr);
    void Destroy(SceneObject& object);  // at the end of the frame; lookups skip it from now
    void Destroy(Component& component);
    void DontDestroyOnLoad(SceneObject& object);
    size_t ObjectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    // Lookups (active objects only unless said otherwise).
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    SceneObject* Find(std::string_view name) const;
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (Component* c : TypeList(typeid(T)))
            if (Visible(*c, includeInactive)) return static_cast<T*>(c);
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : TypeList(typeid(T)))
            if (Visible(*c, includeInactive)) out.push_back(static_cast<T*>(c));
        return out;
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

    // Host systems, created on first use and kept for the engine's life.
    template <class S>
    S& System() {
        auto it = systems_.find(typeid(S));
        if (it != systems_.end()) return static_cast<S&>(*it->second);
        auto s = std::make_unique<S>(*this);
        S& ref = *s;
        systemOrder_.push_back(s.get());
        systems_.emplace(typeid(S), std::move(s));
        return ref;
    }
    template <class S>
    S* FindSystem() const {
        auto it = systems_.find(typeid(S));
        return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
    }

    // Interface events (clicks, value changes from the player) run at the start of step 5.
    void QueueInterfaceEvent(std::function<void()> fn) { uiEvents_.push_back(std::move(fn)); }

    // Internal, for the object model.
    void OnTagChanged(SceneObject& o, const std::string& oldTag);
    void OnNameChanged(SceneObject& o, const std::string& oldName);
    void OnActivated(SceneObject& o);    // became active in hierarchy
    void OnDeactivated(SceneObject& o);  // became inactive in hierarchy
    void OnComponentAdded(Component& c, const std::type_info& type);
    SequenceId StartSequence(Behaviour& owner, Sequence s);
    void StopSequence(SequenceId id);
    void StopSequences(Behaviour& owner);
    void ScheduleCall(Behaviour& owner, std::string key, std::function<void()> fn, float delay, float interval);
    void CancelCalls(Behaviour& owner, const std::string& key);
    bool HasCall(const Behaviour& owner, const std::string& key) const;
    long long frame() const { return time.frameCount; }

private:
    struct DelayedCall {
        Behaviour* owner;
        std::string key;
        std::function<void()> fn;
        double due;
        float interval;  // < 0: once
        long long frame;
        bool cancelled = false;
    };
    struct BatchScope;

    void ChangeScene(const SceneEntry& entry);
    void BuildScene(const SceneEntry& entry);
    void BeginBatch() { ++batch_; }
    void EndBatch();
    void RunCreated(SceneObject& o);
    void RunStarted();
    void RunSequences();
    void RunDelayedCalls();
    void AdvanceLoads();
    void FlushDestroyed();
    void MarkDestroying(SceneObject& o);
    void FreeObject(SceneObject& o);
    bool Visible(const Component& c, bool includeInactive) const;
    const std::vector<Component*>& TypeList(const std::type_info& t) const;
    template <class F>
    void ForBehaviours(F&& hook);

    SceneRegistry scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;

    std::vector<std::unique_ptr<SceneObject>> objects_;  // creation order
    std::vector<Behaviour*> behaviours_;                  // creation order
    std::vector<Behaviour*> unstarted_;
    std::vector<Component*> pendingCreated_;
    std::unordered_map<std::string, std::vector<SceneObject*>> byTag_, byName_;
    std::unordered_map<std::type_index, std::vector<Component*>> byType_;
    bool pendingDestroy_ = false;
    int batch_ = 0;

    std::vector<std::unique_ptr<SequenceSlot>> sequences_;
    uint64_t lastSequenceId_ = 0;
    std::vector<DelayedCall> calls_;
    std::vector<std::function<void()>> uiEvents_;

    std::unordered_map<std::type_index, std::unique_ptr<HostSystem>> systems_;
    std::vector<HostSystem*> systemOrder_;
    double fixedAccumulator_ = 0;

    SettingsStore* prefs_ = nullptr;
    std::unique_ptr<SettingsStore> ownPrefs_;
};

}  // namespace carpark
