#include "platform/core/behaviour.h"

#include <vector>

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
    std::vector<Behaviour*> targets;
    for (auto& c : object.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.push_back(b);
    for (Behaviour* b : targets)
        if (b->isActiveAndEnabled()) fn(*b);
}

}  // namespace carpark
