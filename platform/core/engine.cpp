/*
 * Drives the program one frame at a time: a pending scene change is carried out first, then the
 * clocks move, and the steps that follow read those clocks. Objects, sequences, delayed calls and
 * scene choice live in their own members, and the code here fixes the order in which they run.
 * Building a scene or a template happens inside a batch on the object registry, and lookups are
 * thin filters over the registry's indexes.
 */
#include "platform/core/engine.h"

#include <algorithm>

#include "platform/store/settings_store.h"

namespace carpark {

// Ends the batch on every way out of the scope, an exception from a build function included.
struct Engine::BatchScope {
    explicit BatchScope(Engine& e) : objects(e.objects_) { objects.BeginBatch(); }
    ~BatchScope() { objects.EndBatch(); }
    ObjectRegistry& objects;
};

Engine::Engine() : flow_(scenes_, log), sequences_(*this), calls_(*this), objects_(*this, sequences_, calls_) {
    log.clock = [this] { return time.unscaledTime; };
}

Engine::~Engine() {
    // Objects go first, while the systems they registered with still exist.
    sequences_.Clear();
    calls_.Clear();
    objects_.Clear();
    // Newest first: a system may use those made before it.
    for (size_t i = systemOrder_.size(); i-- > 0;)
        for (auto& s : systems_)
            if (s.get() == systemOrder_[i]) s.reset();
    systemOrder_.clear();
    timed_.clear();
    simulating_.clear();
    systems_.clear();
}

// With no store set, the first use opens one in memory, which the engine owns. A store given to
// SetPrefs is only pointed to, so it has to outlive its use here.
SettingsStore& Engine::prefs() {
    if (!prefs_) {
        ownPrefs_ = SettingsStore::OpenInMemory();
        prefs_ = ownPrefs_.get();
    }
    return *prefs_;
}

// ---- frame ----

void Engine::RunSeconds(double seconds, float delta) {
    // The small allowance keeps rounding in the summed time from costing one frame too many.
    double end = time.unscaledTime + seconds - Time::kEpsilon;
    while (time.unscaledTime < end && !device.quitRequested) Frame(delta);
}

void Engine::Frame(float realDelta) {
    ++time.frameCount;

    // 1. Scene change.
    if (const SceneEntry* next = flow_.TakeChange()) ChangeScene(*next);

    // 2. Time.
    float delta = std::clamp(realDelta, 0.0f, Time::kMaxDelta);
    time.unscaledDeltaTime = delta;
    time.deltaTime = delta * time.timeScale;
    time.unscaledTime += delta;
    time.time += time.deltaTime;
    // The scene being left takes no input until the next one is active.
    const bool leaving = flow_.leaving();
    input.BeginFrame(leaving);
    // Walked by index because a system's tick may create another system, which appends to this
    // list and can move it.
    for (size_t i = 0; i < timed_.size(); ++i) timed_[i].call(*timed_[i].system, delta);

    // 3. Started hooks.
    objects_.RunStarted();

    // 4. Physics.
    StepPhysics();

    // 5. Interface events, then frame hooks.
    auto events = std::move(uiEvents_);
    uiEvents_.clear();
    if (!leaving)
        for (auto& e : events) e();
    objects_.Dispatch(FrameHook::Frame);

    // 6. Sequences and delayed calls.
    sequences_.Resume();
    calls_.Run();

    // 7. Asynchronous loads.
    flow_.Advance();

    // 8. Late-frame hooks.
    objects_.Dispatch(FrameHook::LateFrame);

    // 9. Deferred destruction.
    objects_.Flush();
}

void Engine::StepPhysics() {
    if (time.timeScale <= 0) return;
    // Time short of a full step carries over: with a step of 0.02, a frame of 0.05 runs two steps
    // and leaves 0.01 for the next frame.
    fixedAccumulator_ += time.deltaTime;
    while (fixedAccumulator_ >= time.fixedDeltaTime - Time::kEpsilon) {
        fixedAccumulator_ -= time.fixedDeltaTime;
        time.fixedTime += time.fixedDeltaTime;
        objects_.Dispatch(FrameHook::PhysicsStep);
        for (size_t i = 0; i < simulating_.size(); ++i)
            simulating_[i].call(*simulating_[i].system, time.fixedDeltaTime);
    }
}

void Engine::ChangeScene(const SceneEntry& entry) {
    // Everything that does not survive goes now, so the new scene starts clean.
    objects_.DestroyAllButSurvivors();
    objects_.Flush();
    flow_.Activated(entry.name);
    // Listeners run before the build, so of the objects they find only those that survived the
    // change and those made by earlier listeners.
    sceneActivated.Invoke(entry.name);
    BatchScope batch(*this);
    SceneBuilder builder(*this);
    entry.build(builder);
}

// ---- objects ----

SceneObject& Engine::Instantiate(const ObjectTemplate& t, SceneObject* parent) {
    BatchScope batch(*this);
    SceneObject& root = CreateObject(t.name, parent);
    SceneBuilder builder(*this);
    if (t.build) t.build(root, builder);
    return root;
}

SceneObject& Engine::Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, SceneObject* parent) {
    // Opened around the inner call's own batch, so the root is already placed when the outermost
    // batch ends. Batches therefore have to nest.
    BatchScope batch(*this);
    SceneObject& root = Instantiate(t, parent);
    root.transform().SetPositionAndRotation(position, rotation);
    return root;
}

void Engine::DontDestroyOnLoad(SceneObject& object) { objects_.DontDestroyOnLoad(object); }

// ---- lookups ----

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    // The assignment is intended: a found object turns into false, which stops the walk at the
    // first match.
    objects_.ForTagged(tag, false, [&](SceneObject* o) { return !(found = o); });
    return found;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag, bool includeInactive) const {
    std::vector<SceneObject*> out;
    objects_.ForTagged(tag, includeInactive, [&](SceneObject* o) { return out.push_back(o), true; });
    return out;
}

SceneObject* Engine::Find(std::string_view name, bool includeInactive) const {
    SceneObject* found = nullptr;
    objects_.ForNamed(name, includeInactive, [&](SceneObject* o) { return !(found = o); });
    return found;
}

std::vector<Behaviour*> Engine::FindBehaviours(std::string_view className, bool includeInactive) const {
    std::vector<Behaviour*> out;
    // One simple name can stand for several types, as classes in different namespaces may share
    // it.
    for (const std::type_index& type : objects_.BehaviourTypesNamed(className))
        for (Component* c : objects_.OfType(type))
            if (Visible(*c, includeInactive)) out.push_back(static_cast<Behaviour*>(c));
    return out;
}

}  // namespace carpark
