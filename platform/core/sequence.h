#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour and resumed by the engine once per frame.
//
//   Sequence FadePanel() {
//       co_await WaitSeconds(3);       // scaled time
//       co_await NextFrame();
//       co_await WaitUntil([&] { return done; });
//       co_await OtherSequence();      // runs the sub-sequence to its end
//   }
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/coroutine_frames.h"

namespace carpark {

class Engine;
class Behaviour;
struct SequenceSlot;

class Sequence {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        SequenceSlot* slot = nullptr;
        Handle parent;

        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        static void* operator new(std::size_t size) { return coroutine_frames::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { coroutine_frames::Free(frame, size); }
    };

    Sequence() = default;
    explicit Sequence(Handle h) : h_(h) {}
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Sequence() { Reset(); }

    // Awaiting a sequence from another runs it in place until it returns.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

    Handle handle() const { return h_; }
    Handle Release() { return std::exchange(h_, {}); }

private:
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// What the innermost running coroutine of a sequence waits for.
struct SequenceWait {
    enum class Kind { None, NextFrame, ScaledSeconds, UnscaledSeconds, Condition };
    Kind kind = Kind::None;
    long long frame = 0;  // frame in which the wait began: nothing resumes in that frame
    double until = 0;
    std::function<bool()> condition;
};

// One running sequence, from its start to its end.
struct SequenceSlot {
    uint64_t id = 0;
    Engine* engine = nullptr;
    Behaviour* owner = nullptr;
    Sequence root;
    Sequence::Handle leaf;  // the coroutine that is suspended, innermost first
    SequenceWait wait;
    bool finished = false;
    bool running = false;
    bool stopRequested = false;
};

using SequenceId = uint64_t;

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitSeconds {
    explicit WaitSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Seconds of the host's unscaled clock: runs on while the game is paused.
struct WaitUnscaledSeconds {
    explicit WaitUnscaledSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Checked at once, then once per frame until it holds.
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    std::function<bool()> condition;
    bool await_ready() const { return condition(); }
    void await_suspend(Sequence::Handle h) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace carpark
