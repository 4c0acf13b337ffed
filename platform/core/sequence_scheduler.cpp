/*
 * Owns the slots of running sequences and drives them. Start runs a new sequence to its first
 * wait, Resume continues those whose wait is over, and both call Settle to end one that returned
 * or was told to stop. Finish destroys the coroutine and unlinks it from its owner but leaves the
 * slot in slots_ until the sweep at the end of Resume, so indices hold during the pass.
 */
#include "platform/core/sequence_scheduler.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace carpark {

SequenceId SequenceScheduler::Start(Behaviour& owner, Sequence s) {
    // 0 means nothing was started; real ids begin at 1.
    if (!s.handle()) return 0;
    if (owner.destroying() || owner.object().destroying() || !owner.object().activeInHierarchy()) {
        engine_.log.Error("Coroutine couldn't be started because the game object '" + owner.object().name() +
                          "' is inactive!");
        return 0;
    }
    std::unique_ptr<SequenceSlot> slot;
    if (spare_.empty()) {
        slot = std::make_unique<SequenceSlot>();
    } else {
        slot = std::move(spare_.back());
        spare_.pop_back();
        *slot = SequenceSlot{};
    }
    SequenceSlot& ref = *slot;
    ref.id = ++lastId_;
    ref.engine = &engine_;
    ref.owner = &owner;
    ref.root = std::move(s);
    ref.leaf = ref.root.handle();
    // Only the root is given its slot here; an awaited sequence copies it from the one awaiting
    // it.
    ref.leaf.promise().slot = &ref;
    slots_.push_back(std::move(slot));
    owner.sequences_.push_back(&ref);
    SequenceId id = ref.id;

    // While this is set, a Stop from inside the coroutine only leaves a request, because a frame
    // must not be destroyed while it executes.
    ref.running = true;
    ref.leaf.resume();
    Settle(ref);
    return id;
}

void SequenceScheduler::Settle(SequenceSlot& s) {
    s.running = false;
    if (s.finished || s.stopRequested) Finish(s);
}

void SequenceScheduler::Finish(SequenceSlot& s) {
    // Set before the frame is destroyed, so a Stop by id from a destructor of its locals finds
    // nothing to end.
    s.finished = true;
    s.root = Sequence();
    std::erase(s.owner->sequences_, &s);
}

SequenceSlot* SequenceScheduler::Live(SequenceId id) const {
    // The binary search needs slots_ sorted by id: new ids only grow and are appended, and the
    // sweep in Resume keeps the order.
    auto it = std::lower_bound(slots_.begin(), slots_.end(), id,
                               [](const std::unique_ptr<SequenceSlot>& s, SequenceId i) { return s->id < i; });
    return it != slots_.end() && (*it)->id == id && !(*it)->finished ? it->get() : nullptr;
}

void SequenceScheduler::Stop(SequenceSlot& s) {
    if (s.running)
        s.stopRequested = true;  // it runs on to its next wait, then ends
    else
        Finish(s);
}

void SequenceScheduler::Stop(SequenceId id) {
    if (SequenceSlot* s = Live(id)) Stop(*s);
}

void SequenceScheduler::StopAll(Behaviour& owner) {
    // In start order; Finish takes each from the owner's list, a running one stays in it until
    // its next wait.
    for (size_t i = 0; i < owner.sequences_.size();) {
        SequenceSlot& s = *owner.sequences_[i];
        if (s.running || s.stopRequested) {
            s.stopRequested = true;
            ++i;
        } else {
            Finish(s);
        }
    }
}

void SequenceScheduler::Resume() {
    const long long frame = engine_.time.frameCount;
    size_t n = slots_.size();  // sequences started meanwhile wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        // A resumed sequence may start another and make slots_ reallocate; the reference survives
        // because the slot itself is on the heap.
        SequenceSlot& s = *slots_[i];
        if (s.finished || s.running) continue;
        const SequenceWait& w = s.wait;
        // A wait begun in frame 10 is first looked at in frame 11, so even WaitSeconds(0) lasts a
        // frame.
        if (w.frame >= frame) continue;
        bool ready = false;
        switch (w.kind) {
            case SequenceWait::Kind::None:
            case SequenceWait::Kind::NextFrame: ready = true; break;
            case SequenceWait::Kind::ScaledSeconds: ready = engine_.time.time >= w.until - Time::kEpsilon; break;
            case SequenceWait::Kind::UnscaledSeconds:
                ready = engine_.time.unscaledTime >= w.until - Time::kEpsilon;
                break;
            // Finish leaves s.wait alone, so a condition that stops its own sequence is not
            // destroyed in the middle of its call.
            case SequenceWait::Kind::Condition: ready = w.condition(); break;
        }
        if (!ready || s.finished) continue;  // a condition may stop its own sequence
        s.running = true;
        s.leaf.resume();
        Settle(s);
    }
    // Stable compaction: of slots 1, 2, 3 with 2 finished, 3 moves to index 1 and kept ends at 2.
    // A slot moved onto itself keeps its pointer.
    size_t kept = 0;
    for (auto& s : slots_) {
        if (s->finished && !s->running)
            spare_.push_back(std::move(s));
        else
            slots_[kept++] = std::move(s);
    }
    slots_.resize(kept);
}

void SequenceScheduler::Clear() {
    // The owners outlive this (objects go after the scheduler's clear): they forget their slots.
    for (auto& s : slots_)
        if (!s->finished) s->owner->sequences_.clear();
    slots_.clear();
    spare_.clear();
}

}  // namespace carpark
