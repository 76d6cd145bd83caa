#pragma once
#include <cstdint>

namespace platform {

// The one random generator of the app: PCG32 (XSH RR) seeded from a 32-bit seed, with an unbiased
// half-open range draw. Identical on every compiler and platform, so a seed always gives the same deal.
class Random {
public:
    Random();
    void InitState(int32_t seed);
    // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    uint32_t NextUInt();

private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace platform
