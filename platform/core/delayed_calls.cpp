/*
 * Keeps waiting calls in one list and runs the due ones once a frame. Cancelling only marks an
 * entry and lowers its owner's live count; Run erases marked entries after its walk, so indexes
 * hold while calls run. The count lets cancel and lookup return early for an owner with nothing
 * waiting.
 */
#include "platform/core/delayed_calls.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace carpark {

void DelayedCalls::Schedule(Behaviour& owner, std::string key, std::function<void()> fn, float delay, float interval) {
    const Time& t = engine_.time;
    calls_.push_back({&owner, std::move(key), std::move(fn), t.time + std::max(0.0f, delay), interval, t.frameCount});
    ++owner.liveInvokes_;
}

void DelayedCalls::Drop(Call& c) {
    c.cancelled = true;
    --c.owner->liveInvokes_;
}

void DelayedCalls::Cancel(Behaviour& owner, const std::string& key) {
    if (owner.liveInvokes_ == 0) return;
    for (auto& c : calls_)
        if (!c.cancelled && c.owner == &owner && (key.empty() || c.key == key)) Drop(c);
}

bool DelayedCalls::Has(const Behaviour& owner, const std::string& key) const {
    if (owner.liveInvokes_ == 0) return false;
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
        return !c.cancelled && c.owner == &owner && (key.empty() || c.key == key);
    });
}

void DelayedCalls::Run() {
    const Time& t = engine_.time;
    size_t n = calls_.size();
    for (size_t i = 0; i < n; ++i) {
        if (calls_[i].cancelled || calls_[i].frame >= t.frameCount || t.time < calls_[i].due - Time::kEpsilon) continue;
        auto fn = calls_[i].fn;  // the call may schedule more and move the vector
        // Settled before the call, so a one-off no longer counts as waiting while it runs. A
        // repeat counts on from its due time: due at 1.0 every 0.5 and run at 1.1, it is next due
        // at 1.5.
        if (calls_[i].interval > 0)
            calls_[i].due += calls_[i].interval;
        else
            Drop(calls_[i]);
        fn();
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace carpark
