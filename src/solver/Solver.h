#pragma once
// Exact answers for a hole: can every column still be emptied (`winnable`), and the lowest hole
// score reachable (`best`), each with one line of moves. Positions are keyed by the column heights,
// the stock position and which column tops the waste takes; `best` searches them in the order of
// the fewest draws a win through them could take, `winnable` depth first, both with a
// transposition table, move ordering and the bound a position's stock already fixes. It runs in
// slices of a bounded number of positions and answers "unknown" once its budget is spent.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "solver/IslandBound.h"
#include "solver/Position.h"
#include "solver/RankBound.h"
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

// The memory a search may take. Past either limit it slows down, never answers differently.
struct SearchLimits {
    // Positions `best` keeps in its list (8 bytes each); more, and it starts over depth first.
    size_t maxOpen = size_t{1} << 21;
    // The transposition table grows to 2^tableBits slots (8 bytes each), then drops new entries.
    int tableBits = 22;
};

class Search {
public:
    // Enough for every opening position of the first seeds with plenty to spare.
    static constexpr uint64_t kDefaultBudget = 20'000'000;

    Search(const Position& start, Question question, uint64_t nodeBudget = kDefaultBudget,
           const SearchLimits& limits = SearchLimits());

    // Searches at most `maxNodes` more positions; true once the answer is final (proven, or
    // unknown because the budget is spent).
    bool Advance(uint64_t maxNodes);
    // A `kWinnable` search asks again from `from`, a position its start leads to (every column a
    // prefix of the start's, the stock a suffix of it), with a fresh answer and budget. The table
    // is kept: its keys are the start's, and a position's "no win from here" is true whichever
    // root it was found from. False, and nothing changes, for `kBest` or any other position.
    bool Restart(const Position& from);
    bool Done() const { return done_; }
    const Answer& answer() const { return answer_; }
    uint64_t nodes() const { return answer_.nodes; }
    size_t tableBytes() const { return table_.bytes(); }
    // The memory the search holds now: its table, its open list and its stack.
    size_t memoryBytes() const;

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
        uint8_t left = 0;  // column cards
        uint64_t key = 0;  // the table's key of `state`
        // Each move's position: its key, and the key of the same heights and draws with a waste
        // that takes every top. Worked out as the frame is pushed, so that their table slots can be
        // fetched from memory while the moves before them are searched.
        std::array<uint64_t, kColumns + 1> childKeys{};
        std::array<uint64_t, kColumns + 1> childAnyWaste{};
    };
    // `best` starts with kFewestDraws: positions in the order of the fewest draws a win through
    // them could take, each searched once, so the first win reached takes the fewest draws; a
    // play's position is left out when the same heights were reached with no more draws and a
    // waste that takes the same column tops or more, and a waste that takes none draws on. Should
    // its open list outgrow its limit, it starts over depth first: kWin looks for any win, and kBest
    // asks, for 0, 1, 2 ... draws, whether a win needs no more than that. kLoss finds the fewest
    // cards left when no win exists, kLossLine a line to them.
    enum class Phase { kFewestDraws, kWin, kBest, kLoss, kLossLine, kDone };

    // The table's key: the column heights, the draws and which column tops can be played on the
    // waste. Positions alike in those have the same moves to the same positions, so one entry
    // serves them all. (The waste's rank instead when the heights leave no room for the seven bits.)
    // The draws are its top bits, above the table's group bits: a group is one heights and waste.
    uint64_t Key(const State& s) const;
    // The key, and as `anyWaste` the key of the same heights and draws with a waste that takes
    // every column top (a joker's).
    uint64_t Keys(const State& s, uint64_t* anyWaste) const;
    // The whole state in 52 bits, for the list of kFewestDraws.
    static uint64_t Pack(const State& s);
    static State Unpack(uint64_t packed);
    void BuildKeys();
    State Child(const State& s, int move) const;
    // The fewest draws in all (counted from the first of the stock) a win through `s` can take,
    // or -1 when none can exist.
    int DrawsBound(const State& s, const RankCounts& cards) const;
    RankCounts CardsOf(const State& s) const;
    // One position of kFewestDraws: its moves, in the order the depth-first search tries them.
    void ExpandFewest();
    // Draws on from `s` until its waste plays on a column top; false when the stock runs out first.
    bool SkipUnplayable(State* s) const;
    // For the win search, whose every table entry is a position no win passes through: true when
    // the table holds the position of `key` (`drawn` draws made), or the same heights with no more
    // draws and the same column tops playable, or with every top playable (a joker's waste, the
    // key `anyWaste`). Whatever the position reaches, such a position reaches with the same plays,
    // making the draws it has to spare before each draw.
    bool LostByFewerDraws(uint64_t key, uint64_t anyWaste, int drawn) const;
    // The `winnable` question's table holds no more than that: one entry for each heights and
    // playable tops (a group of keys), with the fewest draws of a position of the group found
    // lost. One probe answers LostByFewerDraws, where a table of every lost position had to look
    // through the whole group's run of slots, and the table holds fewer entries.
    void MarkLost(uint64_t key, int drawn);
    // The waste ranks on which some column top of `s` can be played, as bits.
    uint16_t Accepts(const State& s) const;
    // False when the list is full.
    bool PushOpen(int draws, int cardsLeft, uint64_t packed);
    // The win ends with `move`, a play from `last`: its line back through the table (each step a
    // draw or a play, then the draws past cards no top takes), or false when an entry on the way
    // was dropped.
    bool TraceLine(State last, int move);
    void StartDepthFirst();
    // The score when `s` ends the hole; false while the hole goes on.
    bool Terminal(const State& s, int left, int* score) const;
    static int CardsLeft(const State& s);
    // `key` is Key(s).
    void Push(const State& s, uint64_t key, int left, const RankCounts& cards, int beta, int bound);
    // The keys of the positions the frame's moves lead to (Keys of each child), from the frame's.
    void ChildKeys(Frame* f) const;
    // The lowest score a win from `s` could reach, or 1 when none can exist (RankBound); with
    // `cardsLeft`, also the column cards that stay whatever is played.
    int WinBound(const State& s, const RankCounts& cards, int* cardsLeft = nullptr) const;
    // Whether a win can exist from `s` at all, for the search for any win: the rank counts
    // (RankBound) and the islands of ranks the columns hold (IslandBound). Neither prunes a
    // position that a win passes through, so the first win the depth-first search reaches is
    // the same with or without them.
    bool WinMayExist(const State& s, const RankCounts& cards) const;
    // As rank bits, the column tops the waste takes now (it can precede only one of them).
    uint16_t FirstPlays(const State& s) const;
    // The fewest cards a lost hole from `s` can keep, at least 1: for the search over lost ends,
    // which runs only once no win exists.
    int LossBound(const State& s, const RankCounts& cards) const;
    int StockLeft(const State& s) const { return static_cast<int>(stockRanks_.size()) - s.drawn; }
    // The next phase's root goes on the stack at the next step of Advance.
    void PushRootNext(int beta, int bound);
    void StartBestPhase();
    void StartIteration();
    void Finish(bool known);
    // Answers at once when the start is already the hole's end; true then.
    bool FinishIfOver();
    std::vector<Move> StackLine() const;
    static Move ToMove(int move);

    std::array<std::vector<uint8_t>, kColumns> columnRanks_;
    std::array<uint64_t, kColumns> heightScale_{};  // the key is a mixed-radix number
    // The rank of each column's top at each height, 0 for an empty column (no waste takes it).
    std::array<std::array<uint8_t, kMaxPileSize + 1>, kColumns> topRank_{};
    int groupBits_ = 0;  // the draws sit above these bits of the key
    uint64_t wasteRadix_ = 16;
    std::array<uint16_t, kJokerRank + 1> playableOn_{};  // the ranks that play on each, as bits
    std::vector<uint8_t> stockRanks_;
    std::optional<RankBound> bound_;  // made once the stock is known
    std::optional<IslandBound> islands_;
    State root_;
    RankCounts rootCards_{};
    Question question_;
    uint64_t budget_;
    size_t maxOpen_;
    Phase phase_ = Phase::kWin;
    bool done_ = false;
    int winScore_ = 0;
    int drawsAllowed_ = 0;  // the kBest iteration
    int lossValue_ = 0;
    bool rootPending_ = false;
    int rootBeta_ = 0;
    int rootBound_ = 0;
    std::vector<Frame> stack_;
    // kFewestDraws: the positions to search, packed, bucketed by the fewest draws a win through
    // them takes and then by the column cards left: fewer first, so that among equals the search
    // runs towards a win, and the last pushed first within a bucket.
    std::vector<std::vector<uint64_t>> open_;
    size_t leftSlots_ = 1;
    size_t openCount_ = 0;
    size_t openLow_ = 0;
    TranspositionTable table_;
    Answer answer_;
};

// The whole search at once, within the budget.
Answer Winnable(const Position& p, uint64_t nodeBudget = Search::kDefaultBudget);
Answer Best(const Position& p, uint64_t nodeBudget = Search::kDefaultBudget);

}  // namespace solver
