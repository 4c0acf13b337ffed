#pragma once
// Memory for scene objects and components, by size class: objects of one size sit side by side in
// large blocks instead of among every other allocation, so a pass over many behaviours and their
// transforms streams through memory. Blocks are kept for the process's life and reused.
#include <cstddef>
#include <new>

namespace carpark {

void* PoolAllocate(std::size_t size);
void PoolFree(void* p, std::size_t size) noexcept;

// Gives a class (and every class derived from it) pooled storage; over-aligned ones keep the
// general allocator.
struct Pooled {
    static void* operator new(std::size_t size) { return PoolAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { PoolFree(p, size); }
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    // The unsized form: clang declares sized deallocation only with -fsized-deallocation.
    static void operator delete(void* p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }
};

}  // namespace carpark
