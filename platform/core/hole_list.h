#pragma once
// A list in insertion order whose entries come out in constant time: a removed entry leaves a
// hole that iteration skips, and the list closes its holes once they are a sixteenth of its live
// entries (and at least a few), so removing costs the same however long the list is and a walk
// skips few holes.
#include <cstdint>
#include <utility>
#include <vector>

namespace carpark {

// Where an element keeps its place in one list; kNoSlot when it is not in it.
using ListSlot = uint32_t;
inline constexpr ListSlot kNoSlot = ~ListSlot{0};

// P is a pointer type (a raw pointer or a unique_ptr) that reads as false when empty.
template <class P>
class HoleList {
public:
    void Add(P item, ListSlot& slot) {
        slot = static_cast<ListSlot>(items_.size());
        items_.push_back(std::move(item));
    }
    // Takes the entry out, leaving a hole.
    P Take(ListSlot& slot) {
        P out = std::move(items_[slot]);
        items_[slot] = P{};
        slot = kNoSlot;
        ++holes_;
        return out;
    }
    // Closes the holes once there are enough of them; slotOf(entry) is the entry's slot field.
    // Never call it while the list is being walked by index.
    template <class SlotOf>
    void Compact(SlotOf&& slotOf) {
        if (holes_ == 0 || (holes_ < kMinHoles && holes_ < live()) || holes_ * 16 < live()) return;
        size_t out = 0;
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i]) {
                slotOf(items_[i]) = static_cast<ListSlot>(out);
                if (out != i) items_[out] = std::move(items_[i]);
                ++out;
            }
        items_.resize(out);
        holes_ = 0;
    }

    size_t live() const { return items_.size() - holes_; }
    bool empty() const { return live() == 0; }
    // Walking by index, holes included: entries added meanwhile come at the end.
    size_t extent() const { return items_.size(); }
    const P& operator[](size_t i) const { return items_[i]; }

    // Walking the live entries.
    class Iterator {
    public:
        Iterator(const P* at, const P* end) : at_(at), end_(end) { Skip(); }
        const P& operator*() const { return *at_; }
        Iterator& operator++() {
            ++at_;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& o) const { return at_ == o.at_; }

    private:
        void Skip() {
            while (at_ != end_ && !*at_) ++at_;
        }
        const P* at_;
        const P* end_;
    };
    Iterator begin() const { return {items_.data(), items_.data() + items_.size()}; }
    Iterator end() const { return {items_.data() + items_.size(), items_.data() + items_.size()}; }

    void Clear() {
        items_.clear();
        holes_ = 0;
    }

private:
    static constexpr size_t kMinHoles = 32;
    std::vector<P> items_;
    size_t holes_ = 0;
};

}  // namespace carpark
