#include "platform/core/sequence_scheduler.h"

#include "platform/core/engine.h"

namespace carpark {

SequenceId SequenceScheduler::Start(Behaviour& owner, Sequence s) {
    if (!s.handle()) return 0;
    if (owner.destroying() || owner.object().destroying() || !owner.object().activeInHierarchy()) {
        engine_.log.Error("Coroutine couldn't be started because the game object '" + owner.object().name() +
                          "' is inactive!");
        return 0;
    }
    auto slot = std::make_unique<SequenceSlot>();
    SequenceSlot& ref = *slot;
    ref.id = ++lastId_;
    ref.engine = &engine_;
    ref.owner = &owner;
    ref.root = std::move(s);
    ref.leaf = ref.root.handle();
    ref.leaf.promise().slot = &ref;
    ++owner.liveSequences_;
    slots_.push_back(std::move(slot));
    byId_.emplace(ref.id, &ref);
    byOwner_[&owner].push_back(&ref);
    SequenceId id = ref.id;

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
    s.finished = true;
    s.root = Sequence();
    --s.owner->liveSequences_;
    byId_.erase(s.id);
    auto it = byOwner_.find(s.owner);
    std::erase(it->second, &s);
    if (it->second.empty()) byOwner_.erase(it);
}

void SequenceScheduler::Stop(SequenceSlot& s) {
    if (s.running)
        s.stopRequested = true;  // it runs on to its next wait, then ends
    else
        Finish(s);
}

void SequenceScheduler::Stop(SequenceId id) {
    if (auto it = byId_.find(id); it != byId_.end()) Stop(*it->second);
}

void SequenceScheduler::StopAll(Behaviour& owner) {
    if (owner.liveSequences_ == 0) return;
    auto it = byOwner_.find(&owner);
    if (it == byOwner_.end()) return;
    std::vector<SequenceSlot*> slots = it->second;  // Finish edits the owner's list
    for (SequenceSlot* s : slots)
        if (!s->stopRequested) Stop(*s);
}

void SequenceScheduler::Resume() {
    const long long frame = engine_.time.frameCount;
    size_t n = slots_.size();  // sequences started meanwhile wait for the next frame
    for (size_t i = 0; i < n; ++i) {
        SequenceSlot& s = *slots_[i];
        if (s.finished || s.running) continue;
        const SequenceWait& w = s.wait;
        if (w.frame >= frame) continue;
        bool ready = false;
        switch (w.kind) {
            case SequenceWait::Kind::None:
            case SequenceWait::Kind::NextFrame: ready = true; break;
            case SequenceWait::Kind::ScaledSeconds: ready = engine_.time.time >= w.until - Time::kEpsilon; break;
            case SequenceWait::Kind::UnscaledSeconds:
                ready = engine_.time.unscaledTime >= w.until - Time::kEpsilon;
                break;
            case SequenceWait::Kind::Condition: ready = w.condition(); break;
        }
        if (!ready || s.finished) continue;  // a condition may stop its own sequence
        s.running = true;
        s.leaf.resume();
        Settle(s);
    }
    std::erase_if(slots_, [](const std::unique_ptr<SequenceSlot>& s) { return s->finished && !s->running; });
}

void SequenceScheduler::Clear() {
    byId_.clear();
    byOwner_.clear();
    slots_.clear();
}

}  // namespace carpark
