#include "platform/Random.h"

namespace platform {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ULL;
}

Random::Random() { InitState(0); }

void Random::InitState(int32_t seed) {
    // Through uint32 first, so a negative seed maps to its 32-bit pattern rather than a sign-extended one.
    InitState(static_cast<uint64_t>(static_cast<uint32_t>(seed)), kStream);
}

void Random::InitState(uint64_t initState, uint64_t stream) {
    state_ = 0;
    inc_ = (stream << 1u) | 1u;
    NextUInt();
    state_ += initState;
    NextUInt();
}

uint32_t Random::NextUInt() {
    const uint64_t old = state_;
    state_ = old * kMultiplier + inc_;
    const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorShifted >> rot) | (xorShifted << ((0u - rot) & 31u));
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // At most 2^32 - 1 for any pair of int32, so the span always fits one 32-bit word.
    const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint32_t offset = Bounded<uint32_t>(span, [this] { return NextUInt(); });
    return static_cast<int32_t>(static_cast<int64_t>(minInclusive) + offset);
}

}  // namespace platform
