#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <vector>

#include "platform/Random.h"

using platform::Random;

namespace {

std::vector<uint32_t> Draws(Random& random, int count) {
    std::vector<uint32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(random.NextUInt());
    return out;
}

std::vector<int32_t> Ranges(Random& random, int32_t lo, int32_t hi, int count) {
    std::vector<int32_t> out;
    for (int i = 0; i < count; ++i) out.push_back(random.Range(lo, hi));
    return out;
}

}  // namespace

// The published output of the reference pcg32 for pcg32_srandom(42, 54).
TEST(RandomTest, MatchesReferenceGeneratorOutput) {
    Random random;
    random.InitState(42u, 54u);
    EXPECT_EQ(Draws(random, 6),
              (std::vector<uint32_t>{0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}));
}

// Deals depend on these sequences: a change here changes every seeded deal.
TEST(RandomTest, SeedsGivePinnedSequences) {
    Random seeded;
    seeded.InitState(1);
    EXPECT_EQ(Draws(seeded, 6),
              (std::vector<uint32_t>{3837723197u, 788362265u, 2737532335u, 8281412u, 834634586u, 186011123u}));

    seeded.InitState(1);
    EXPECT_EQ(Ranges(seeded, 0, 52, 10), (std::vector<int32_t>{46, 9, 33, 0, 10, 2, 50, 32, 7, 23}));

    Random negative;
    negative.InitState(-7);
    EXPECT_EQ(Ranges(negative, -10, -3, 6), (std::vector<int32_t>{-4, -5, -6, -6, -7, -6}));

    Random defaulted;
    EXPECT_EQ(Draws(defaulted, 4), (std::vector<uint32_t>{3469696627u, 1581262666u, 1615719374u, 3412491734u}));
}

TEST(RandomTest, SeedingRestartsAndMapsThe32BitPattern) {
    Random zero;
    zero.InitState(0);
    Random defaulted;
    EXPECT_EQ(Draws(zero, 8), Draws(defaulted, 8));

    Random random;
    random.InitState(77);
    const auto first = Draws(random, 8);
    random.Range(0, 10);
    random.InitState(77);
    EXPECT_EQ(Draws(random, 8), first);

    // A negative seed is its unsigned 32-bit pattern, not a sign-extended 64-bit one.
    Random negative;
    negative.InitState(-1);
    Random pattern;
    pattern.InitState(uint64_t{0xffffffffu}, Random::kStream);
    EXPECT_EQ(Draws(negative, 8), Draws(pattern, 8));

    Random other;
    other.InitState(78);
    random.InitState(77);
    EXPECT_NE(Draws(random, 8), Draws(other, 8));
}

namespace {

struct Rejected {};

// Runs the bounded draw on every possible first word: the words it accepts must spread evenly over
// [0, span), and it must reject exactly the 2^bits mod span surplus words.
template <typename UInt>
void ExpectExactlyUniform(uint32_t span) {
    constexpr uint64_t kWords = uint64_t{1} << (sizeof(UInt) * 8);
    std::vector<uint64_t> counts(span, 0);
    uint64_t rejected = 0;
    for (uint64_t word = 0; word < kWords; ++word) {
        int calls = 0;
        auto next = [&]() -> UInt {
            if (calls++ > 0) throw Rejected{};
            return static_cast<UInt>(word);
        };
        try {
            const UInt result = Random::Bounded<UInt>(static_cast<UInt>(span), next);
            ASSERT_LT(result, span);
            ++counts[result];
        } catch (const Rejected&) {
            ++rejected;
        }
    }
    EXPECT_EQ(rejected, kWords % span) << "span " << span;
    for (uint32_t value = 0; value < span; ++value) {
        ASSERT_EQ(counts[value], kWords / span) << "span " << span << " value " << value;
    }
}

}  // namespace

TEST(RandomTest, BoundedDrawIsExactlyUniformOnEveryEightBitSpan) {
    for (uint32_t span = 1; span <= 255; ++span) ExpectExactlyUniform<uint8_t>(span);
}

TEST(RandomTest, BoundedDrawIsExactlyUniformOnSixteenBitSpans) {
    for (uint32_t span : {2u, 3u, 7u, 52u, 1000u, 32769u, 40000u, 65535u}) ExpectExactlyUniform<uint16_t>(span);
}

// The 32-bit form on scripted words: the surplus word is rejected and the next one used.
TEST(RandomTest, BoundedDrawRejectsSurplusThirtyTwoBitWords) {
    struct Case {
        uint32_t span;
        std::vector<uint32_t> words;
        uint32_t expected;
        int calls;
    };
    const std::vector<Case> cases = {
        {3u, {0u, 0x80000000u}, 1u, 2},  // 2^32 mod 3 = 1: word 0 is the surplus one
        {3u, {0xffffffffu}, 2u, 1},
        {0xffffffffu, {0u, 0u, 5u}, 4u, 3},  // the widest span an int32 range can have
        {0xffffffffu, {0xffffffffu}, 0xfffffffeu, 1},
        {1u, {0u}, 0u, 1},
    };
    for (const Case& c : cases) {
        size_t at = 0;
        auto next = [&] { return at < c.words.size() ? c.words[at++] : 0x12345678u; };
        EXPECT_EQ(Random::Bounded<uint32_t>(c.span, next), c.expected) << "span " << c.span;
        EXPECT_EQ(static_cast<int>(at), c.calls) << "span " << c.span;
    }
}

TEST(RandomTest, RangeStaysInBoundsForAnyInt32Pair) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t lo;
        int32_t hi;
    };
    const std::vector<Case> cases = {
        {0, 1},    {3, 6},           {-10, -3},        {-3, 3},          {kMin, kMax},     {kMin, 0},
        {0, kMax}, {kMax - 1, kMax}, {kMin, kMin + 1}, {kMin, kMin + 3}, {kMax - 3, kMax},
    };
    Random random;
    random.InitState(2024);
    for (const Case& c : cases) {
        // Both halves of the range are reached: a draw pinned to one end would not be.
        bool sawLow = false;
        bool sawHigh = false;
        const int64_t span = static_cast<int64_t>(c.hi) - c.lo;
        for (int i = 0; i < 4000; ++i) {
            const int32_t value = random.Range(c.lo, c.hi);
            ASSERT_GE(value, c.lo);
            ASSERT_LT(value, c.hi);
            const int64_t offset = static_cast<int64_t>(value) - c.lo;
            sawLow = sawLow || offset < (span + 1) / 2;
            sawHigh = sawHigh || offset >= span / 2;
        }
        EXPECT_TRUE(sawLow && sawHigh) << c.lo << ".." << c.hi;
    }
}

TEST(RandomTest, EmptyOrInvertedRangeReturnsMinWithoutDrawing) {
    Random random;
    Random untouched;
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(7, 3), 7);
    EXPECT_EQ(random.Range(-1, -9), -1);
    EXPECT_EQ(random.Range(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()),
              std::numeric_limits<int32_t>::max());
    EXPECT_EQ(random.NextUInt(), untouched.NextUInt());
}

// A plain count on the generator itself: each face of a die within a few percent of a sixth.
TEST(RandomTest, SmallRangesCoverEveryValueEvenly) {
    Random random;
    random.InitState(99);
    for (const auto& range : {std::pair<int32_t, int32_t>{0, 6}, {-3, 3}, {3, 6}}) {
        std::map<int32_t, int> counts;
        const int draws = 60000;
        for (int i = 0; i < draws; ++i) ++counts[random.Range(range.first, range.second)];
        const int faces = range.second - range.first;
        ASSERT_EQ(static_cast<int>(counts.size()), faces);
        for (const auto& [value, count] : counts) {
            EXPECT_NEAR(count, draws / faces, draws / faces / 20) << "value " << value;
        }
    }
}
