#pragma once
// Exact answers for a hole: can every column still be emptied (`winnable`), and the lowest hole
// score reachable (`best`), each with one line of moves. A depth-first search over positions
// keyed by the column heights, the stock position and the waste top's rank, with a transposition
// table, move ordering and the bound a position's stock already fixes. It runs in slices of a
// bounded number of positions and answers "unknown" once its budget is spent.
#include <array>
#include <cstdint>
#include <vector>

#include "solver/Position.h"
#include "solver/TranspositionTable.h"

namespace solver {

enum class Question { kWinnable, kBest };
enum class Verdict { kUnknown, kYes, kNo };

struct Answer {
    Verdict winnable = Verdict::kUnknown;
    // Set once `best` has proven the lowest reachable score (`winnable` leaves it unset, except for
    // a position whose hole is already over).
    bool bestKnown = false;
    int best = 0;
    std::vector<Move> winLine;   // when winnable: a line that empties every column
    std::vector<Move> bestLine;  // when bestKnown: a line that ends the hole with `best`
    uint64_t nodes = 0;          // positions searched
};

class Search {
public:
    // Enough for every opening position of the first seeds with plenty to spare.
    static constexpr uint64_t kDefaultBudget = 20'000'000;

    Search(const Position& start, Question question, uint64_t nodeBudget = kDefaultBudget);

    // Searches at most `maxNodes` more positions; true once the answer is final (proven, or
    // unknown because the budget is spent).
    bool Advance(uint64_t maxNodes);
    bool Done() const { return done_; }
    const Answer& answer() const { return answer_; }
    uint64_t nodes() const { return answer_.nodes; }
    size_t tableBytes() const { return table_.bytes(); }

private:
    struct State {
        std::array<uint8_t, kColumns> heights{};
        uint8_t drawn = 0;  // stock cards drawn so far
        uint8_t waste = 0;  // rank of the waste top, 0 for none
    };
    using RankCounts = std::array<uint8_t, kJokerRank + 1>;  // column cards of each rank
    struct Frame {
        State state;
        RankCounts cards{};
        std::array<uint8_t, kColumns + 1> moves{};  // 0-6 a column, 7 a draw
        uint8_t count = 0;
        uint8_t next = 0;
        int8_t beta = 0;  // the window: only values below it are wanted exactly
        int8_t best = 0;
        uint8_t bestMove = 0;
        int8_t bound = 0;  // no value below it can be reached from here
    };
    // kWin looks for any win; kBest then asks, for 0, 1, 2 ... draws, whether a win needs no more
    // than that; kLoss finds the fewest cards left when no win exists, kLossLine a line to them.
    enum class Phase { kWin, kBest, kLoss, kLossLine, kDone };

    uint64_t Key(const State& s) const;
    State Child(const State& s, int move) const;
    // The score when `s` ends the hole; false while the hole goes on.
    bool Terminal(const State& s, int* score) const;
    void Push(const State& s, const RankCounts& cards, int beta, int bound);
    // The lowest score a win from `s` could reach, or 1 when none can exist: for every set X of
    // ranks two apart, the cards of X each need a distinct predecessor of a neighbouring rank (a
    // column card, the waste top or a drawn card) or a joker, and the draws must bring the rest.
    int WinBound(const State& s, const RankCounts& cards) const;
    void BuildRankSets();
    int StockLeft(const State& s) const { return static_cast<int>(stockRanks_.size()) - s.drawn; }
    // The next phase's root goes on the stack at the next step of Advance.
    void PushRootNext(int beta, int bound);
    void StartBestPhase();
    void StartIteration();
    void Finish(bool known);
    std::vector<Move> LineFromTable(State s) const;
    std::vector<Move> StackLine() const;
    static Move ToMove(int move);

    struct RankChain {
        struct Link {
            uint8_t rank = 0;
            uint8_t newNeighbours[2] = {0, 0};
            int newCount = 0;
            uint16_t partners = 0;             // ranks that may precede a card of X, as bits
            uint16_t reach = 0;                // X and its neighbours, as bits
            uint16_t set = 0;                  // X, as bits
            std::vector<uint8_t> stockPrefix;  // stock cards among the partners before position i
        };
        std::vector<Link> links;
    };

    std::array<std::vector<uint8_t>, kColumns> columnRanks_;
    std::array<RankChain, 14> chains_;
    std::vector<uint8_t> stockRanks_;
    State root_;
    RankCounts rootCards_{};
    Question question_;
    uint64_t budget_;
    Phase phase_ = Phase::kWin;
    bool done_ = false;
    int winScore_ = 0;
    int drawsAllowed_ = 0;  // the kBest iteration
    int lossValue_ = 0;
    bool rootPending_ = false;
    int rootBeta_ = 0;
    int rootBound_ = 0;
    std::vector<Frame> stack_;
    TranspositionTable table_;
    Answer answer_;
};

// The whole search at once, within the budget.
Answer Winnable(const Position& p, uint64_t nodeBudget = Search::kDefaultBudget);
Answer Best(const Position& p, uint64_t nodeBudget = Search::kDefaultBudget);

}  // namespace solver
