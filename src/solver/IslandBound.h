#pragma once
// Whether a win can exist, from where the column cards' ranks leave gaps and how each column
// orders its cards. After a drawn card (or the waste top) the plays go from rank to neighbouring
// rank, so a line of plays never crosses a rank that no column card has: the ranks the columns
// hold split into islands of neighbouring ranks, and each time the plays come to an island they
// come from a stock card, the waste top or a column joker (a card of another island is never a
// neighbour). A column whose cards of one island are parted by other cards needs a new coming for
// each part, as the cards between are played in between, and its parts take their comings in
// order, top part first, from draws in the stock's order; and more cards of some ranks than their
// neighbours can take need comings too. Each stock card, the waste and each column joker brings
// one coming at most, and only to an island next to its rank. RankBound cannot see this: it counts
// each card's predecessor, and two neighbouring cards can count each other.
#include <array>
#include <cstdint>
#include <vector>

#include "solver/Position.h"

namespace solver {

class IslandBound {
public:
    using RankCounts = std::array<uint8_t, kJokerRank + 1>;  // column cards of each rank

    // The columns' ranks (each from the first card dealt to the top) and the stock's, in drawing
    // order.
    IslandBound(const std::array<std::vector<uint8_t>, kColumns>& columnRanks, const std::vector<uint8_t>& stockRanks);

    // False when no win can exist from the position: the columns at `heights`, `drawn` stock cards
    // drawn, `firstPlays` the column tops the waste takes now (rank bits), `cards` the column
    // cards of each rank.
    bool WinMayExist(const std::array<uint8_t, kColumns>& heights, int drawn, uint16_t firstPlays,
                     const RankCounts& cards) const;

private:
    // At most six islands: each takes a rank and leaves the next one out.
    static constexpr size_t kMaxIslands = 6;
    std::array<std::array<uint8_t, kColumns>, kMaxPileSize> ranks_{};  // [height - 1][column]
    size_t tallest_ = 0;                                               // the most cards a column holds
    size_t draws_ = 0;                                                 // the stock's cards
    // For each rank, the stock cards next to it (and the jokers) as bits counted from the last
    // card (bit 0).
    std::array<uint64_t, kJokerRank + 1> nearFromEnd_{};
};

}  // namespace solver
