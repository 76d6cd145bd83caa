/*
 * Checks how a pixel buffer is narrowed to whole pages and that prefaulting those pages keeps
 * their contents. WholePages is tested as plain arithmetic on made-up addresses, PrefaultPixels on
 * a real memory mapping.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "backends/desktop/SurfacePrefault.h"

namespace {

// The start rounds up and the end rounds down. From 0x10010, 100 bytes end at 0x10074, which
// rounds down to 0x10000, below the rounded start 0x11000; the range must then come out empty at
// 0x11000, not reversed.
TEST(SurfacePrefault, OnlyWholePagesInsideTheSurfaceAreTouched) {
    constexpr size_t kPage = 4096;
    struct Case {
        const char* what;
        uintptr_t at;
        size_t bytes;
        uintptr_t begin, end;
    } cases[] = {
        {"page-aligned, whole pages", 0x10000, 3 * kPage, 0x10000, 0x10000 + 3 * kPage},
        {"starts inside a page", 0x10010, 3 * kPage, 0x11000, 0x10000 + 3 * kPage},
        {"ends inside a page", 0x10000, 3 * kPage + 100, 0x10000, 0x10000 + 3 * kPage},
        {"inside one page", 0x10010, 100, 0x11000, 0x11000},
        {"nothing", 0x10000, 0, 0x10000, 0x10000},
    };
    for (const Case& c : cases) {
        uintptr_t begin = 0, end = 0;
        desktop::WholePages(reinterpret_cast<const void*>(c.at), c.bytes, kPage, begin, end);
        EXPECT_EQ(begin, c.begin) << c.what;
        EXPECT_EQ(end, c.end) << c.what;
    }
}

TEST(SurfacePrefault, MakesThePagesAndKeepsWhatTheyHold) {
    // The real page size, since this test touches memory and the system's pages need not be 4096
    // bytes.
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    const size_t bytes = 16 * page;
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(p, MAP_FAILED);
    auto* b = static_cast<unsigned char*>(p);
    // Half the pages already written, half never touched; the call starts off a page boundary.
    for (size_t i = 0; i < bytes / 2; ++i) b[i] = static_cast<unsigned char>(i * 7 + 1);
    // A kernel without the call (before 5.14) says so and leaves the pages as they were.
    desktop::PrefaultPixels(b + 10, bytes - 20);
    for (size_t i = 0; i < bytes / 2; ++i) ASSERT_EQ(b[i], static_cast<unsigned char>(i * 7 + 1)) << i;
    // Untouched anonymous memory reads as zero, so prefaulting must not leave anything else there.
    for (size_t i = bytes / 2; i < bytes; ++i) ASSERT_EQ(b[i], 0) << i;
    EXPECT_FALSE(desktop::PrefaultPixels(nullptr, bytes));
    // Half a page starting 10 bytes in holds no whole page, so there is nothing to prefault and
    // the answer is false.
    EXPECT_FALSE(desktop::PrefaultPixels(b + 10, page / 2));
    munmap(p, bytes);
}

}  // namespace
