#include "platform/core/behaviour.h"

#include <vector>

#include "platform/core/engine.h"

namespace carpark {

SequenceId Behaviour::StartSequence(Sequence sequence) { return engine().StartSequence(*this, std::move(sequence)); }
void Behaviour::StopSequence(SequenceId id) { engine().StopSequence(id); }
void Behaviour::StopAllSequences() { engine().StopSequences(*this); }

void Behaviour::Schedule(std::string key, std::function<void()> fn, float delay, float interval) {
    engine().ScheduleCall(*this, std::move(key), std::move(fn), delay, interval);
}
void Behaviour::Cancel(const std::string& key) { engine().CancelCalls(*this, key); }
bool Behaviour::Invoking(const std::string& key) const { return engine().HasCall(*this, key); }

void ForEachActiveBehaviour(SceneObject& object, const std::function<void(Behaviour&)>& fn) {
    std::vector<Behaviour*> targets;
    for (auto& c : object.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.push_back(b);
    for (Behaviour* b : targets)
        if (b->isActiveAndEnabled()) fn(*b);
}

}  // namespace carpark
