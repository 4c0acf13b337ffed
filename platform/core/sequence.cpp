/*
 * Moves control between nested coroutines and records what the innermost one waits for. Awaiting a
 * Sequence makes it the slot's leaf, and its end makes the parent the leaf again, so the scheduler
 * only ever resumes one handle per slot.
 */
#include "platform/core/sequence.h"

#include "platform/core/engine.h"

namespace carpark {

std::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.parent) {
        p.slot->leaf = p.parent;
        // Returning the handle resumes the parent within the same resume call, without waiting for
        // a frame.
        return p.parent;
    }
    // The root only marks the slot here; SequenceScheduler::Finish destroys the frame later.
    p.slot->finished = true;
    return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::await_suspend(Handle awaiting) noexcept {
    auto& p = h_.promise();
    p.parent = awaiting;
    p.slot = awaiting.promise().slot;
    p.slot->leaf = h_;
    return h_;
}

namespace {
SequenceWait& WaitOf(Sequence::Handle h, SequenceWait::Kind kind) {
    SequenceSlot& slot = *h.promise().slot;
    // Clears the previous wait, including its condition and whatever that captured.
    slot.wait = {};
    slot.wait.kind = kind;
    slot.wait.frame = slot.engine->time.frameCount;
    return slot.wait;
}
}  // namespace

void NextFrame::await_suspend(Sequence::Handle h) const noexcept { WaitOf(h, SequenceWait::Kind::NextFrame); }

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& w = WaitOf(h, SequenceWait::Kind::ScaledSeconds);
    w.until = h.promise().slot->engine->time.time + seconds;
}

void WaitUnscaledSeconds::await_suspend(Sequence::Handle h) const noexcept {
    auto& w = WaitOf(h, SequenceWait::Kind::UnscaledSeconds);
    w.until = h.promise().slot->engine->time.unscaledTime + seconds;
}

void WaitUntil::await_suspend(Sequence::Handle h) noexcept {
    WaitOf(h, SequenceWait::Kind::Condition).condition = std::move(condition);
}

}  // namespace carpark
