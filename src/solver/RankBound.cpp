#include "solver/RankBound.h"

#include <algorithm>
#include <cstring>

namespace solver {

namespace {
// The rank at place p of the round of ranks two at a time.
constexpr int StepRank(int p) { return (2 * p) % 13 + 1; }

// Sixteen signed bytes worked on at once. Every sum the bound takes stays within -127 .. 127 for
// piles of at most kMaxLaneCards cards. Where the target has no 16-byte vectors (wasm without its
// SIMD extension, as the browser build is), the compiler would spell each lane out one by one, and
// the search took twice as long as with the plain form: there the plain form serves.
using Bytes = int8_t __attribute__((vector_size(16)));
constexpr int kMaxLaneCards = 63;
#if defined(__SSE2__) || defined(__ARM_NEON) || defined(__wasm_simd128__)
constexpr bool kTargetHasLanes = true;
#else
constexpr bool kTargetHasLanes = false;
#endif

template <size_t N>
Bytes Load(const std::array<int8_t, N>& a, size_t at) {
    Bytes v;
    std::memcpy(&v, a.data() + at, sizeof v);
    return v;
}

Bytes Splat(int x) {
    const auto b = static_cast<int8_t>(x);
    return Bytes{b, b, b, b, b, b, b, b, b, b, b, b, b, b, b, b};
}

// `yes` in the lanes where `mask` is -1, `no` where it is 0.
Bytes Select(Bytes mask, Bytes yes, Bytes no) { return (yes & mask) | (no & ~mask); }

bool Any(Bytes mask) {
    uint64_t half[2];
    std::memcpy(half, &mask, sizeof half);
    return (half[0] | half[1]) != 0;
}

// One bit for each lane set in `mask` (lane p at bit p).
uint32_t LaneBits(Bytes mask) {
    uint64_t half[2];
    std::memcpy(half, &mask, sizeof half);
    // The top bit of each byte, gathered into the top byte by the multiply.
    constexpr uint64_t kTops = 0x8080808080808080u;
    constexpr uint64_t kGather = 0x0002040810204081u;
    const auto low = static_cast<uint32_t>(((half[0] & kTops) * kGather) >> 56);
    const auto high = static_cast<uint32_t>(((half[1] & kTops) * kGather) >> 56);
    return low | (high << 8);
}
}  // namespace

const std::array<uint8_t, 26> RankBound::kStepRanks = [] {
    std::array<uint8_t, 26> ranks{};
    for (size_t i = 0; i < ranks.size(); ++i) ranks[i] = static_cast<uint8_t>(StepRank(static_cast<int>(i % 13)));
    return ranks;
}();

const std::array<uint8_t, kJokerRank + 1> RankBound::kPlaceOf = [] {
    std::array<uint8_t, kJokerRank + 1> places{};
    for (int p = 0; p < 13; ++p) places[static_cast<size_t>(StepRank(p))] = static_cast<uint8_t>(p);
    return places;
}();

RankBound::RankBound(const std::vector<uint8_t>& stockRanks, int columnCards) : stockRanks_(stockRanks) {
    // The arc of place p and length k + 1: X = the ranks at places p .. p + k, its neighbours those
    // at p + 6 .. p + 7 + k; the stock counts say how soon the draws bring partners of X.
    const size_t n = stockRanks_.size();
    for (int p = 0; p < static_cast<int>(kPlaces); ++p) {
        for (int k = 0; k < static_cast<int>(kArcLinks); ++k) {
            RankArc& arc = arcs_[static_cast<size_t>(p) * kArcLinks + static_cast<size_t>(k)];
            uint16_t neighbours = 0;
            for (int i = 0; i <= k; ++i) arc.set = static_cast<uint16_t>(arc.set | (1u << StepRank(p + i)));
            for (int i = 6; i <= 7 + k; ++i) neighbours = static_cast<uint16_t>(neighbours | (1u << StepRank(p + i)));
            arc.partners = static_cast<uint16_t>(neighbours | (1u << kJokerRank));
            arc.reach = static_cast<uint16_t>(arc.set | neighbours);
            arc.prefix.assign(n + 1, 0);
            for (size_t i = 0; i < n; ++i)
                arc.prefix[i + 1] = static_cast<uint8_t>(arc.prefix[i] + ((arc.partners >> stockRanks_[i]) & 1u));
            arc.total = arc.prefix[n];
            arc.cardsFor.assign(static_cast<size_t>(arc.total) + 1, 0);
            for (size_t i = n; i > 0; --i) arc.cardsFor[arc.prefix[i]] = static_cast<uint8_t>(i);
            arc.cardsFor[0] = 0;
        }
    }
    lanes_ = kTargetHasLanes && columnCards <= kMaxLaneCards && n <= static_cast<size_t>(kMaxLaneCards);
    if (!lanes_) return;
    prefix_.assign((n + 1) * kArcLinks, Lane{});
    for (size_t q = 0; q < kPlaces; ++q)
        for (size_t k = 0; k < kArcLinks; ++k)
            for (size_t p = 0; p < kPlaces; ++p)
                if ((q + kPlaces - p) % kPlaces <= k) holding_[q * kArcLinks + k][p] = -1;
    for (size_t p = 0; p < kPlaces; ++p) {
        for (size_t k = 0; k < kArcLinks; ++k) {
            const RankArc& arc = arcs_[p * kArcLinks + k];
            for (size_t i = 0; i <= n; ++i) prefix_[i * kArcLinks + k][p] = static_cast<int8_t>(arc.prefix[i]);
            total_[k][p] = static_cast<int8_t>(arc.total);
        }
    }
}

int RankBound::Of(int drawn, uint16_t firstPlays, const RankCounts& cards, int* cardsLeft) const {
    if (!lanes_) return PlainOf(drawn, firstPlays, cards, cardsLeft);
    return LanesOf<true>(drawn, firstPlays, cards, cardsLeft);
}

bool RankBound::WinMayExist(int drawn, uint16_t firstPlays, const RankCounts& cards) const {
    if (!lanes_) return PlainOf(drawn, firstPlays, cards) <= 0;
    return LanesOf<false>(drawn, firstPlays, cards, nullptr) <= 0;
}

template <bool kScore>
int RankBound::LanesOf(int drawn, uint16_t firstPlays, const RankCounts& cards, int* cardsLeft) const {
    // The column cards along the round, twice over, summed (sum[i]: the cards at places below i);
    // lane p of a load at `at` is entry p + at. Lanes 13 to 15 read past the round and are masked
    // off.
    std::array<int8_t, 32> sum{};
    int run = 0;
    for (size_t i = 0; i < kPlaces; ++i) {
        run += cards[kStepRanks[i]];
        sum[i + 1] = static_cast<int8_t>(run);
    }
    for (size_t i = kPlaces + 1; i <= 2 * kPlaces; ++i) sum[i] = static_cast<int8_t>(sum[i - kPlaces] + run);
    // The arcs holding a rank the waste top takes now (usually one or two ranks), for each length.
    std::array<Bytes, kArcLinks> takes{};
    for (uint16_t rest = firstPlays; rest; rest = static_cast<uint16_t>(rest & (rest - 1))) {
        const size_t r = static_cast<size_t>(__builtin_ctz(rest));
        if (r > 13) continue;  // a joker top: no set X holds it
        for (size_t k = 0; k < kArcLinks; ++k) takes[k] |= Load(holding_[kPlaceOf[r] * kArcLinks + k], 0);
    }
    const Bytes at0 = Load(sum, 0);
    const Bytes base = Load(sum, 6) - at0;
    // The places whose rank has column cards: an arc starting at an empty rank is no more than the
    // arc starting one place on.
    constexpr Bytes kRound = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 0, 0};
    const Bytes some = ((Load(sum, 1) - at0) != 0) & kRound;
    const Bytes jokers = Splat(cards[kJokerRank]);
    Bytes most = Splat(0);  // each place's greatest lack, and the length that has it first
    Bytes mostAt = Splat(0);
    int draws = 0;
    int kept = 0;
    for (size_t k = 0; k < kArcLinks; ++k) {
        // The cards of X less their partners in the columns.
        const Bytes lack = (Load(sum, k + 1) - Load(sum, k + 8) + base) & some;
        const Bytes more = lack > most;
        most = Select(more, lack, most);
        mostAt = Select(more, Splat(static_cast<int>(k)), mostAt);
        // What the jokers and the waste top (one card of X it takes now: -1 in `takes`) leave.
        const Bytes deficit = lack - jokers + takes[k];
        const Bytes needs = deficit > 0;
        if (!Any(needs)) continue;
        const Bytes wanted = Load(prefix_[static_cast<size_t>(drawn) * kArcLinks + k], 0) + deficit;
        const Bytes beyond = (wanted > Load(total_[k], 0)) & needs;
        if (Any(beyond)) {
            // The stock cannot bring enough: that many cards of X stay, win or lose.
            if (!cardsLeft) return 1;
            for (uint32_t rest = LaneBits(beyond); rest; rest &= rest - 1) {
                const auto p = static_cast<size_t>(__builtin_ctz(rest));
                kept = std::max(kept, wanted[p] - total_[k][p]);
            }
        }
        if (!kScore) continue;
        for (uint32_t rest = LaneBits(needs & ~beyond); rest; rest &= rest - 1) {
            const auto p = static_cast<size_t>(__builtin_ctz(rest));
            const RankArc& arc = arcs_[p * kArcLinks + k];
            draws = std::max(draws, arc.cardsFor[static_cast<size_t>(wanted[p])] - drawn);
        }
    }
    std::array<int8_t, kJokerRank + 1> arcDeficit{};
    std::array<uint8_t, kJokerRank + 1> arcOf{};
    uint16_t starts = 0;
    for (uint32_t rest = LaneBits(most > 0); rest; rest &= rest - 1) {
        const auto p = static_cast<size_t>(__builtin_ctz(rest));
        const size_t r = kStepRanks[p];
        arcDeficit[r] = most[p];
        arcOf[r] = static_cast<uint8_t>(p * kArcLinks + static_cast<size_t>(mostAt[p]));
        starts = static_cast<uint16_t>(starts | (1u << r));
    }
    return Union(drawn, firstPlays, cards[kJokerRank], arcDeficit, arcOf, starts, draws, kept, cardsLeft);
}

template int RankBound::LanesOf<true>(int, uint16_t, const RankCounts&, int*) const;
template int RankBound::LanesOf<false>(int, uint16_t, const RankCounts&, int*) const;

int RankBound::PlainOf(int drawn, uint16_t firstPlays, const RankCounts& cards, int* cardsLeft) const {
    int draws = 0;
    int kept = 0;  // column cards no line can play
    // The column cards along the round, twice over, summed: any run of places is a difference.
    std::array<int, 27> sum;  // NOLINT(cppcoreguidelines-pro-type-member-init): filled below
    sum[0] = 0;
    for (size_t i = 0; i < 26; ++i) sum[i + 1] = sum[i] + cards[kStepRanks[i]];
    const int jokers = cards[kJokerRank];
    // The arc of each starting rank that lacks the most partners in the columns, for the union.
    std::array<int8_t, kJokerRank + 1> arcDeficit{};
    std::array<uint8_t, kJokerRank + 1> arcOf{};
    uint16_t starts = 0;  // the ranks with such an arc, as bits
    for (size_t p = 0; p < kPlaces; ++p) {
        const size_t r = kStepRanks[p];
        if (cards[r] == 0) continue;
        const int base = sum[p + 6] - sum[p];
        for (size_t k = 0; k < kArcLinks; ++k) {
            // The cards of X less their partners in the columns.
            const int lack = sum[p + k + 1] - sum[p + k + 8] + base;
            if (lack <= 0) continue;
            const size_t index = p * kArcLinks + k;
            const RankArc& arc = arcs_[index];
            if (lack > arcDeficit[r]) {
                arcDeficit[r] = static_cast<int8_t>(std::min(lack, 127));
                arcOf[r] = static_cast<uint8_t>(index);
                starts = static_cast<uint16_t>(starts | (1u << r));
            }
            // Every card of X needs its own predecessor: a column card of a neighbouring rank, a
            // joker, the waste top or a drawn card; what the columns and the waste lack, the
            // draws must bring.
            const int deficit = lack - jokers - ((arc.set & firstPlays) ? 1 : 0);
            if (deficit <= 0) continue;
            const int wanted = arc.prefix[static_cast<size_t>(drawn)] + deficit;
            if (wanted > arc.total) {
                // The stock cannot bring enough: that many cards of X stay, win or lose.
                if (!cardsLeft) return 1;
                kept = std::max(kept, wanted - arc.total);
                continue;
            }
            draws = std::max(draws, arc.cardsFor[static_cast<size_t>(wanted)] - drawn);
        }
    }
    return Union(drawn, firstPlays, jokers, arcDeficit, arcOf, starts, draws, kept, cardsLeft);
}

int RankBound::Union(int drawn, uint16_t firstPlays, int jokers, const std::array<int8_t, kJokerRank + 1>& arcDeficit,
                     const std::array<uint8_t, kJokerRank + 1>& arcOf, uint16_t starts, int draws, int kept,
                     int* cardsLeft) const {
    const int left = static_cast<int>(stockRanks_.size()) - drawn;
    auto answer = [&] {
        if (cardsLeft) *cardsLeft = kept;
        return kept > 0 ? 1 : -(left - draws);
    };
    // One set alone needs what it was found to need by itself.
    if (!(starts & (starts - 1))) return answer();
    // Arcs apart from each other add up their needs, while the jokers count only once.
    uint16_t reach = 0;
    uint16_t covered = 0;
    uint16_t partners = 1u << kJokerRank;
    int deficit = -jokers;
    // Greatest lack first, the lower rank first among equals; each taken unless it reaches what an
    // arc taken before it reaches. (What is left out once stays out: the reach only grows.)
    std::array<uint8_t, kPlaces> order{};
    size_t count = 0;
    for (uint16_t rest = starts; rest; rest = static_cast<uint16_t>(rest & (rest - 1))) {
        const auto r = static_cast<uint8_t>(__builtin_ctz(rest));
        size_t i = count++;
        for (; i > 0 && arcDeficit[order[i - 1]] < arcDeficit[r]; --i) order[i] = order[i - 1];
        order[i] = r;
    }
    size_t taken = 0;
    for (size_t i = 0; i < count; ++i) {
        const RankArc& arc = arcs_[arcOf[order[i]]];
        if (arc.reach & reach) continue;
        ++taken;
        reach = static_cast<uint16_t>(reach | arc.reach);
        covered = static_cast<uint16_t>(covered | arc.set);
        partners = static_cast<uint16_t>(partners | arc.partners);
        deficit += arcDeficit[order[i]];
    }
    deficit -= (covered & firstPlays) ? 1 : 0;
    if (taken > 1 && deficit > 0) {
        int found = 0;
        int i = drawn;
        while (i < drawn + left && found < deficit) found += (partners >> stockRanks_[static_cast<size_t>(i++)]) & 1u;
        if (found < deficit) {
            if (!cardsLeft) return 1;
            kept = std::max(kept, deficit - found);
        }
        draws = std::max(draws, i - drawn);
    }
    return answer();
}

}  // namespace solver
