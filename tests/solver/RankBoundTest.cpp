// The bound's two forms, the 16-lane one and the plain one, against each other: they must give
// the same answer for every position, or the search would prune differently (or wrongly).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "solver/RankBound.h"

namespace {

using solver::kJokerRank;
using solver::RankBound;

// Checks that the lane form of the bound gives the same results as the plain form. Each position
// is a stock, a count of column cards per rank, a number of draws and a mask of ranks. The stock
// and the column total go to the constructor, and the rest goes to each query. Edge and random
// positions share one comparison helper that insists on lanes, while the last test covers the
// sizes at which lanes are given up.
struct Case {
    std::vector<uint8_t> stock;
    RankBound::RankCounts cards{};
    int drawn = 0;
    uint16_t firstPlays = 0;
};

std::string Describe(const Case& c) {
    std::string s = "stock";
    for (uint8_t r : c.stock) s += " " + std::to_string(r);
    s += " | cards";
    for (size_t r = 1; r <= kJokerRank; ++r) s += " " + std::to_string(c.cards[r]);
    s += " | drawn " + std::to_string(c.drawn) + " firstPlays " + std::to_string(c.firstPlays);
    return s;
}

void ExpectFormsAgree(const Case& c, int columnCards) {
    const RankBound bound(c.stock, columnCards);
    // Without lanes, the comparisons below would only set the plain form against itself.
    ASSERT_TRUE(bound.UsesLanes()) << Describe(c);
    const int plain = bound.PlainOf(c.drawn, c.firstPlays, c.cards);
    EXPECT_EQ(bound.Of(c.drawn, c.firstPlays, c.cards), plain) << Describe(c);
    // A bound of 0 still allows a win and a bound of 1 rules it out.
    EXPECT_EQ(bound.WinMayExist(c.drawn, c.firstPlays, c.cards), plain <= 0) << Describe(c);
    // The two start values differ, so the final comparison fails if neither form writes its
    // result.
    int keptLanes = -1;
    int keptPlain = -2;
    EXPECT_EQ(bound.Of(c.drawn, c.firstPlays, c.cards, &keptLanes),
              bound.PlainOf(c.drawn, c.firstPlays, c.cards, &keptPlain))
        << Describe(c);
    EXPECT_EQ(keptLanes, keptPlain) << Describe(c);
}

TEST(RankBound, LanesAgreeWithThePlainFormOnEdgePositions) {
    RankBound::RankCounts none{};
    RankBound::RankCounts oneSeven{};
    oneSeven[7] = 1;
    RankBound::RankCounts sevensAndEights{};
    sevensAndEights[7] = 4;
    sevensAndEights[8] = 1;
    RankBound::RankCounts jokersOnly{};
    jokersOnly[kJokerRank] = 3;
    RankBound::RankCounts kingsAndAces{};  // the round wraps from king to ace
    kingsAndAces[13] = 4;
    kingsAndAces[1] = 3;
    RankBound::RankCounts full{};  // the most cards the lanes take, every rank
    for (size_t r = 1; r <= 13; ++r) full[r] = 4;
    // 13 * 4 + 11 makes 63 column cards, the total the last test also expects lanes to accept.
    full[kJokerRank] = 11;
    const std::vector<Case> cases = {
        {{}, none, 0, 0},
        {{}, oneSeven, 0, 0},
        {{}, oneSeven, 0, 1u << 7},
        {{8}, oneSeven, 0, 0},
        {{8}, oneSeven, 1, 0},
        {{3, 6, 9, kJokerRank}, sevensAndEights, 0, 0},
        {{3, 6, 9, kJokerRank}, sevensAndEights, 3, 1u << 8},
        {{5, 5, 5}, jokersOnly, 2, 1u << kJokerRank},
        {{12, 2, 12, 2}, kingsAndAces, 0, 1u << 13},
        {{12, 2, 12, 2}, kingsAndAces, 4, 0},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, kJokerRank, 1, 2}, full, 0, 0x7ffe},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, kJokerRank, 1, 2}, full, 16, 1u << 4},
    };
    for (const Case& c : cases) {
        int columnCards = 0;
        for (uint8_t n : c.cards) columnCards += n;
        ExpectFormsAgree(c, columnCards);
    }
}

TEST(RankBound, LanesAgreeWithThePlainFormOnRandomPositions) {
    std::mt19937 rng(20261224);
    for (int i = 0; i < 20000; ++i) {
        Case c;
        const int stock = static_cast<int>(rng() % 25);
        for (int k = 0; k < stock; ++k) c.stock.push_back(static_cast<uint8_t>(rng() % kJokerRank + 1));
        int columnCards = 0;
        // Few ranks, or many of each: both lacks and wide unions of sets.
        const unsigned most = rng() % 2 ? 2 : 5;
        for (size_t r = 1; r <= kJokerRank; ++r) {
            // Ordinary ranks get 0 to 1 or 0 to 4 cards and jokers 0 to 2, so at most 13 * 4 + 2 =
            // 54 column cards, which keeps lanes in use.
            c.cards[r] = static_cast<uint8_t>(rng() % (r == kJokerRank ? 3 : most));
            columnCards += c.cards[r];
        }
        // The added 1 lets the whole stock be drawn and avoids a modulo by zero when it is empty.
        c.drawn = static_cast<int>(rng() % (static_cast<unsigned>(stock) + 1));
        for (size_t r = 1; r <= kJokerRank; ++r)
            if (c.cards[r] && rng() % 4 == 0) c.firstPlays = static_cast<uint16_t>(c.firstPlays | (1u << r));
        ExpectFormsAgree(c, columnCards);
        // A failed ASSERT in the helper returns only from the helper, so the loop has to stop
        // itself.
        if (HasFailure()) return;
    }
}

TEST(RankBound, PilesTooLargeForByteSumsTakeThePlainForm) {
    const std::vector<uint8_t> stock(10, 4);
    RankBound::RankCounts cards{};
    for (size_t r = 1; r <= 13; ++r) cards[r] = 6;  // 78 column cards
    const RankBound big(stock, 78);
    EXPECT_FALSE(big.UsesLanes());
    EXPECT_EQ(big.Of(3, 0, cards), big.PlainOf(3, 0, cards));
    // A stock of 64 turns lanes off even with few column cards.
    EXPECT_FALSE(RankBound(std::vector<uint8_t>(64, 1), 10).UsesLanes());
    // The limit applies to each pile by itself: 63 and 63 pass, though they add up to 126.
    EXPECT_TRUE(RankBound(std::vector<uint8_t>(63, 1), 63).UsesLanes());
}

}  // namespace
