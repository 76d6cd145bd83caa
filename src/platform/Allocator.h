#pragma once

namespace platform {

// Fixed thresholds for the C library's allocator, set once as a back end starts, before its scene
// is built. glibc otherwise raises its mmap threshold to the size of each large block freed (up to
// 32 MiB): after the first drawn picture or solver table is freed, every later one is carved out
// of the heap, and the heap only gives memory back from its top, so a long session's resident
// size keeps growing while the memory in use does not. With the thresholds fixed, blocks of
// 128 KiB and more are mapped on their own and go back to the system when freed, and more than
// 512 KiB free at the heap's top is given back. Does nothing where the allocator is not glibc's.
void SetAllocatorThresholds();

}  // namespace platform
