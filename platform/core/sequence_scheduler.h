#pragma once
// Runs the timed sequences of behaviours: started at once up to their first wait, resumed once a
// frame when their wait is over, and ended when they return or are stopped. Each owner's live
// sequences are kept with it, so stopping one owner's sequences does not look at the others.
// Ended slots are kept for the next start, so a sequence started again and again needs no heap.
#include <memory>
#include <vector>

#include "platform/core/sequence.h"

namespace carpark {

class Behaviour;
class Engine;

class SequenceScheduler {
public:
    explicit SequenceScheduler(Engine& engine) : engine_(engine) {}
    ~SequenceScheduler() { Clear(); }

    SequenceId Start(Behaviour& owner, Sequence s);
    void Stop(SequenceId id);
    void StopAll(Behaviour& owner);
    // Step 6: resumes every sequence whose wait is over, in the order they were started.
    void Resume();
    void Clear();

private:
    void Stop(SequenceSlot& s);
    void Finish(SequenceSlot& s);  // ends it and forgets it everywhere but slots_
    void Settle(SequenceSlot& s);  // after a resume: ends it if it returned or was stopped
    SequenceSlot* Live(SequenceId id) const;

    Engine& engine_;
    // Start order, which is the order of their ids; finished ones move to spare_ each frame.
    std::vector<std::unique_ptr<SequenceSlot>> slots_;
    std::vector<std::unique_ptr<SequenceSlot>> spare_;
    SequenceId lastId_ = 0;
};

}  // namespace carpark
