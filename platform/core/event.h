#pragma once
// A list of listeners, as interface widgets and players raise them.
#include <functional>
#include <utility>
#include <vector>

namespace carpark {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int AddListener(Listener fn) {
        listeners_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    size_t ListenerCount() const { return listeners_.size(); }

    // A listener may add or remove listeners; those changes apply from the next raise.
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& e : copy) e.fn(args...);
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace carpark
