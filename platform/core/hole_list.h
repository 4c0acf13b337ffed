#pragma once
// A list in insertion order whose entries come out in constant time: a removed entry leaves a
// hole that iteration skips, and the list closes its holes once they are a sixteenth of its live
// entries (and at least a few), so removing costs the same however long the list is and a walk
// skips few holes.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/checks.h"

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
        CARPARK_CHECK(slot < items_.size() && items_[slot], "a HoleList slot taken twice, or never given");
        P out = std::move(items_[slot]);
        items_[slot] = P{};
        slot = kNoSlot;
        ++holes_;
        return out;
    }
    // Closes the holes once there are enough of them; slotOf(entry) is the entry's slot field.
    // Never call it while the list is being walked (see Walking()).
    template <class SlotOf>
    void Compact(SlotOf&& slotOf) {
        CARPARK_CHECK(walkers_ == 0, "a HoleList compacted while it is walked");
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
    // An entry to change in place; emptying it is Take's.
    P& operator[](size_t i) { return items_[i]; }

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

    // The live entries, with the list marked as walked until the walk ends, so that debug builds
    // catch a Compact meanwhile: `for (auto& e : list.Walking())`, or hold it over an index walk.
    class Walk {
    public:
        explicit Walk(const HoleList& list) : list_(list) { list_.walkers_ += kCounting; }
        ~Walk() { list_.walkers_ -= kCounting; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        Iterator begin() const { return list_.begin(); }
        Iterator end() const { return list_.end(); }

    private:
        const HoleList& list_;
    };
    Walk Walking() const { return Walk(*this); }

    void Clear() {
        CARPARK_CHECK(walkers_ == 0, "a HoleList cleared while it is walked");
        items_.clear();
        holes_ = 0;
    }

private:
    static constexpr size_t kMinHoles = 32;
    static constexpr uint32_t kCounting = CARPARK_CHECKS ? 1 : 0;
    std::vector<P> items_;
    size_t holes_ = 0;
    mutable uint32_t walkers_ = 0;  // walks under way; counted in debug builds only
};

}  // namespace carpark
