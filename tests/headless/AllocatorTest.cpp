// The allocator settings every back end starts with: a large block freed must not move the next
// large one into the heap, where its memory would stay resident after it is freed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "backends/headless/HeadlessApp.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnAllocator = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kOwnAllocator = true;
#else
constexpr bool kOwnAllocator = false;
#endif
#else
constexpr bool kOwnAllocator = false;
#endif

TEST(Allocator, LargeBlocksStayMappedOnTheirOwnOnceAHeadlessAppIsMade) {
#if !defined(__GLIBC__)
    GTEST_SKIP() << "glibc's allocator only";
#else
    if (kOwnAllocator) GTEST_SKIP() << "the sanitizer brings its own allocator";
    headless::HeadlessApp app;
    // glibc by itself raises its mmap threshold to the size of a mapped block when it is freed.
    auto big = std::make_unique<std::vector<char>>(size_t{8} << 20, 'x');
    big.reset();
    const size_t mappedBefore = mallinfo2().hblks;
    auto next = std::make_unique<std::vector<char>>(size_t{256} << 10, 'x');
    EXPECT_EQ(mallinfo2().hblks, mappedBefore + 1);
    next.reset();
    EXPECT_EQ(mallinfo2().hblks, mappedBefore);
#endif
}

}  // namespace
