#pragma once
// The lowest score a win could reach from a position, from its rank counts and the stock order
// alone: for every set X of ranks two apart, the column cards of X each need a distinct
// predecessor of a neighbouring rank (a column card, the waste top or a drawn card) or a joker,
// and the draws must bring the rest. The search asks it for nearly every position it meets, so it
// has two forms that always agree: one that works on all 13 sets of a length at once in 16 byte
// lanes, for the piles of a real deal, and a plain one for piles too large for byte sums.
#include <array>
#include <cstdint>
#include <vector>

#include "solver/Position.h"

namespace solver {

class RankBound {
public:
    using RankCounts = std::array<uint8_t, kJokerRank + 1>;  // column cards of each rank

    // The stock in drawing order, as ranks; `columnCards` the most column cards a position will
    // hold (the lanes need every sum of them to fit a byte).
    RankBound(const std::vector<uint8_t>& stockRanks, int columnCards);

    // The lowest score a win from the position could reach, or 1 when none can exist. `drawn`
    // stock cards are drawn; `firstPlays` holds, as rank bits, the column tops the waste takes now.
    // With `cardsLeft`, also the column cards that stay whatever is played: the cards of a set X
    // beyond all the predecessors the columns, the waste and the whole stock can give them.
    int Of(int drawn, uint16_t firstPlays, const RankCounts& cards, int* cardsLeft = nullptr) const;
    // Of(...) <= 0: whether a win can exist at all (skips the draws a win needs).
    bool WinMayExist(int drawn, uint16_t firstPlays, const RankCounts& cards) const;
    // The plain form: the same answer, one set at a time.
    int PlainOf(int drawn, uint16_t firstPlays, const RankCounts& cards, int* cardsLeft = nullptr) const;
    // False for piles too large for the lanes, and on a target without 16-byte vectors.
    bool UsesLanes() const { return lanes_; }

private:
    // Going round the ranks two at a time (A 3 5 7 9 J K 2 4 6 8 T Q) puts every set X in a run
    // of kArcLinks places and its neighbours in the run six places on.
    static constexpr size_t kArcLinks = 6;
    static constexpr size_t kPlaces = 13;
    static constexpr size_t kLanes = 16;
    static const std::array<uint8_t, 26> kStepRanks;            // the round, twice over
    static const std::array<uint8_t, kJokerRank + 1> kPlaceOf;  // each rank's place in the round
    struct RankArc {
        uint16_t set = 0;               // X, as bits
        uint16_t reach = 0;             // X and its neighbours, as bits
        uint16_t partners = 0;          // ranks that may precede a card of X, as bits
        uint8_t total = 0;              // partner cards in the whole stock
        std::vector<uint8_t> prefix;    // partner cards among the first i stock cards
        std::vector<uint8_t> cardsFor;  // the fewest stock cards that hold j partner cards
    };
    using Lane = std::array<int8_t, kLanes>;

    // Of for the lanes; without kScore only whether the answer is 1 is right (the draws a win needs
    // are left out).
    template <bool kScore>
    int LanesOf(int drawn, uint16_t firstPlays, const RankCounts& cards, int* cardsLeft) const;

    // The sets X of the greatest lack, one for each starting rank (`arcOf`, `starts` as rank
    // bits), added up where they are apart; then the answer, from the draws and the cards kept
    // that the single sets found.
    int Union(int drawn, uint16_t firstPlays, int jokers, const std::array<int8_t, kJokerRank + 1>& arcDeficit,
              const std::array<uint8_t, kJokerRank + 1>& arcOf, uint16_t starts, int draws, int kept,
              int* cardsLeft) const;

    std::vector<uint8_t> stockRanks_;
    std::array<RankArc, kPlaces * kArcLinks> arcs_;  // place p's arcs, shortest first
    bool lanes_ = false;
    // For the lanes: for each length k, the partner cards among the first i stock cards of the arc
    // at each place (prefix_[i * kArcLinks + k]), and in the whole stock (total_[k]).
    std::vector<Lane> prefix_;
    std::array<Lane, kArcLinks> total_{};
    // -1 in the lanes of the arcs of length k that hold place q (holding_[q * kArcLinks + k]).
    std::array<Lane, kPlaces * kArcLinks> holding_{};
};

}  // namespace solver
