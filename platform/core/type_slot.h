#pragma once
// Small dense numbers for types, handed out on first use, one series per Family: a table indexed
// by them finds a type's entry without hashing its name, as a std::type_index key would each time.
#include <atomic>
#include <cstddef>

namespace carpark {

template <class Family>
class TypeSlot {
public:
    template <class T>
    static size_t Of() {
        static const size_t slot = next_.fetch_add(1, std::memory_order_relaxed);
        return slot;
    }

private:
    inline static std::atomic<size_t> next_{0};
};

}  // namespace carpark
