#include "platform/core/behaviour.h"

#include "platform/core/engine.h"

namespace carpark {

SequenceId Behaviour::StartSequence(Sequence sequence) {
    return EngineAccess::Sequences(engine()).Start(*this, std::move(sequence));
}
void Behaviour::StopSequence(SequenceId id) { EngineAccess::Sequences(engine()).Stop(id); }
void Behaviour::StopAllSequences() { EngineAccess::Sequences(engine()).StopAll(*this); }

void Behaviour::Schedule(std::string key, std::function<void()> fn, float delay, float interval) {
    EngineAccess::Calls(engine()).Schedule(*this, std::move(key), std::move(fn), delay, interval);
}
void Behaviour::Cancel(const std::string& key) { EngineAccess::Calls(engine()).Cancel(*this, key); }
bool Behaviour::Invoking(const std::string& key) const { return EngineAccess::Calls(engine()).Has(*this, key); }

void ForEachActiveBehaviour(SceneObject& object, const std::function<void(Behaviour&)>& fn) {
    // By index up to the count at the start: components added meanwhile come after it, and none
    // leaves the list before the frame's end.
    const auto& components = object.components();
    const size_t n = components.size();
    for (size_t i = 0; i < n; ++i)
        if (Behaviour* b = AsBehaviour(*components[i]); b && b->isActiveAndEnabled()) fn(*b);
}

}  // namespace carpark
