#pragma once
#include <cstdint>
#include <type_traits>

namespace platform {

// The one random generator of the app: PCG32 (XSH RR) seeded from a 32-bit seed, with an unbiased
// half-open range draw. Identical on every compiler and platform, so a seed always gives the same deal.
class Random {
public:
    // The stream every seed uses; it makes the increment equal to the reference generator's default one.
    static constexpr uint64_t kStream = 0xda3e39cb94b95bdbULL >> 1;

    Random();
    void InitState(int32_t seed);
    // The reference seeding routine (pcg32_srandom): any start state on any stream.
    void InitState(uint64_t initState, uint64_t stream);
    // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    uint32_t NextUInt();

    // A uniform value in [0, span) from a source of uniform full-width words, by multiply and reject
    // (Lemire). Generic in the word width so that the 8-bit form can be checked over every input.
    template <typename UInt, typename Next>
    static UInt Bounded(UInt span, Next&& next);

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

template <typename UInt, typename Next>
UInt Random::Bounded(UInt span, Next&& next) {
    static_assert(std::is_unsigned_v<UInt> && sizeof(UInt) <= 4, "word type");
    using Wide =
        std::conditional_t<sizeof(UInt) == 1, uint16_t, std::conditional_t<sizeof(UInt) == 2, uint32_t, uint64_t>>;
    constexpr int kBits = sizeof(UInt) * 8;
    if (span == 0) return 0;
    Wide product = static_cast<Wide>(static_cast<Wide>(next()) * span);
    UInt low = static_cast<UInt>(product);
    if (low < span) {
        // 2^bits mod span: the count of low words that would over-represent some results.
        const UInt threshold = static_cast<UInt>(static_cast<UInt>(0u - span) % span);
        while (low < threshold) {
            product = static_cast<Wide>(static_cast<Wide>(next()) * span);
            low = static_cast<UInt>(product);
        }
    }
    return static_cast<UInt>(product >> kBits);
}

}  // namespace platform
