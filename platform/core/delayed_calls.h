#pragma once
// Delayed and repeating calls of behaviours' operations, due in scaled time.
#include <functional>
#include <string>
#include <vector>

namespace carpark {

class Behaviour;
class Engine;

class DelayedCalls {
public:
    explicit DelayedCalls(Engine& engine) : engine_(engine) {}

    void Schedule(Behaviour& owner, std::string key, std::function<void()> fn, float delay, float interval);
    void Cancel(Behaviour& owner, const std::string& key);  // empty key: every call of the owner
    bool Has(const Behaviour& owner, const std::string& key) const;
    // Step 6: runs the calls that are due, never in the frame they were scheduled in.
    void Run();
    void Clear() { calls_.clear(); }

private:
    struct Call {
        Behaviour* owner;
        std::string key;
        std::function<void()> fn;
        double due;
        float interval;  // < 0: once
        long long frame;
        bool cancelled = false;
    };
    void Drop(Call& c);

    Engine& engine_;
    std::vector<Call> calls_;
};

}  // namespace carpark
