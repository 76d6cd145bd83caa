#pragma once
#include <cstddef>
#include <cstdint>

namespace desktop {

// SDL's X11 window surface is fresh shared memory with none of its pages made yet: the first
// frame would make each one by a fault as it writes it (about 4 ms of a 1280 x 720 window's first
// frame, before the window can show). One MADV_POPULATE_WRITE call makes them all several times
// faster, without touching what they hold. False (nothing done) where the system has no such
// call: other systems, Linux before 5.14, the web.
bool PrefaultPixels(void* pixels, size_t bytes);

// The whole pages [begin, end) inside the `bytes` from `pixels` (begin == end: none): memory
// next to a surface is not its to touch.
void WholePages(const void* pixels, size_t bytes, size_t page, uintptr_t& begin, uintptr_t& end);

}  // namespace desktop
