/*
 * Keeps scene objects in creation order and indexes them by name and tag, and their components by
 * type, with items storing their own slots so that they come out without a search. A behaviour is
 * attached, created, then started: it waits on the start list until RunStarted moves it to the
 * hook lists that Dispatch walks. Destroying takes two stages: Destroy only marks and queues, and
 * Flush later runs the cleanup, unlists and frees. Hooks may add, deactivate or destroy things in
 * the middle of a walk, so the loops that call them go by index or over a copy.
 */
#include "platform/core/object_registry.h"

#include <algorithm>
#include <utility>

#include "platform/core/delayed_calls.h"
#include "platform/core/engine.h"
#include "platform/core/sequence_scheduler.h"

namespace carpark {

// ---- creating ----

SceneObject& ObjectRegistry::Create(std::string name, SceneObject* parent) {
    // The reference is taken before the pointer is moved into the list, which leaves o null; the
    // object itself stays where it is on the heap.
    auto o = std::make_unique<SceneObject>(engine_, std::move(name));
    SceneObject& ref = *o;
    objects_.Add(std::move(o), ref.objectSlot_);
    Changed();
    Index(byName_, ref.name_, ref, &SceneObject::nameSlot_);
    Index(byTag_, ref.tag_, ref, &SceneObject::tagSlot_);
    if (parent) ref.transform_->SetParent(parent->transform_.get(), false);
    return ref;
}

void ObjectRegistry::Attached(Component& c, const std::type_info& type) {
    Changed();
    auto [list, fresh] = byType_.try_emplace(type);
    list->second.Add(&c, c.typeSlot_);
    Behaviour* b = AsBehaviour(c);
    // fresh is true only for the first component of a type, so a type enters its class name's list
    // once however many are attached.
    if (fresh && b) behaviourTypesByName_[std::string(c.ClassName())].push_back(type);
    if (b) {
        // Not due to start until it is created; on the hook lists from its start.
        b->order_ = nextOrder_++;
        // Added as not due, which matches dueToStart_ staying as it is; Due raises both together
        // once the behaviour is created and live.
        unstarted_.Add(HookEntry(b, false), b->unstartedSlot_);
    }
    if (batch_ > 0) {
        pendingCreated_.push_back(&c);
        return;
    }
    c.OnAttached();
    // OnAttached can run other code, so created_ is looked at after it, in case the created hook
    // has already run.
    if (b && c.object().activeInHierarchy() && !b->created_) Create(*b);
}

void ObjectRegistry::EndBatch() {
    // Batches nest: only the outermost end, where the count falls to 0, runs what was held back.
    if (--batch_ > 0) return;
    // The list is moved out first because the hooks below may attach more components or open
    // another batch, which would change pendingCreated_ during the walk.
    auto pending = std::move(pendingCreated_);
    pendingCreated_.clear();
    for (Component* c : pending)
        if (!c->destroying_) c->OnAttached();
    // Created hooks in creation order, for the objects that are active.
    for (Component* c : pending) {
        Behaviour* b = AsBehaviour(*c);
        // An earlier hook in this loop may have created, destroyed or deactivated a later entry.
        // One passed over as inactive is not lost: Activated runs its created hook when its object
        // becomes active.
        if (!b || b->created_ || b->destroying_ || c->object().destroying_ || !c->object().activeInHierarchy())
            continue;
        Create(*b);
    }
}

void ObjectRegistry::Activated(SceneObject& o) { RunCreated(o); }

// Runs the created hooks still owed on an object, then goes down through its active children.
// Inside a batch it queues the behaviours instead, for EndBatch to run.
void ObjectRegistry::RunCreated(SceneObject& o) {
    // Goes by index and reads the size anew each time, as a created hook may add components to
    // this object and so move the vector's storage.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Behaviour* b = AsBehaviour(*o.components_[i]);
        if (!b || b->created_ || b->destroying_) continue;
        if (batch_ > 0) {
            // A behaviour attached in this batch is already queued, and so is one whose object was
            // activated twice; a second entry would be redundant.
            if (std::find(pendingCreated_.begin(), pendingCreated_.end(), b) == pendingCreated_.end())
                pendingCreated_.push_back(b);
            continue;
        }
        if (!o.activeInHierarchy() || o.destroying_) return;  // a created hook may deactivate its object
        Create(*b);
    }
    // A copy, since created hooks further down may add, remove or reparent children.
    auto children = o.children_;
    for (Transform* t : children)
        if (t->owner_.active_ && o.activeInHierarchy()) RunCreated(t->owner_);
}

void ObjectRegistry::Create(Behaviour& b) {
    // Set before the hook runs, so that a hook which switches its own object off and on again does
    // not get a second call through RunCreated.
    b.created_ = true;
    Due(b);
    b.OnCreated();
}

// ---- hooks ----

void ObjectRegistry::Due(Behaviour& b) {
    // Hook lists call what is live and started, the start list what is live and created. A
    // disabled behaviour keeps its entries and only loses the flag, so enabling it again needs no
    // new place.
    const bool live = b.live_;
    for (int h = 0; h < kFrameHookCount; ++h)
        if (b.hookSlots_[h] != kNoSlot) hooked_[h][b.hookSlots_[h]].SetDue(live && b.started_);
    if (b.unstartedSlot_ != kNoSlot) {
        HookEntry& e = unstarted_[b.unstartedSlot_];
        const bool due = live && b.created_;
        // The count moves only when the flag flips. Calling this twice in the same state adds 1
        // the first time and nothing the second, so RunStarted can trust 0 to mean there is
        // nothing to do.
        if (due != e.due()) dueToStart_ += due ? 1 : -1;
        e.SetDue(due);
    }
}

void ObjectRegistry::Enlist(Behaviour& b) {
    for (int h = 0; h < kFrameHookCount; ++h) {
        HoleList<HookEntry>& list = hooked_[h];
        ListSlot& slot = b.hookSlots_[h];
        // live_ alone is enough for the flag here, as RunStarted sets started_ before it enlists.
        list.Add(HookEntry(&b, b.live_), slot);
        // Behaviours mostly start in the order they were made, and the new one is the last. One
        // that starts late (its object activated later) moves back among the others to its place
        // in creation order, past the holes in between.
        size_t i = slot;
        // With orders 1, 4, 7 listed and 3 added at the end, 3 swaps with 7, then with 4, and
        // stops after 1. Each behaviour passed has its stored slot rewritten, because Take and Due
        // find entries by it.
        while (i > 0 && (!list[i - 1] || list[i - 1].behaviour()->order_ > b.order_)) {
            std::swap(list[i - 1], list[i]);
            if (list[i]) list[i].behaviour()->hookSlots_[h] = static_cast<ListSlot>(i);
            --i;
        }
        slot = static_cast<ListSlot>(i);
    }
}

void ObjectRegistry::RunStarted() {
    // Behaviours that cannot start (on inactive objects, disabled) wait without being looked at.
    if (dueToStart_ == 0) return;
    // Fixed before the walk, so behaviours added by a started hook lie beyond it and wait for the
    // next call. The due flag is still read at each step, so one that an earlier hook disabled is
    // passed over.
    size_t n = unstarted_.extent();
    for (size_t i = 0; i < n; ++i) {
        if (!unstarted_[i].due()) continue;
        Behaviour* b = unstarted_[i].behaviour();
        unstarted_.Take(b->unstartedSlot_);
        // The entry leaves the list without going through Due, so the count is lowered by hand.
        --dueToStart_;
        // Set before OnStarted, so that if the hook disables and enables the behaviour again, Due
        // sees it as started and restores its hook entries.
        b->started_ = true;
        Enlist(*b);
        b->OnStarted();
    }
    unstarted_.Compact([](HookEntry& e) -> ListSlot& { return e.behaviour()->unstartedSlot_; });
}

template <FrameHook H>
void ObjectRegistry::DispatchHook() {
    constexpr int h = static_cast<int>(H);
    HoleList<HookEntry>& list = hooked_[h];
    {
        // The inner block ends the walk before Compact, which closes holes and gives entries new
        // slots; doing that during the loop would upset its indexes.
        const auto walking = list.Walking();
        size_t n = list.extent();
        // No software prefetch: behaviours and transforms each lie in creation order in the pool,
        // which the hardware's own prefetch follows better. Behaviours that are not due are passed
        // on their entry's flag, without reading them.
        for (size_t i = 0; i < n; ++i) {
            if (!list[i].due()) continue;
            Behaviour* b = list[i].behaviour();
            if constexpr (H == FrameHook::PhysicsStep) b->OnPhysicsStep();
            if constexpr (H == FrameHook::Frame) b->OnFrame();
            if constexpr (H == FrameHook::LateFrame) b->OnLateFrame();
            // The base version ran (no override), or the behaviour is done with this hook.
            if (!b->Hooked(H)) list.Take(b->hookSlots_[h]);
        }
    }
    list.Compact([](HookEntry& e) -> ListSlot& { return e.behaviour()->hookSlots_[h]; });
}

void ObjectRegistry::Dispatch(FrameHook hook) {
    switch (hook) {
        case FrameHook::PhysicsStep: return DispatchHook<FrameHook::PhysicsStep>();
        case FrameHook::Frame: return DispatchHook<FrameHook::Frame>();
        case FrameHook::LateFrame: return DispatchHook<FrameHook::LateFrame>();
    }
}

// ---- destroying ----

void ObjectRegistry::Doom(Component& c) {
    Changed();
    c.destroying_ = true;
    c.Refresh();
    if (Behaviour* b = AsBehaviour(c)) {
        sequences_.StopAll(*b);
        calls_.Cancel(*b, {});
    }
}

void ObjectRegistry::Destroy(Component& c) {
    // A second request is ignored, which keeps a component from being queued, and so freed, twice.
    // Those of a doomed object are already marked and never queued alone afterwards.
    if (c.destroying_) return;
    Doom(c);
    doomedComponents_.push_back(&c);
}

void ObjectRegistry::Destroy(SceneObject& o) {
    if (o.destroying_) return;
    Changed();
    // Marked before going down to the children, each of which is queued as an object of its own,
    // so Free never has to walk the hierarchy.
    o.destroying_ = true;
    doomedObjects_.push_back(&o);
    for (auto& c : o.components_)
        if (!c->destroying_) Doom(*c);
    for (Transform* t : o.children_) Destroy(t->owner_);
}

void ObjectRegistry::DestroyAllButSurvivors() {
    for (const auto& o : objects_)
        if (!o->destroying_ && !o->survivesSceneLoads()) Destroy(*o);
}

void ObjectRegistry::DontDestroyOnLoad(SceneObject& o) {
    if (o.parent()) {
        engine_.log.Warning("DontDestroyOnLoad only works for root objects.");
        return;
    }
    o.survives_ = true;
}

void ObjectRegistry::Unlist(Component& c) {
    // typeid gives the component's actual class, so this has to run before its destructor does.
    // The type's list stays in the map even when emptied, because typeLists_ holds pointers to it.
    auto type = byType_.find(typeid(c));
    type->second.Take(c.typeSlot_);
    type->second.Compact([](Component* x) -> ListSlot& { return x->typeSlot_; });
    Behaviour* b = AsBehaviour(c);
    if (!b) return;
    for (int h = 0; h < kFrameHookCount; ++h) {
        if (b->hookSlots_[h] == kNoSlot) continue;
        hooked_[h].Take(b->hookSlots_[h]);
        hooked_[h].Compact([h](HookEntry& x) -> ListSlot& { return x.behaviour()->hookSlots_[h]; });
    }
    if (b->unstartedSlot_ != kNoSlot) {
        // Has to be read before Take removes the entry, or dueToStart_ would go on counting a
        // behaviour that is gone.
        if (unstarted_[b->unstartedSlot_].due()) --dueToStart_;
        unstarted_.Take(b->unstartedSlot_);
        unstarted_.Compact([](HookEntry& x) -> ListSlot& { return x.behaviour()->unstartedSlot_; });
    }
}

void ObjectRegistry::Flush() {
    if (doomedObjects_.empty() && doomedComponents_.empty()) return;
    // Taken by swapping with lists kept for it, so that no frame that destroys allocates; what is
    // destroyed meanwhile waits for the next flush.
    std::vector<Component*>& components = flushComponents_;
    std::vector<SceneObject*>& objects = flushObjects_;
    components.swap(doomedComponents_);
    objects.swap(doomedObjects_);
    // A batch may still be open, and EndBatch would otherwise follow pointers to components freed
    // below.
    if (!pendingCreated_.empty()) std::erase_if(pendingCreated_, [](Component* c) { return c->destroying_; });

    // Components destroyed alone, on objects that stay.
    for (Component* c : components) {
        SceneObject& o = c->object();
        // Happens when a component was destroyed first and its object later in the same frame: it
        // is in both queues, and Free handles it once.
        if (o.destroying_) continue;  // goes with its object
        c->OnDestroyed();
        // Unlisting reads the component's slots, so it comes before the erase that frees it.
        Unlist(*c);
        std::erase_if(o.components_, [c](const std::unique_ptr<Component>& x) { return x.get() == c; });
    }
    Free(objects);
    components.clear();
    objects.clear();
    CheckIndexes();
}

void ObjectRegistry::Free(std::vector<SceneObject*>& objects) {
    if (objects.empty()) return;
    // Host cleanup in creation order, while every doomed object still exists.
    std::sort(objects.begin(), objects.end(),
              [](SceneObject* a, SceneObject* b) { return a->objectSlot_ < b->objectSlot_; });
    for (SceneObject* o : objects)
        for (auto& c : o->components_) c->OnDestroyed();

    std::vector<std::unique_ptr<SceneObject>>& freed = freed_;
    for (SceneObject* o : objects) {
        for (auto& c : o->components_) Unlist(*c);
        Unindex(byName_, o->name_, *o, &SceneObject::nameSlot_);
        Unindex(byTag_, o->tag_, *o, &SceneObject::tagSlot_);
        // A parent that is going too keeps its list of children, which disappears with it; only
        // one that stays has to forget this child.
        if (Transform* p = o->transform_->parent_; p && !p->owner_.destroying_)
            std::erase(p->owner_.children_, o->transform_.get());
        // Ownership moves to freed, so destructors wait until every doomed object is out of the
        // indexes and objects_ is compacted.
        freed.push_back(objects_.Take(o->objectSlot_));
    }
    objects_.Compact([](std::unique_ptr<SceneObject>& o) -> ListSlot& { return o->objectSlot_; });
    freed.clear();  // the objects go here, their components with them
}

void ObjectRegistry::Clear() {
    // All cleanup runs while every object still exists; the lists of bare pointers are emptied
    // next, and objects_, which owns what they point to, goes last.
    for (size_t i = objects_.extent(); i-- > 0;)
        if (const auto& o = objects_[i])
            for (auto& c : o->components_) c->OnDestroyed();
    doomedObjects_.clear();
    doomedComponents_.clear();
    pendingCreated_.clear();
    for (auto& list : hooked_) list.Clear();
    unstarted_.Clear();
    dueToStart_ = 0;
    byType_.clear();
    // These point into byType_, so they can't outlive its entries.
    typeLists_.clear();
    behaviourTypesByName_.clear();
    byName_.clear();
    byTag_.clear();
    objects_.Clear();
}

// ---- indexes ----

void ObjectRegistry::CheckIndexes() const {
#if CARPARK_CHECKS
    size_t named = 0, tagged = 0;
    for (const auto& [key, list] : byName_) {
        CARPARK_CHECK(!list.empty(), "an empty list left in the name index");
        for (size_t i = 0; i < list.extent(); ++i)
            if (SceneObject* o = list[i]) {
                // Checking entries finds wrong ones but not absent ones, so they are also counted:
                // with 10 live objects, one absent from the index gives 9 and fails the comparison
                // at the end.
                CARPARK_CHECK(o->name_ == key && o->nameSlot_ == i, "the name index disagrees with an object's name");
                ++named;
            }
    }
    for (const auto& [key, list] : byTag_) {
        CARPARK_CHECK(!list.empty(), "an empty list left in the tag index");
        for (size_t i = 0; i < list.extent(); ++i)
            if (SceneObject* o = list[i]) {
                CARPARK_CHECK(o->tag_ == key && o->tagSlot_ == i, "the tag index disagrees with an object's tag");
                ++tagged;
            }
    }
    size_t components = 0, attached = 0;
    for (const auto& [type, list] : byType_)
        for (size_t i = 0; i < list.extent(); ++i)
            if (Component* c = list[i]) {
                CARPARK_CHECK(std::type_index(typeid(*c)) == type && c->typeSlot_ == i,
                              "the type index disagrees with a component");
                ++components;
            }
    for (size_t i = 0; i < objects_.extent(); ++i)
        if (const auto& o = objects_[i]) {
            CARPARK_CHECK(o->objectSlot_ == i, "an object's slot disagrees with its place");
            attached += o->components_.size();
        }
    CARPARK_CHECK(named == objects_.live() && tagged == objects_.live(),
                  "the name or tag index holds a different number of objects than there are");
    CARPARK_CHECK(components == attached, "the type index holds a different number of components than are attached");
#endif
}

// The member pointer says which of the object's slots belongs to this index, so names and tags
// share the same code.
void ObjectRegistry::Index(ObjectIndex& index, const std::string& key, SceneObject& o, ListSlot SceneObject::*slot) {
    auto it = index.find(key);
    if (it == index.end()) it = index.emplace(key, HoleList<SceneObject*>{}).first;
    it->second.Add(&o, o.*slot);
}

void ObjectRegistry::Unindex(ObjectIndex& index, const std::string& key, SceneObject& o, ListSlot SceneObject::*slot) {
    // The key must be the one the object was indexed under, as the result is used without a check
    // for a miss.
    auto it = index.find(key);
    it->second.Take(o.*slot);
    if (it->second.empty())
        index.erase(it);  // a name that comes and goes leaves nothing behind
    else
        it->second.Compact([slot](SceneObject* x) -> ListSlot& { return x->*slot; });
}

void ObjectRegistry::NameChanged(SceneObject& o, const std::string& oldName) {
    Changed();
    // name_ already holds the new name here, so the old one has to be passed in to find the entry
    // to remove.
    Unindex(byName_, oldName, o, &SceneObject::nameSlot_);
    Index(byName_, o.name_, o, &SceneObject::nameSlot_);
}

void ObjectRegistry::TagChanged(SceneObject& o, const std::string& oldTag) {
    Changed();
    Unindex(byTag_, oldTag, o, &SceneObject::tagSlot_);
    Index(byTag_, o.tag_, o, &SceneObject::tagSlot_);
}

const std::vector<std::type_index>& ObjectRegistry::BehaviourTypesNamed(std::string_view className) const {
    static const std::vector<std::type_index> none;
    auto it = behaviourTypesByName_.find(className);
    return it == behaviourTypesByName_.end() ? none : it->second;
}

const ObjectRegistry::Components& ObjectRegistry::OfType(std::type_index type) const {
    // One shared empty list, so a reference can be returned on a miss too. It is not the list the
    // type gets once a component is attached, so it must not be kept in its place.
    static const Components empty;
    auto it = byType_.find(type);
    return it == byType_.end() ? empty : it->second;
}

}  // namespace carpark
