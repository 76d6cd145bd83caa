#include "backends/desktop/SurfacePrefault.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#if defined(MADV_POPULATE_WRITE)
#define QUILLORY_PREFAULTS 1
#endif
#endif

namespace desktop {

void WholePages(const void* pixels, size_t bytes, size_t page, uintptr_t& begin, uintptr_t& end) {
    const auto at = reinterpret_cast<uintptr_t>(pixels);
    begin = (at + page - 1) & ~(page - 1);
    end = (at + bytes) & ~(page - 1);
    if (end < begin) end = begin;
}

bool PrefaultPixels(void* pixels, size_t bytes) {
#if defined(QUILLORY_PREFAULTS)
    const long page = sysconf(_SC_PAGESIZE);
    if (!pixels || page <= 0) return false;
    uintptr_t begin = 0, end = 0;
    WholePages(pixels, bytes, static_cast<size_t>(page), begin, end);
    if (end == begin) return false;
    // The range as a pointer into the surface itself. On failure the pages are made by faults
    // as before.
    char* first = static_cast<char*>(pixels) + (begin - reinterpret_cast<uintptr_t>(pixels));
    return madvise(first, end - begin, MADV_POPULATE_WRITE) == 0;
#else
    (void)pixels;
    (void)bytes;
    return false;
#endif
}

}  // namespace desktop
