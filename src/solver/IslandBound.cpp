#include "solver/IslandBound.h"

#include <algorithm>
#include <cstring>

namespace solver {

namespace {
constexpr uint16_t kAllRanks = 0x3ffe;  // ranks 1 to 13, as bits
constexpr uint16_t kJokerBit = 1u << kJokerRank;
constexpr int kUnset = -1000;

// The ranks next to any of `ranks` (bits 1 to 13): the king and the ace are neighbours.
constexpr uint16_t Neighbours(uint16_t ranks) {
    const unsigned r = ranks;
    return static_cast<uint16_t>(((r << 1) | (r >> 1) | ((r >> 12) & 2u) | ((r << 12) & (1u << 13))) & kAllRanks);
}
// Rank i % 13 + 1 at place i: the ranks in order, twice over, so that a walk may start anywhere.
constexpr std::array<uint8_t, 26> kRanksTwice = [] {
    std::array<uint8_t, 26> ranks{};
    for (size_t i = 0; i < ranks.size(); ++i) ranks[i] = static_cast<uint8_t>(i % 13 + 1);
    return ranks;
}();
// One bit for each byte of `cards` that is not zero (byte i at bit i).
uint16_t NonZeroBytes(const std::array<uint8_t, kJokerRank + 1>& cards) {
    uint64_t half[2] = {0, 0};
    std::memcpy(half, cards.data(), cards.size());
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fu;
    constexpr uint64_t kGather = 0x0002040810204081u;  // the top bit of each byte into the top byte
    uint32_t bits = 0;
    for (size_t h = 0; h < 2; ++h) {
        const uint64_t tops = (half[h] | ((half[h] & kLow7) + kLow7)) & ~kLow7;
        bits |= static_cast<uint32_t>((tops * kGather) >> 56) << (8 * h);
    }
    return static_cast<uint16_t>(bits);
}
// Bytewise greatest of two words whose bytes are each below 128.
constexpr uint64_t BytesMax(uint64_t a, uint64_t b) {
    constexpr uint64_t kHigh = 0x8080808080808080u;
    const uint64_t aNotLess = (((a | kHigh) - b) & kHigh) >> 7;  // 1 in each byte where a >= b
    const uint64_t pick = aNotLess * 0xffu;
    return (a & pick) | (b & ~pick);
}
}  // namespace

IslandBound::IslandBound(const std::array<std::vector<uint8_t>, kColumns>& columnRanks,
                         const std::vector<uint8_t>& stockRanks) {
    for (size_t c = 0; c < kColumns; ++c) {
        for (size_t i = 0; i < columnRanks[c].size() && i < kMaxPileSize; ++i) ranks_[i][c] = columnRanks[c][i];
        tallest_ = std::max(tallest_, std::min(columnRanks[c].size(), static_cast<size_t>(kMaxPileSize)));
    }
    // Each count below fits a byte: a stock holds at most kMaxPileSize cards.
    const size_t n = std::min(stockRanks.size(), static_cast<size_t>(kMaxPileSize));
    counts_.resize(n + 1);
    std::array<uint8_t, 16> left{};  // stock cards of each rank from the d-th on
    for (size_t d = n + 1; d-- > 0;) {
        if (d < n) ++left[stockRanks[d] & 15u];
        for (size_t half = 0; half < 2; ++half) {
            auto& table = counts_[d][half];
            table[0] = 0;
            for (size_t bits = 1; bits < 256; ++bits)
                table[bits] = static_cast<uint8_t>(table[bits & (bits - 1)] +
                                                   left[half * 8 + static_cast<size_t>(__builtin_ctz(bits))]);
        }
    }
}

bool IslandBound::WinMayExist(const std::array<uint8_t, kColumns>& heights, int drawn, uint16_t firstPlays,
                              const RankCounts& cards) const {
    if (drawn < 0 || static_cast<size_t>(drawn) >= counts_.size()) return true;
    const uint16_t present = static_cast<uint16_t>(NonZeroBytes(cards) & kAllRanks);
    // With no gap every rank is one island round the whole circle, and any coming serves it.
    if (present == 0 || present == kAllRanks) return true;

    // The islands, walked from the rank after a gap. Each one's comings: at least one, at least
    // the lack of its cards' predecessors (below), and at least the parts of any one column.
    std::array<uint16_t, kMaxIslands> islandRanks{};
    std::array<int, kMaxIslands> comings{};
    // Each rank's island as a bit in a byte of its own, so that a column's parts of every island
    // are summed in one word (below); a joker's is none.
    std::array<uint64_t, kJokerRank + 1> islandBit{};
    size_t islands = 0;
    // The lack: for a set X of the island's ranks, the cards of X less the cards of the ranks next
    // to X, which alone of the island's cards can precede them; the rest are preceded from outside.
    // The most over every X, walking the island rank by rank: mAB is the best sum with the rank
    // before in X (A) or not, and this one (B), the neighbours counted up to the rank before.
    int m00 = 0;
    int m01 = 0;
    int m10 = kUnset;
    int m11 = kUnset;
    int lastCount = 0;
    // Place `gap` of kRanksTwice is the rank after the gap (rank gap + 1, or the ace after a
    // king).
    const auto gap = static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(~present & kAllRanks)));
    for (size_t step = 0; step < 12; ++step) {
        const int r = kRanksTwice[gap + step];
        const int count = cards[static_cast<size_t>(r)];
        if (count == 0) {
            if (lastCount == 0) continue;
            const int lack = std::max(std::max(m00, m01), std::max(m10, m11) - lastCount);
            comings[islands++] = std::max(1, lack);
            lastCount = 0;
            continue;
        }
        if (lastCount == 0) {
            m00 = 0;
            m01 = count;
            m10 = kUnset;
            m11 = kUnset;
        } else {
            // The rank before is next to X when the one before it or this one is in X.
            const int n00 = std::max(m00, m10 - lastCount);
            const int n01 = std::max(m00, m10) - lastCount + count;
            const int n10 = std::max(m01, m11 - lastCount);
            const int n11 = std::max(m01, m11) - lastCount + count;
            m00 = n00;
            m01 = n01;
            m10 = n10;
            m11 = n11;
        }
        lastCount = count;
        islandRanks[islands] = static_cast<uint16_t>(islandRanks[islands] | (1u << r));
        islandBit[static_cast<size_t>(r)] = uint64_t{1} << (8 * islands);
    }
    if (lastCount != 0) {
        const int lack = std::max(std::max(m00, m01), std::max(m10, m11) - lastCount);
        comings[islands++] = std::max(1, lack);
    }
    // A column's cards of one island parted by other cards (a joker's too) are played in parts,
    // the cards between them in between: each part is a coming of its own. A card begins a part
    // when the card above it is not of its island. The columns are walked side by side to the
    // tallest one's height, the places above a column's top as cards of no island: the same steps
    // every time, which the processor predicts.
    std::array<uint64_t, kColumns> parts{};
    std::array<uint64_t, kColumns> above{};
    for (size_t i = 0; i < tallest_; ++i) {
        for (size_t c = 0; c < kColumns; ++c) {
            const uint64_t bit = i < heights[c] ? islandBit[ranks_[i][c]] : 0;
            parts[c] += bit & ~above[c];
            above[c] = bit;
        }
    }
    uint64_t mostParts = 0;
    for (uint64_t p : parts) mostParts = BytesMax(mostParts, p);
    for (size_t i = 0; i < islands; ++i)
        comings[i] = std::max(comings[i], static_cast<int>((mostParts >> (8 * i)) & 0xffu));

    // Every set of islands needs its comings from distinct cards: stock cards next to one of its
    // ranks (a joker next to all), the waste when it takes one of their tops now, column jokers.
    std::array<uint16_t, kMaxIslands> enters{};
    for (size_t i = 0; i < islands; ++i) enters[i] = static_cast<uint16_t>(Neighbours(islandRanks[i]) | kJokerBit);
    const int jokers = cards[kJokerRank];
    // Each set's ranks, the ranks that come to it and its comings, from the set less its first
    // island (only entry 0, the empty set, is read before it is written).
    std::array<uint16_t, 1u << kMaxIslands> setRanks;   // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::array<uint16_t, 1u << kMaxIslands> setEnters;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::array<int, 1u << kMaxIslands> setComings;      // NOLINT(cppcoreguidelines-pro-type-member-init)
    setRanks[0] = 0;
    setEnters[0] = 0;
    setComings[0] = 0;
    for (uint32_t set = 1; set < (1u << islands); ++set) {
        const uint32_t rest = set & (set - 1);
        const auto i = static_cast<size_t>(__builtin_ctz(set));
        setRanks[set] = static_cast<uint16_t>(setRanks[rest] | islandRanks[i]);
        setEnters[set] = static_cast<uint16_t>(setEnters[rest] | enters[i]);
        setComings[set] = setComings[rest] + comings[i];
        const int from = jokers + ((firstPlays & setRanks[set]) ? 1 : 0) + StockCards(drawn, setEnters[set]);
        if (setComings[set] > from) return false;
    }
    return true;
}

}  // namespace solver
