#pragma once
// Coroutine frames from free lists kept per size class and never handed back: a sequence started
// every few seconds takes the frame the last one left instead of going to the heap.
#include <cstddef>

namespace carpark::coroutine_frames {

void* Allocate(std::size_t size);
void Free(void* frame, std::size_t size) noexcept;

}  // namespace carpark::coroutine_frames
