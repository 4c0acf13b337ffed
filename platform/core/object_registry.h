#pragma once
// The scene objects of an engine: creating them and their components, created and started hooks,
// the per-hook dispatch lists, destroying at the end of the frame, and the indexes by name, tag and
// type. Every index entry comes out in constant time, so destroying costs what is destroyed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/hole_list.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_slot.h"

namespace carpark {

class DelayedCalls;
class Engine;
class SequenceScheduler;

// An entry of a hook list or of the start list: the behaviour, and whether that list calls it now
// (it has started, or for the start list been created, and it is live), so that a walk passes the
// others without reading them. The flag rides in the pointer's lowest bit, which a behaviour's
// alignment leaves free: an entry is one word, as the bare pointer was.
class HookEntry {
public:
    HookEntry() = default;
    HookEntry(Behaviour* b, bool due) : bits_(reinterpret_cast<uintptr_t>(b) | (due ? 1u : 0u)) {}
    Behaviour* behaviour() const { return reinterpret_cast<Behaviour*>(bits_ & ~uintptr_t{1}); }
    bool due() const { return bits_ & 1u; }
    void SetDue(bool due) { bits_ = (bits_ & ~uintptr_t{1}) | (due ? 1u : 0u); }
    explicit operator bool() const { return bits_ != 0; }

private:
    uintptr_t bits_ = 0;
};
static_assert(alignof(Behaviour) > 1 && sizeof(HookEntry) == sizeof(Behaviour*));

class ObjectRegistry {
public:
    using Objects = HoleList<std::unique_ptr<SceneObject>>;  // creation order
    using Components = HoleList<Component*>;

    ObjectRegistry(Engine& engine, SequenceScheduler& sequences, DelayedCalls& calls)
        : engine_(engine), sequences_(sequences), calls_(calls) {}
    ~ObjectRegistry() { Clear(); }
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;

    SceneObject& Create(std::string name, SceneObject* parent);
    // Created hooks of the objects made inside a batch wait for its end, in creation order.
    void BeginBatch() { ++batch_; }
    void EndBatch();

    // Frame steps 3, 4, 5 and 8: started hooks, then the per-frame hooks of behaviours that override
    // them, each in creation order. Behaviours added meanwhile wait for the next frame. Only
    // started behaviours are on the hook lists, so those that never start cost nothing a frame.
    void RunStarted();
    void Dispatch(FrameHook hook);

    // Marks for destruction at the end of the frame; lookups skip it from now.
    void Destroy(SceneObject& o);
    void Destroy(Component& c);
    void DestroyAllButSurvivors();
    void DontDestroyOnLoad(SceneObject& o);
    void Flush();
    void Clear();  // the engine's end: every object goes, newest first
    // Debug builds: stops the program, naming what is wrong, when an index (by name, tag or type)
    // disagrees with the objects it indexes. Runs after every frame's destruction; a no-op in
    // release builds.
    void CheckIndexes() const;

    const Objects& objects() const { return objects_; }
    size_t count() const { return objects_.live(); }
    // Live objects under a name or a tag (active ones only unless includeInactive), in creation
    // order; visit returns false to stop.
    template <class F>
    void ForNamed(std::string_view name, bool includeInactive, F&& visit) const {
        ForLive(byName_, name, includeInactive, visit);
    }
    template <class F>
    void ForTagged(std::string_view tag, bool includeInactive, F&& visit) const {
        ForLive(byTag_, tag, includeInactive, visit);
    }
    const Components& OfType(std::type_index type) const;
    // The same for a type known here, without hashing its name once the type has been seen.
    template <class T>
    const Components& OfType() const {
        const size_t slot = TypeSlot<Component>::Of<T>();
        if (slot < typeLists_.size() && typeLists_[slot]) return *typeLists_[slot];
        auto it = byType_.find(typeid(T));
        if (it == byType_.end()) return OfType(typeid(T));  // none attached yet: the empty list
        if (typeLists_.size() <= slot) typeLists_.resize(slot + 1);
        typeLists_[slot] = &it->second;  // the map's entries stay put until Clear
        return it->second;
    }
    // Every type of behaviour attached so far whose simple class name is `className`.
    const std::vector<std::type_index>& BehaviourTypesNamed(std::string_view className) const;

    // See Engine::sceneVersion.
    uint64_t version() const { return version_; }
    void Changed() { ++version_; }

    // From the object model.
    void Attached(Component& c, const std::type_info& type);
    void LiveChanged(Behaviour& b) { Due(b); }  // its isActiveAndEnabled() just changed
    void Activated(SceneObject& o);             // just became active in hierarchy
    void NameChanged(SceneObject& o, const std::string& oldName);
    void TagChanged(SceneObject& o, const std::string& oldTag);

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using ObjectIndex = std::unordered_map<std::string, HoleList<SceneObject*>, KeyHash, std::equal_to<>>;

    template <class F>
    static void ForLive(const ObjectIndex& index, std::string_view key, bool includeInactive, F& visit) {
        auto it = index.find(key);
        if (it == index.end()) return;
        for (SceneObject* o : it->second.Walking())
            if (!o->destroying_ && (includeInactive || o->activeInHierarchy_) && !visit(o)) return;
    }
    static void Index(ObjectIndex& index, const std::string& key, SceneObject& o, ListSlot SceneObject::*slot);
    static void Unindex(ObjectIndex& index, const std::string& key, SceneObject& o, ListSlot SceneObject::*slot);
    template <FrameHook H>
    void DispatchHook();
    void RunCreated(SceneObject& o);
    void Create(Behaviour& b);  // its created hook
    void Due(Behaviour& b);     // brings its entries' due flags up to date
    void Enlist(Behaviour& b);  // onto the hook lists, at its start
    void Doom(Component& c);
    void Unlist(Component& c);
    void Free(std::vector<SceneObject*>& objects);

    Engine& engine_;
    SequenceScheduler& sequences_;
    DelayedCalls& calls_;
    Objects objects_;
    ObjectIndex byName_, byTag_;
    std::unordered_map<std::type_index, Components> byType_;
    mutable std::vector<const Components*> typeLists_;  // byType_'s lists by TypeSlot<Component>
    std::unordered_map<std::string, std::vector<std::type_index>, KeyHash, std::equal_to<>> behaviourTypesByName_;
    HoleList<HookEntry> hooked_[kFrameHookCount];
    HoleList<HookEntry> unstarted_;
    size_t dueToStart_ = 0;   // unstarted_'s due entries
    uint64_t nextOrder_ = 0;  // behaviours' creation order
    std::vector<Component*> pendingCreated_;
    std::vector<SceneObject*> doomedObjects_;
    std::vector<Component*> doomedComponents_;  // destroyed alone, on objects that may stay
    // Flush's lists, kept with their room between frames.
    std::vector<SceneObject*> flushObjects_;
    std::vector<Component*> flushComponents_;
    std::vector<std::unique_ptr<SceneObject>> freed_;
    int batch_ = 0;
    uint64_t version_ = 1;
};

}  // namespace carpark
