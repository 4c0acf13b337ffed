#include "platform/core/pool.h"

#include <sys/mman.h>

#include <array>
#include <mutex>
#include <new>
#include <vector>

namespace carpark {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;  // the address sanitizer watches each object's own allocation
#else
constexpr bool kPooled = true;
#endif
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;  // bigger ones come from the general allocator
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kBlockBytes = 256 * 1024;
// Blocks are carved from 2 MB regions the kernel may back with huge pages: a pass over 100,000
// objects then touches a dozen pages instead of thousands, and the address translations stay
// cached. Regions are aligned to their size, so every block starts on a cache line and an object
// whose size is a multiple of one starts on one too.
constexpr std::size_t kRegionBytes = 2 * 1024 * 1024;

struct FreeSlot {
    FreeSlot* next;
};

// Blocks are shared by every thread and never given back; each thread keeps its own free lists.
struct Blocks {
    std::mutex mutex;
    std::vector<std::byte*> regions;
    std::byte* next = nullptr;  // the unused rest of the newest region
    std::byte* Take() {
        std::lock_guard lock(mutex);
        if (next == nullptr || next == regions.back() + kRegionBytes) {
            auto* region = static_cast<std::byte*>(::operator new (kRegionBytes, std::align_val_t{kRegionBytes}));
            madvise(region, kRegionBytes, MADV_HUGEPAGE);
            regions.push_back(region);
            next = region;
        }
        std::byte* block = next;
        next += kBlockBytes;
        return block;
    }
};
Blocks& SharedBlocks() {
    static Blocks* blocks = new Blocks;  // outlives every thread's objects
    return *blocks;
}

struct SizeClass {
    FreeSlot* free = nullptr;
    std::byte* next = nullptr;  // the unused rest of the newest block
    std::byte* end = nullptr;
};
thread_local std::array<SizeClass, kClasses> tClasses;

std::size_t Rounded(std::size_t size) { return (size + kGrain - 1) / kGrain * kGrain; }
std::size_t ClassOf(std::size_t size) { return Rounded(size) / kGrain - 1; }

}  // namespace

void* PoolAllocate(std::size_t size) {
    if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
    std::size_t c = ClassOf(size), bytes = Rounded(size);
    SizeClass& sc = tClasses[c];
    if (FreeSlot* slot = sc.free) {
        sc.free = slot->next;
        return slot;
    }
    if (sc.next == nullptr || sc.next + bytes > sc.end) {
        sc.next = SharedBlocks().Take();
        sc.end = sc.next + kBlockBytes;
    }
    void* p = sc.next;
    sc.next += bytes;
    return p;
}

void PoolFree(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!kPooled || size == 0 || size > kLargest) {
        ::operator delete(p);
        return;
    }
    SizeClass& sc = tClasses[ClassOf(size)];
    auto* slot = static_cast<FreeSlot*>(p);
    slot->next = sc.free;
    sc.free = slot;
}

}  // namespace carpark
