#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>

#include "platform/store/settings_store.h"

namespace carpark {

namespace {
Engine* gCurrent = nullptr;
}

struct Engine::BatchScope {
    explicit BatchScope(Engine& e) : e(e) { e.BeginBatch(); }
    ~BatchScope() { e.EndBatch(); }
    Engine& e;
};

Engine::Engine() {
    gCurrent = this;
    log.clock = [this] { return time.unscaledTime; };
}

Engine::~Engine() {
    // Objects go first, while the systems they registered with still exist.
    sequences_.clear();
    calls_.clear();
    for (auto it = objects_.rbegin(); it != objects_.rend(); ++it)
        for (auto& c : (*it)->components_) c->OnDestroyed();
    objects_.clear();
    systemOrder_.clear();
    systems_.clear();
    if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::Current() {
    assert(gCurrent && "no engine");
    return *gCurrent;
}
bool Engine::HasCurrent() { return gCurrent != nullptr; }

SettingsStore& Engine::prefs() {
    if (!prefs_) {
        ownPrefs_ = SettingsStore::OpenInMemory();
        prefs_ = ownPrefs_.get();
    }
    return *prefs_;
}

// ---- frame ----

void Engine::RunSeconds(double seconds, float delta) {
    double end = time.unscaledTime + seconds - Time::kEpsilon;
    while (time.unscaledTime < end && !device.quitRequested) Frame(delta);
}

template <class F>
void Engine::ForBehaviours(F&& hook) {
    size_t n = behaviours_.size();  // behaviours added by a hook wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b->started_ && b->isActiveAndEnabled())
            hook(*b);
    }
}

void Engine::Frame(float realDelta) {
    ++time.frameCount;

    // 1. Scene change.
    std::string change = std::move(pendingScene_);
    pendingScene_.clear();
    std::shared_ptr<AsyncLoad> completed;
    if (change.empty()) {
        for (auto& l : loads_)
            if (l->allowSceneActivation && l->progress_ >= 0.9f) {
                completed = l;
                break;
            }
    }
    if (!change.empty()) {
        if (const SceneEntry* e = scenes_.Find(change)) ChangeScene(*e);
    } else if (completed) {
        std::erase(loads_, completed);
        completed->progress_ = 1;
        completed->done_ = true;
        if (const SceneEntry* e = scenes_.Find(completed->scene_)) ChangeScene(*e);
    }

    // 2. Time.
    float delta = std::clamp(realDelta, 0.0f, Time::kMaxDelta);
    time.unscaledDeltaTime = delta;
    time.deltaTime = delta * time.timeScale;
    time.unscaledTime += delta;
    time.time += time.deltaTime;
    input.BeginFrame();
    for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnTime(delta);

    // 3. Started hooks.
    RunStarted();

    // 4. Physics.
    if (time.timeScale > 0) {
        fixedAccumulator_ += time.deltaTime;
        while (fixedAccumulator_ >= time.fixedDeltaTime - Time::kEpsilon) {
            fixedAccumulator_ -= time.fixedDeltaTime;
            time.fixedTime += time.fixedDeltaTime;
            ForBehaviours([](Behaviour& b) { b.OnPhysicsStep(); });
            for (size_t i = 0; i < systemOrder_.size(); ++i) systemOrder_[i]->OnPhysicsSimulate(time.fixedDeltaTime);
        }
    }

    // 5. Interface events, then frame hooks.
    auto events = std::move(uiEvents_);
    uiEvents_.clear();
    for (auto& e : events) e();
    ForBehaviours([](Behaviour& b) { b.OnFrame(); });

    // 6. Sequences and delayed calls.
    RunSequences();
    RunDelayedCalls();

    // 7. Asynchronous loads.
    AdvanceLoads();

    // 8. Late-frame hooks.
    ForBehaviours([](Behaviour& b) { b.OnLateFrame(); });

    // 9. Deferred destruction.
    FlushDestroyed();
}

void Engine::RunStarted() {
    size_t n = unstarted_.size();
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = unstarted_[i];
        if (b->started_ || !b->created_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        any = true;
        b->OnStarted();
    }
    if (any) std::erase_if(unstarted_, [](Behaviour* b) { return b->started_; });
}

// ---- scenes ----

void Engine::LoadScene(const std::string& name) {
    if (!scenes_.Find(name)) {
        log.Error("Scene '" + name + "' couldn't be loaded because it is not a scene of the build.");
        return;
    }
    pendingScene_ = name;
}

std::shared_ptr<AsyncLoad> Engine::LoadSceneAsync(const std::string& name) {
    const SceneEntry* e = scenes_.Find(name);
    if (!e) {
        log.Error("Scene '" + name + "' couldn't be loaded because it is not a scene of the build.");
        return nullptr;
    }
    auto load = std::make_shared<AsyncLoad>();
    load->scene_ = name;
    load->frames_ = e->loadFrames;
    loads_.push_back(load);
    return load;
}

void Engine::AdvanceLoads() {
    for (auto& l : loads_) {
        if (l->progress_ >= 0.9f) continue;
        ++l->ticks_;
        l->progress_ = l->ticks_ >= l->frames_ ? 0.9f : 0.9f * static_cast<float>(l->ticks_) / static_cast<float>(l->frames_);
    }
}

void Engine::ChangeScene(const SceneEntry& entry) {
    // Everything that does not survive goes now, so the new scene starts clean.
    for (auto& o : objects_)
        if (!o->destroying_ && !o->survivesSceneLoads()) MarkDestroying(*o);
    FlushDestroyed();
    activeScene_ = entry.name;
    sceneActivated.Invoke(activeScene_);
    BuildScene(entry);
}

void Engine::BuildScene(const SceneEntry& entry) {
    BatchScope batch(*this);
    SceneBuilder builder(*this);
    entry.build(builder);
}

// ---- objects ----

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
    auto o = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *o;
    objects_.push_back(std::move(o));
    byName_[ref.name_].push_back(&ref);
    byTag_[ref.tag_].push_back(&ref);
    if (parent) ref.transform_.SetParent(&parent->transform_, false);
    return ref;
}

SceneObject& Engine::Instantiate(const ObjectTemplate& t, SceneObject* parent) {
    BatchScope batch(*this);
    SceneObject& root = CreateObject(t.name, parent);
    SceneBuilder builder(*this);
    if (t.build) t.build(root, builder);
    return root;
}

SceneObject& Engine::Instantiate(const ObjectTemplate& t, Vector3 position, Quaternion rotation, SceneObject* parent) {
    BatchScope batch(*this);
    SceneObject& root = Instantiate(t, parent);
    root.transform_.SetPositionAndRotation(position, rotation);
    return root;
}

void Engine::OnComponentAdded(Component& c, const std::type_info& type) {
    byType_[type].push_back(&c);
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        behaviours_.push_back(b);
        unstarted_.push_back(b);
    }
    if (batch_ > 0) {
        pendingCreated_.push_back(&c);
        return;
    }
    c.OnAttached();
    if (auto* b = dynamic_cast<Behaviour*>(&c); b && c.object().activeInHierarchy() && !b->created_) {
        b->created_ = true;
        b->OnCreated();
    }
}

void Engine::EndBatch() {
    if (--batch_ > 0) return;
    auto pending = std::move(pendingCreated_);
    pendingCreated_.clear();
    for (Component* c : pending)
        if (!c->destroying_) c->OnAttached();
    // Created hooks in creation order, for the objects that are active.
    for (Component* c : pending) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b || b->created_ || b->destroying_ || c->object().destroying_ || !c->object().activeInHierarchy()) continue;
        b->created_ = true;
        b->OnCreated();
    }
}

void Engine::RunCreated(SceneObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(o.components_[i].get());
        if (!b || b->created_ || b->destroying_) continue;
        if (batch_ > 0) {
            if (std::find(pendingCreated_.begin(), pendingCreated_.end(), b) == pendingCreated_.end())
                pendingCreated_.push_back(b);
            continue;
        }
        if (!o.activeInHierarchy() || o.destroying_) return;  // a created hook may deactivate its object
        b->created_ = true;
        b->OnCreated();
    }
    auto children = o.transform_.children();
    for (Transform* t : children)
        if (t->owner_.active_ && o.activeInHierarchy()) RunCreated(t->owner_);
}

void Engine::OnActivated(SceneObject& o) { RunCreated(o); }

void Engine::OnDeactivated(SceneObject& o) {
    for (auto& c : o.components_)
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->liveSequences_ > 0) StopSequences(*b);
    for (Transform* t : o.transform_.children())
        if (t->owner_.active_) OnDeactivated(t->owner_);
}

void Engine::OnTagChanged(SceneObject& o, const std::string& oldTag) {
    std::erase(byTag_[oldTag], &o);
    byTag_[o.tag_].push_back(&o);
}

void Engine::OnNameChanged(SceneObject& o, const std::string& oldName) {
    std::erase(byName_[oldName], &o);
    byName_[o.name_].push_back(&o);
}

void Engine::DontDestroyOnLoad(SceneObject& object) {
    if (object.parent()) {
        log.Warning("DontDestroyOnLoad only works for root objects.");
        return;
    }
    object.survives_ = true;
}

void Engine::Destroy(SceneObject& object) {
    if (object.destroying_) return;
    MarkDestroying(object);
}

void Engine::Destroy(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    component.OnActiveChanged();
    pendingDestroy_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        StopSequences(*b);
        CancelCalls(*b, {});
    }
}

void Engine::MarkDestroying(SceneObject& o) {
    o.destroying_ = true;
    pendingDestroy_ = true;
    for (auto& c : o.components_) {
        c->destroying_ = true;
        c->OnActiveChanged();
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
            StopSequences(*b);
            CancelCalls(*b, {});
        }
    }
    for (Transform* t : o.transform_.children())
        if (!t->owner_.destroying_) MarkDestroying(t->owner_);
}

void Engine::FlushDestroyed() {
    if (!pendingDestroy_) return;
    pendingDestroy_ = false;
    auto gone = [](Component* c) { return c->destroying_; };
    std::erase_if(behaviours_, gone);
    std::erase_if(unstarted_, gone);
    std::erase_if(pendingCreated_, gone);
    for (auto& [type, list] : byType_) std::erase_if(list, gone);
    auto goneObject = [](SceneObject* o) { return o->destroying_; };
    for (auto& [k, list] : byTag_) std::erase_if(list, goneObject);
    for (auto& [k, list] : byName_) std::erase_if(list, goneObject);

    // Components destroyed alone, on objects that stay.
    for (auto& o : objects_) {
        if (o->destroying_) continue;
        auto& cs = o->components_;
        for (auto& c : cs)
            if (c->destroying_) c->OnDestroyed();
        std::erase_if(cs, [](const std::unique_ptr<Component>& c) { return c->destroying_; });
    }
    // Whole objects: detach from parents that stay, then free.
    std::vector<std::unique_ptr<SceneObject>> freed;
    for (auto& o : objects_) {
        if (!o->destroying_) continue;
        for (auto& c : o->components_) c->OnDestroyed();
        if (Transform* p = o->transform_.parent_; p && !p->owner_.destroying_) std::erase(p->children_, &o->transform_);
        freed.push_back(std::move(o));
    }
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o; });
    std::erase_if(sequences_, [](const std::unique_ptr<SequenceSlot>& s) { return s->finished && !s->running; });
    freed.clear();
}

bool Engine::Visible(const Component& c, bool includeInactive) const {
    return !c.destroying_ && !c.object().destroying_ && (includeInactive || c.object().activeInHierarchy());
}

const std::vector<Component*>& Engine::TypeList(const std::type_info& t) const {
    static const std::vector<Component*> empty;
    auto it = byType_.find(t);
    return it == byType_.end() ? empty : it->second;
}

namespace {
using ObjectIndex = std::unordered_map<std::string, std::vector<SceneObject*>>;

// The live, active objects under one key of an index, in creation order.
template <class F>
void ForLive(const ObjectIndex& index, std::string_view key, F&& visit) {
    auto it = index.find(std::string(key));
    if (it == index.end()) return;
    for (SceneObject* o : it->second)
        if (!o->destroying() && o->activeInHierarchy() && !visit(o)) return;
}
}  // namespace

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    ForLive(byTag_, tag, [&](SceneObject* o) { return !(found = o); });
    return found;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    ForLive(byTag_, tag, [&](SceneObject* o) { return out.push_back(o), true; });
    return out;
}

SceneObject* Engine::Find(std::string_view name) const {
    SceneObject* found = nullptr;
    ForLive(byName_, name, [&](SceneObject* o) { return !(found = o); });
    return found;
}

// ---- sequences ----

SequenceId Engine::StartSequence(Behaviour& owner, Sequence s) {
    if (!s.handle()) return 0;
    if (owner.destroying_ || owner.object().destroying_ || !owner.object().activeInHierarchy()) {
        log.Error("Coroutine couldn't be started because the game object '" + owner.object().name() + "' is inactive!");
        return 0;
    }
    auto slot = std::make_unique<SequenceSlot>();
    SequenceSlot& ref = *slot;
    ref.id = ++lastSequenceId_;
    ref.engine = this;
    ref.owner = &owner;
    ref.root = std::move(s);
    ref.leaf = ref.root.handle();
    ref.leaf.promise().slot = &ref;
    ++owner.liveSequences_;
    sequences_.push_back(std::move(slot));
    SequenceId id = ref.id;

    ref.running = true;
    ref.leaf.resume();
    ref.running = false;
    if (ref.finished || ref.stopRequested) {
        ref.finished = true;
        ref.root = Sequence();
        --owner.liveSequences_;
    }
    return id;
}

void Engine::StopSequence(SequenceId id) {
    for (auto& s : sequences_) {
        if (s->id != id || s->finished) continue;
        if (s->running) {
            s->stopRequested = true;
            return;
        }
        s->finished = true;
        s->root = Sequence();
        --s->owner->liveSequences_;
        return;
    }
}

void Engine::StopSequences(Behaviour& owner) {
    if (owner.liveSequences_ == 0) return;
    for (auto& s : sequences_) {
        if (s->owner != &owner || s->finished) continue;
        if (s->running) {
            s->stopRequested = true;
            continue;
        }
        s->finished = true;
        s->root = Sequence();
        --owner.liveSequences_;
    }
}

void Engine::RunSequences() {
    size_t n = sequences_.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceSlot& s = *sequences_[i];
        if (s.finished || s.running) continue;
        const SequenceWait& w = s.wait;
        if (w.frame >= time.frameCount) continue;
        bool ready = false;
        switch (w.kind) {
            case SequenceWait::Kind::None:
            case SequenceWait::Kind::NextFrame: ready = true; break;
            case SequenceWait::Kind::ScaledSeconds: ready = time.time >= w.until - Time::kEpsilon; break;
            case SequenceWait::Kind::UnscaledSeconds: ready = time.unscaledTime >= w.until - Time::kEpsilon; break;
            case SequenceWait::Kind::Condition: ready = w.condition(); break;
        }
        if (!ready) continue;
        s.running = true;
        s.leaf.resume();
        SequenceSlot& after = *sequences_[i];  // the vector may have grown
        after.running = false;
        if (after.finished || after.stopRequested) {
            after.finished = true;
            after.root = Sequence();
            --after.owner->liveSequences_;
        }
    }
    std::erase_if(sequences_, [](const std::unique_ptr<SequenceSlot>& s) { return s->finished && !s->running; });
}

// ---- delayed calls ----

void Engine::ScheduleCall(Behaviour& owner, std::string key, std::function<void()> fn, float delay, float interval) {
    calls_.push_back({&owner, std::move(key), std::move(fn), time.time + std::max(0.0f, delay), interval, time.frameCount});
    ++owner.liveInvokes_;
}

void Engine::CancelCalls(Behaviour& owner, const std::string& key) {
    if (owner.liveInvokes_ == 0) return;
    for (auto& c : calls_)
        if (!c.cancelled && c.owner == &owner && (key.empty() || c.key == key)) {
            c.cancelled = true;
            --owner.liveInvokes_;
        }
}

bool Engine::HasCall(const Behaviour& owner, const std::string& key) const {
    if (owner.liveInvokes_ == 0) return false;
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const DelayedCall& c) { return !c.cancelled && c.owner == &owner && (key.empty() || c.key == key); });
}

void Engine::RunDelayedCalls() {
    size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled || calls_[i].frame >= time.frameCount || time.time < calls_[i].due - Time::kEpsilon) continue;
        auto fn = calls_[i].fn;  // the call may schedule more and move the vector
        if (calls_[i].interval > 0) {
            calls_[i].due += calls_[i].interval;
        } else {
            calls_[i].cancelled = true;
            --calls_[i].owner->liveInvokes_;
        }
        fn();
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled; });
}

}  // namespace carpark
