#include "platform/core/coroutine_frames.h"

#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define CARPARK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CARPARK_ASAN 1
#endif
#endif
#ifdef CARPARK_ASAN
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(addr, size) ((void)(addr), (void)(size))
#endif

namespace carpark::coroutine_frames {

namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are kept; larger ones use the heap

struct FreeFrame {
    FreeFrame* next;
};

// Per thread, as the frames of one engine are made and ended on its own thread.
thread_local FreeFrame* freeLists[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return size ? (size - 1) / kGrain : 0; }
std::size_t BytesOf(std::size_t sizeClass) { return (sizeClass + 1) * kGrain; }

}  // namespace

void* Allocate(std::size_t size) {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) return ::operator new(size);
    if (FreeFrame* f = freeLists[c]) {
        ASAN_UNPOISON_MEMORY_REGION(f, BytesOf(c));
        freeLists[c] = f->next;
        return f;
    }
    return ::operator new(BytesOf(c));
}

void Free(void* frame, std::size_t size) noexcept {
    const std::size_t c = ClassOf(size);
    if (c >= kClasses) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = freeLists[c];
    freeLists[c] = f;
    // A frame used after its end still shows in the sanitized build, past the list's link.
    ASAN_POISON_MEMORY_REGION(reinterpret_cast<char*>(f) + sizeof(FreeFrame), BytesOf(c) - sizeof(FreeFrame));
}

}  // namespace carpark::coroutine_frames
