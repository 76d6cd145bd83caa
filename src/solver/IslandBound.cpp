#include "solver/IslandBound.h"

#include <algorithm>
#include <cstring>

namespace solver {

namespace {
constexpr uint16_t kAllRanks = 0x3ffe;  // ranks 1 to 13, as bits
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
// The bits set in `x`, without the library call the baseline x86-64 target makes of a popcount.
int Ones(uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555u;
    x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fu;
    return static_cast<int>((x * 0x0101010101010101u) >> 56);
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
    // One bit for each stock card and one for the waste: a stock holds at most kMaxPileSize (63).
    draws_ = std::min(stockRanks.size(), static_cast<size_t>(kMaxPileSize));
    std::array<uint64_t, kJokerRank + 1> fromEnd{};  // each rank's stock cards
    for (size_t j = 0; j < draws_; ++j)
        fromEnd[std::min<size_t>(stockRanks[j], kJokerRank)] |= uint64_t{1} << (draws_ - 1 - j);
    for (size_t r = 1; r <= 13; ++r) {
        const uint16_t near = Neighbours(static_cast<uint16_t>(1u << r));
        uint64_t bits = fromEnd[kJokerRank];
        for (size_t q = 1; q <= 13; ++q)
            if ((near >> q) & 1u) bits |= fromEnd[q];
        nearFromEnd_[r] = bits;
    }
}

bool IslandBound::WinMayExist(const std::array<uint8_t, kColumns>& heights, int drawn, uint16_t firstPlays,
                              const RankCounts& cards) const {
    if (drawn < 0 || static_cast<size_t>(drawn) > draws_) return true;
    const uint16_t present = static_cast<uint16_t>(NonZeroBytes(cards) & kAllRanks);
    // The ranks whose rank below has no column card: each begins an island. With one island (or
    // none, or every rank round the whole circle), nearly every position has a coming for each
    // part: over 12 cards turned of 100 deals, 0.13 % of them were ruled out, for 60 % of the
    // work. Those are left to the search.
    const uint16_t below = static_cast<uint16_t>(((present << 1) | ((present >> 12) & 2u)) & kAllRanks);
    const uint16_t starts = static_cast<uint16_t>(present & ~below);
    if ((starts & (starts - 1)) == 0) return true;
    const size_t stock = draws_ - static_cast<size_t>(drawn);
    const uint64_t wasteBit = uint64_t{1} << stock;
    const uint64_t stockBits = wasteBit - 1;  // the cards left to draw, not those drawn

    // The islands, walked from the rank after a gap. Each one's comings: at least one, at least
    // the lack of its cards' predecessors (below), and at least the parts of any one column. And
    // the cards that can bring them (bringers), but the column jokers: stock cards next to one of
    // its ranks (a joker next to all) and the waste when it takes one of its tops now, as bits in
    // the order they come, counted from the last stock card (bit 0) back to the waste (bit
    // `stock`). The place after the last island stands for the cards of none (a joker's).
    std::array<uint16_t, kMaxIslands + 1> islandRanks{};
    std::array<int, kMaxIslands> comings{};
    std::array<uint64_t, kMaxIslands + 2> bringers{};
    std::array<uint8_t, kJokerRank + 1> islandOf{};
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
    auto close = [&] {
        comings[islands] = std::max(1, std::max(std::max(m00, m01), std::max(m10, m11) - lastCount));
        bringers[islands] = (bringers[islands] & stockBits) | ((firstPlays & islandRanks[islands]) ? wasteBit : 0);
        ++islands;
        lastCount = 0;
    };
    // Place `gap` of kRanksTwice is the rank after the gap (rank gap + 1, or the ace after a
    // king).
    const auto gap = static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(~present & kAllRanks)));
    for (size_t step = 0; step < 12; ++step) {
        const int r = kRanksTwice[gap + step];
        const int count = cards[static_cast<size_t>(r)];
        if (count == 0) {
            if (lastCount != 0) close();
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
        islandOf[static_cast<size_t>(r)] = static_cast<uint8_t>(islands);
        bringers[islands] |= nearFromEnd_[static_cast<size_t>(r)];
    }
    if (lastCount != 0) close();
    islandOf[kJokerRank] = static_cast<uint8_t>(islands);
    const int jokers = cards[kJokerRank];

    // A column's cards of one island parted by other cards (a joker's too) are played in parts,
    // the cards between them in between: each part is a coming of its own. A card begins a part
    // when the card above it is not of its island; each card's island is a bit in a byte of its
    // own (none for a joker), so that a column's parts of every island add up in one word. And a
    // column's parts come in order, each after the one above it, from one run of plays to a later
    // one (or the same, through a column joker): their bringers too. How many of a column's parts
    // can have one is the longest common subsequence of its parts and the bringers in the order of
    // the draws, worked out in a word of bits (Hyyro's bit-parallel form: a step a part, from the
    // bottom part and the last draw); the rest need column jokers. The columns are walked side by
    // side to the tallest one's height, the places above a column's top as cards of no island: the
    // same steps every time, which the processor predicts.
    std::array<uint64_t, kColumns> parts{};
    std::array<uint64_t, kColumns> above{};
    std::array<uint64_t, kColumns> rows{};
    rows.fill(~uint64_t{0});
    const auto none = static_cast<uint8_t>(islands);
    for (size_t i = 0; i < tallest_; ++i) {
        for (size_t c = 0; c < kColumns; ++c) {
            const uint8_t island = i < heights[c] ? islandOf[ranks_[i][c]] : none;
            const uint64_t bit = island != none ? uint64_t{1} << (8 * island) : 0;
            const uint64_t begins = bit & ~above[c];
            parts[c] += begins;
            above[c] = bit;
            const uint64_t u = rows[c] & (begins != 0 ? bringers[island] : 0);
            rows[c] = (rows[c] + u) | (rows[c] - u);
        }
    }
    uint64_t mostParts = 0;
    for (size_t c = 0; c < kColumns; ++c) {
        mostParts = BytesMax(mostParts, parts[c]);
        // With one part more than the jokers or fewer, the sets of islands below see all of it.
        const auto count = static_cast<int>((parts[c] * 0x0101010101010101u) >> 56);
        if (count > jokers + 1 && count - Ones(~rows[c] & (stockBits | wasteBit)) > jokers) return false;
    }
    for (size_t i = 0; i < islands; ++i)
        comings[i] = std::max(comings[i], static_cast<int>((mostParts >> (8 * i)) & 0xffu));

    // Every set of islands needs its comings from distinct bringers, column jokers included.
    // Each set's bringers and comings, from the set less its first island (only entry 0, the empty
    // set, is read before it is written).
    std::array<uint64_t, 1u << kMaxIslands> setBringers;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::array<int, 1u << kMaxIslands> setComings;        // NOLINT(cppcoreguidelines-pro-type-member-init)
    setBringers[0] = 0;
    setComings[0] = 0;
    for (uint32_t set = 1; set < (1u << islands); ++set) {
        const uint32_t rest = set & (set - 1);
        const auto i = static_cast<size_t>(__builtin_ctz(set));
        setBringers[set] = setBringers[rest] | bringers[i];
        setComings[set] = setComings[rest] + comings[i];
        if (setComings[set] > jokers && setComings[set] > jokers + Ones(setBringers[set])) return false;
    }
    return true;
}

}  // namespace solver
