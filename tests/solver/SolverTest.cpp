// The solver against hand-made positions with known answers, against a plain exhaustive search,
// in slices, and under budgets too small to finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "solver/DealFile.h"
#include "solver/Position.h"
#include "solver/Solver.h"
#include "solver/TranspositionTable.h"

namespace {

using solver::Answer;
using solver::HoleEnd;
using solver::Move;
using solver::Position;
using solver::Table;
using solver::Verdict;

Position Parse(const std::string& text) {
    std::istringstream in(text);
    Position p;
    solver::DealFileError error;
    EXPECT_TRUE(solver::ParseDealFile(in, &p, &error)) << error.line << ": " << error.message;
    return p;
}

// Plays the line with the rules of the table; the hole score it ends with, or 1000 when the line
// breaks a rule or stops before the hole is over.
int Replay(const Position& p, const std::vector<Move>& line) {
    Table t(p);
    for (const Move& m : line)
        if (!t.Apply(m)) return 1000;
    return t.End() == HoleEnd::kNone ? 1000 : t.Score();
}

// Every line of play, with no table and no bound.
struct Exhaustive {
    bool winnable = false;
    int best = 1000;
};
void Explore(const Table& t, Exhaustive* out) {
    if (t.End() != HoleEnd::kNone) {
        out->best = std::min(out->best, t.Score());
        if (t.End() == HoleEnd::kWon) out->winnable = true;
        return;
    }
    for (const Move& m : t.LegalMoves()) {
        Table next = t;
        next.Apply(m);
        Explore(next, out);
    }
}

std::string Columns(const std::vector<std::string>& filled) {
    std::string out;
    for (size_t c = 0; c < 7; ++c) out += "column " + (c < filled.size() ? filled[c] : std::string()) + "\n";
    return out;
}

struct Known {
    const char* name;
    std::string deal;
    Verdict winnable;
    int best;
    std::vector<std::string> bestLine;  // empty: any line that reaches the score
};

TEST(Solver, HandMadePositionsHaveTheirKnownAnswers) {
    const std::vector<Known> cases = {
        {"won in one", "waste 4C\nstock KD 9S\n" + Columns({"5H"}), Verdict::kYes, -2, {"c1:5H"}},
        {"a dead end: the only draw matches nothing",
         "waste 9C\nstock 2D\n" + Columns({"5H"}),
         Verdict::kNo,
         1,
         {"d:2D"}},
        {"equal ranks never play", "waste 5C\nstock\n" + Columns({"5H"}), Verdict::kNo, 1, {}},
        {"a joker rescues the buried nine",
         "waste 4C\nstock JK\n" + Columns({"9S 5H"}),
         Verdict::kYes,
         0,
         {"c1:5H", "d:JK", "c1:9S"}},
        {"without the joker the nine stays", "waste 4C\nstock 2D\n" + Columns({"9S 5H"}), Verdict::kNo, 1, {}},
        {"anything plays on a joker, a joker on anything",
         "waste JK\nstock\n" + Columns({"JK 7D", "", "QH"}),
         Verdict::kYes,
         0,
         {}},
        {"king on ace", "waste AC\nstock 5D\n" + Columns({"KD"}), Verdict::kYes, -1, {"c1:KD"}},
        {"ace on king", "waste KH\nstock 5D\n" + Columns({"AS"}), Verdict::kYes, -1, {"c1:AS"}},
        {"no wrap from queen to ace", "waste QC\nstock\n" + Columns({"AS"}), Verdict::kNo, 1, {}},
        {"the best score needs a draw before a play",
         "waste 6C\nstock QS 6H\n" + Columns({"6D JC", "5H"}),
         Verdict::kYes,
         0,
         {"d:QS", "c1:JC", "d:6H", "c2:5H", "c1:6D"}},
        {"a lost hole keeps the fewest cards it can",
         "waste 2C\nstock 9D\n" + Columns({"7S 3H", "8C", "KD"}),
         Verdict::kNo,
         1,
         {}},
        {"already won: every column empty", "waste 2C\nstock 9D 8D\n" + Columns({}), Verdict::kYes, -2, {}},
        {"draws past cards that play on no top",
         "waste KC\nstock 5D 5S 6H 2C\n" + Columns({"7H"}),
         Verdict::kYes,
         -1,
         {"d:5D", "d:5S", "d:6H", "c1:7H"}},
        {"a play that leaves a waste no top takes, then draws",
         "waste 4C\nstock 9D 9S 6H 2C\n" + Columns({"7H 5H"}),
         Verdict::kYes,
         -1,
         {"c1:5H", "d:9D", "d:9S", "d:6H", "c1:7H"}},
    };
    for (const Known& k : cases) {
        SCOPED_TRACE(k.name);
        const Position p = Parse(k.deal);
        const Answer best = solver::Best(p);
        const Answer win = solver::Winnable(p);
        EXPECT_EQ(best.winnable, k.winnable);
        EXPECT_EQ(win.winnable, k.winnable);
        ASSERT_TRUE(best.bestKnown);
        EXPECT_EQ(best.best, k.best);
        EXPECT_EQ(Replay(p, best.bestLine), k.best);
        if (!k.bestLine.empty()) {
            EXPECT_EQ(solver::LineText(p, best.bestLine), k.bestLine);
        }
        if (k.winnable == Verdict::kYes) {
            EXPECT_LE(Replay(p, win.winLine), 0);
            EXPECT_LE(Replay(p, best.winLine), 0);
        } else {
            EXPECT_TRUE(win.winLine.empty());
        }
    }
}

// Small positions of every composition, repeated deck values included, with up to five jokers.
Position RandomSmallPosition(std::mt19937& rng) {
    const int composition = static_cast<int>(rng() % 3);
    std::vector<int> deck;
    for (int v = 0; v < 52; ++v)
        for (int c = 0; c < solver::MaxCopies(composition, v); ++c) deck.push_back(v);
    for (int j = 0; j < static_cast<int>(rng() % 6); ++j) deck.push_back(solver::kJoker);
    std::shuffle(deck.begin(), deck.end(), rng);
    Position p;
    size_t k = 0;
    for (auto& column : p.columns)
        for (int i = static_cast<int>(rng() % 3); i > 0; --i) column.push_back(deck[k++]);
    for (int i = static_cast<int>(rng() % 7); i > 0; --i) p.stock.push_back(deck[k++]);
    p.waste = deck[k++];
    return p;
}

TEST(Solver, AgreesWithExhaustiveSearchOnSmallPositions) {
    std::mt19937 rng(20261223);
    int won = 0;
    int lost = 0;
    for (int i = 0; i < 1500; ++i) {
        Position p = RandomSmallPosition(rng);
        // Keep the exhaustive search small: at most 13 cards to play and draw.
        size_t cards = p.stock.size();
        for (const auto& c : p.columns) cards += c.size();
        if (cards > 13) continue;
        Exhaustive truth;
        Explore(Table(p), &truth);
        const Answer best = solver::Best(p);
        const Answer win = solver::Winnable(p);
        ASSERT_TRUE(best.bestKnown);
        ASSERT_EQ(best.winnable, truth.winnable ? Verdict::kYes : Verdict::kNo) << "position " << i;
        ASSERT_EQ(win.winnable, best.winnable) << "position " << i;
        ASSERT_EQ(best.best, truth.best) << "position " << i;
        ASSERT_EQ(Replay(p, best.bestLine), truth.best) << "position " << i;
        if (truth.winnable) {
            ASSERT_LE(Replay(p, win.winLine), 0) << "position " << i;
            ++won;
        } else {
            ++lost;
        }
    }
    // Both kinds of answer were checked.
    EXPECT_GT(won, 50);
    EXPECT_GT(lost, 50);
}

// The best score by a plain search over every position, remembered by column heights, draws and
// waste rank; slow, but with no bound, no order and nothing left out.
int MemoBest(const Table& t, std::unordered_map<uint64_t, int>* memo) {
    if (t.End() != HoleEnd::kNone) return t.Score();
    uint64_t key = t.position().stock.size();
    for (const auto& column : t.position().columns) key = key * 8 + column.size();
    key = key * 16 + static_cast<uint64_t>(solver::RankOf(t.position().waste));
    const auto found = memo->find(key);
    if (found != memo->end()) return found->second;
    int best = 1000;
    for (const Move& m : t.LegalMoves()) {
        Table next = t;
        next.Apply(m);
        best = std::min(best, MemoBest(next, memo));
    }
    memo->emplace(key, best);
    return best;
}

// Positions too big for the exhaustive search, where heights recur with different draws and many
// draws bring nothing: the answers and lines still agree with the plain search.
TEST(Solver, AgreesWithAPlainSearchOnMediumPositions) {
    std::mt19937 rng(20261224);
    for (int i = 0; i < 60; ++i) {
        std::vector<int> deck;
        for (int v = 0; v < 52; ++v) deck.push_back(v);
        for (int j = static_cast<int>(rng() % 4); j > 0; --j) deck[static_cast<size_t>(j * 7)] = solver::kJoker;
        std::shuffle(deck.begin(), deck.end(), rng);
        Position p;
        size_t k = 0;
        for (auto& column : p.columns)
            for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) column.push_back(deck[k++]);
        for (int n = 6 + static_cast<int>(rng() % 8); n > 0; --n) p.stock.push_back(deck[k++]);
        p.waste = deck[k++];
        std::unordered_map<uint64_t, int> memo;
        const int truth = MemoBest(Table(p), &memo);
        const Answer best = solver::Best(p);
        const Answer win = solver::Winnable(p);
        ASSERT_TRUE(best.bestKnown) << "position " << i;
        ASSERT_EQ(best.best, truth) << "position " << i;
        ASSERT_EQ(Replay(p, best.bestLine), truth) << "position " << i;
        ASSERT_EQ(win.winnable, truth <= 0 ? Verdict::kYes : Verdict::kNo) << "position " << i;
        if (truth <= 0) {
            ASSERT_LE(Replay(p, win.winLine), 0) << "position " << i;
        }
    }
}

// A full deal of the game's shape, from a fixed shuffle.
Position FullDeal(unsigned seed, int jokers) {
    std::vector<int> deck;
    for (int v = 0; v < 52; ++v) deck.push_back(v);
    std::mt19937 rng(seed);
    std::shuffle(deck.begin(), deck.end(), rng);
    for (int j = 0; j < jokers; ++j) deck[static_cast<size_t>(j * 11)] = solver::kJoker;
    return Position::FromDeal(deck);
}

TEST(Solver, SlicesGiveTheSameAnswerAndLineAsOneRun) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const Position p = FullDeal(seed, static_cast<int>(seed % 4));
        const Answer whole = solver::Best(p);
        ASSERT_TRUE(whole.bestKnown);
        for (uint64_t slice : {1ull, 7ull, 1000ull}) {
            solver::Search search(p, solver::Question::kBest);
            int rounds = 0;
            while (!search.Advance(slice)) ++rounds;
            const Answer& sliced = search.answer();
            EXPECT_EQ(sliced.winnable, whole.winnable);
            EXPECT_EQ(sliced.best, whole.best);
            EXPECT_EQ(sliced.nodes, whole.nodes);
            EXPECT_EQ(solver::LineText(p, sliced.bestLine), solver::LineText(p, whole.bestLine));
            EXPECT_EQ(solver::LineText(p, sliced.winLine), solver::LineText(p, whole.winLine));
            if (whole.nodes > slice) {
                EXPECT_GT(rounds, 0);
            }
        }
        // The same position, asked again, gives the same answer and lines.
        const Answer again = solver::Best(p);
        EXPECT_EQ(solver::LineText(p, again.bestLine), solver::LineText(p, whole.bestLine));
    }
}

TEST(Solver, AdvanceNeverSearchesMoreThanItsSlice) {
    const Position p = FullDeal(4, 2);
    solver::Search search(p, solver::Question::kBest);
    uint64_t before = search.nodes();
    while (!search.Advance(50)) {
        EXPECT_LE(search.nodes() - before, 50u);
        before = search.nodes();
    }
    EXPECT_LE(search.nodes() - before, 50u);
}

TEST(Solver, ASpentBudgetAnswersUnknownNeverAWrongVerdict) {
    std::mt19937 rng(7);
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const Position p = seed <= 3 ? FullDeal(seed, static_cast<int>(seed)) : RandomSmallPosition(rng);
        const Answer truth = solver::Best(p);
        ASSERT_TRUE(truth.bestKnown);
        for (uint64_t budget : {1ull, 2ull, 10ull, 100ull, 1000ull, 10000ull}) {
            for (solver::Question q : {solver::Question::kWinnable, solver::Question::kBest}) {
                solver::Search search(p, q, budget);
                search.Advance(budget + 10);
                ASSERT_TRUE(search.Done());
                const Answer& a = search.answer();
                EXPECT_LE(a.nodes, budget);
                if (a.winnable != Verdict::kUnknown) {
                    EXPECT_EQ(a.winnable, truth.winnable);
                }
                if (a.winnable == Verdict::kYes) {
                    EXPECT_LE(Replay(p, a.winLine), 0);
                }
                if (a.bestKnown) {
                    EXPECT_EQ(a.best, truth.best);
                    EXPECT_EQ(Replay(p, a.bestLine), truth.best);
                } else {
                    EXPECT_TRUE(a.bestLine.empty());
                }
            }
        }
    }
    // A budget of one position cannot prove a full deal either way.
    const Answer starved = solver::Best(FullDeal(1, 0), 1);
    EXPECT_EQ(starved.winnable, Verdict::kUnknown);
    EXPECT_FALSE(starved.bestKnown);
}

// A full table drops entries and a full list hands `best` over to the depth-first search: slower,
// but the same answers, and lines that still reach them.
TEST(Solver, MemoryLimitsNeverChangeTheAnswer) {
    struct Case {
        const char* name;
        solver::SearchLimits limits;
    };
    const std::vector<Case> cases = {
        {"a list of four positions", {4, 22}},
        {"a table of 32 slots", {size_t{1} << 21, 5}},
        {"both", {4, 5}},
    };
    std::mt19937 rng(11);
    std::vector<Position> positions = {FullDeal(5, 1)};
    while (positions.size() < 120) {
        Position p = RandomSmallPosition(rng);
        size_t cards = p.stock.size();
        for (const auto& c : p.columns) cards += c.size();
        if (cards >= 8 && cards <= 13) positions.push_back(p);
    }
    for (size_t i = 0; i < positions.size(); ++i) {
        const Position& p = positions[i];
        const Answer truth = solver::Best(p);
        ASSERT_TRUE(truth.bestKnown);
        for (const Case& c : cases) {
            // The depth-first search with a tiny table is too slow for the full deal.
            if (i == 0 && c.limits.tableBits < 22) continue;
            SCOPED_TRACE(std::string(c.name) + ", position " + std::to_string(i));
            solver::Search search(p, solver::Question::kBest, solver::Search::kDefaultBudget, c.limits);
            search.Advance(solver::Search::kDefaultBudget + 1);
            const Answer& a = search.answer();
            ASSERT_TRUE(a.bestKnown);
            EXPECT_EQ(a.winnable, truth.winnable);
            EXPECT_EQ(a.best, truth.best);
            EXPECT_EQ(Replay(p, a.bestLine), truth.best);
            if (truth.winnable == Verdict::kYes) {
                EXPECT_LE(Replay(p, a.winLine), 0);
            }
        }
    }
}

TEST(Solver, PilesTooTallForThePackedStateAnswerUnknown) {
    Position p;
    p.waste = 0;
    for (int i = 0; i < solver::kMaxPileSize + 1; ++i) p.columns[0].push_back(solver::kJoker);
    const Answer a = solver::Best(p);
    EXPECT_EQ(a.winnable, Verdict::kUnknown);
    EXPECT_FALSE(a.bestKnown);
}

// One search asked again from every table that play and undo reach answers each as a fresh search
// would, also when its full table drops entries: what one root proved holds for the next, and so
// does what it proved of tables with fewer draws.
TEST(Solver, RestartAnswersEveryLaterTableAsAFreshSearch) {
    std::mt19937 rng(15);
    int won = 0;
    int lost = 0;
    for (int i = 0; i < 400; ++i) {
        const Position p = RandomSmallPosition(rng);
        size_t cards = p.stock.size();
        for (const auto& c : p.columns) cards += c.size();
        if (cards > 13) continue;
        solver::Search kept(p, solver::Question::kWinnable);
        solver::Search tiny(p, solver::Question::kWinnable, solver::Search::kDefaultBudget, {size_t{1} << 21, 5});
        std::vector<Position> seen{p};
        Table t(p);
        for (int step = 0; step < 10; ++step) {
            if (step % 3 == 2) {
                t = Table(seen[rng() % seen.size()]);  // back to an earlier table, as an undo goes
            } else {
                const std::vector<Move> moves = t.LegalMoves();
                if (moves.empty()) break;
                t.Apply(moves[rng() % moves.size()]);
                seen.push_back(t.position());
            }
            Exhaustive truth;
            Explore(t, &truth);
            for (solver::Search* search : {&kept, &tiny}) {
                SCOPED_TRACE("position " + std::to_string(i) + ", step " + std::to_string(step) +
                             (search == &tiny ? ", tiny table" : ""));
                ASSERT_TRUE(search->Restart(t.position()));
                search->Advance(solver::Search::kDefaultBudget + 1);
                const Answer& a = search->answer();
                ASSERT_EQ(a.winnable, truth.winnable ? Verdict::kYes : Verdict::kNo);
                if (truth.winnable) {
                    EXPECT_LE(Replay(t.position(), a.winLine), 0);
                }
            }
            ++(truth.winnable ? won : lost);
        }
    }
    EXPECT_GT(won, 100);
    EXPECT_GT(lost, 100);
}

TEST(Solver, RestartRefusesTablesItsStartDoesNotLeadTo) {
    const Position start = FullDeal(7, 0);
    // Another card of another rank than `v`.
    auto otherRank = [](int v) { return v % 13 == 12 ? v - 1 : v + 1; };
    struct Case {
        const char* name;
        std::function<void(Position&)> change;
    };
    const std::vector<Case> cases = {
        {"a column taller than the start's", [](Position& p) { p.columns[0].push_back(p.stock.back()); }},
        {"a column card of another rank", [&](Position& p) { p.columns[2][0] = otherRank(p.columns[2][0]); }},
        {"a stock longer than the start's", [](Position& p) { p.stock.insert(p.stock.begin(), 0); }},
        {"a stock that is not the start's tail", [&](Position& p) { p.stock[3] = otherRank(p.stock[3]); }},
        {"a pile too tall to pack", [](Position& p) { p.columns[1].assign(solver::kMaxPileSize + 1, solver::kJoker); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        solver::Search search(start, solver::Question::kWinnable);
        search.Advance(solver::Search::kDefaultBudget + 1);
        const Answer before = search.answer();
        Position p = start;
        c.change(p);
        EXPECT_FALSE(search.Restart(p));
        // Nothing changed: the answer for the start stands.
        EXPECT_TRUE(search.Done());
        EXPECT_EQ(search.answer().winnable, before.winnable);
        EXPECT_EQ(search.nodes(), before.nodes);
    }
    // `best` keeps a table of another kind, which no later root could use.
    solver::Search best(start, solver::Question::kBest);
    EXPECT_FALSE(best.Restart(start));
}

// Keys alike in their low bits form a group; within it a lower rank (the bits above) blocks a play's
// position, while a draw's position is only ever kept out by its own key. Growing the table keeps
// the groups, and a full table never blocks a key it dropped.
TEST(TranspositionTable, GroupsBlockOnlyByAFewerRank) {
    constexpr int kGroupBits = 8;
    auto key = [](uint64_t group, uint64_t rank) { return group | rank << kGroupBits; };
    struct Step {
        const char* what;
        uint64_t group;
        uint64_t rank;
        bool fewerBlocks;
        bool inserted;
    };
    const std::vector<Step> steps = {
        {"a new group", 5, 3, true, true},
        {"the same key again", 5, 3, true, false},
        {"the same key again, for a draw", 5, 3, false, false},
        {"more draws in the group", 5, 4, true, false},
        {"more draws, for a draw", 5, 4, false, true},
        {"fewer draws than any", 5, 2, true, true},
        {"another group", 6, 9, true, true},
    };
    solver::TranspositionTable table(4, 22);
    table.SetGroupBits(kGroupBits);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(table.InsertUnlessFewer(key(s.group, s.rank), {0, false, 7}, s.fewerBlocks), s.inserted);
    }
    EXPECT_TRUE(table.GroupHasFewer(key(5, 3), false));
    EXPECT_FALSE(table.GroupHasFewer(key(5, 2), false));
    EXPECT_TRUE(table.GroupHasFewer(key(5, 2), true));
    // Enough other groups to grow the table several times.
    for (uint64_t g = 10; g < 250; ++g) table.InsertUnlessFewer(key(g, g % 5), {0, false, 0}, true);
    EXPECT_GT(table.bytes(), size_t{16} * sizeof(uint64_t));
    EXPECT_TRUE(table.GroupHasFewer(key(5, 3), false));
    EXPECT_FALSE(table.InsertUnlessFewer(key(5, 6), {0, false, 0}, true));
    solver::TranspositionTable::Entry e;
    EXPECT_TRUE(table.Find(key(6, 9), &e));
    EXPECT_EQ(e.move, 7);

    solver::TranspositionTable full(2, 2);  // four slots, at most two taken
    full.SetGroupBits(kGroupBits);
    for (uint64_t g = 0; g < 6; ++g) EXPECT_TRUE(full.InsertUnlessFewer(key(g, 1), {0, false, 0}, true));
    EXPECT_EQ(full.size(), 2u);
    EXPECT_TRUE(full.InsertUnlessFewer(key(5, 2), {0, false, 0}, true));
}

// The table doubles a little at each insert: while it zeroes its new array, and while it copies
// the old one over, every answer must be the one a plain map gives. Keys come in few groups so
// that group queries cross both arrays, and often again so that a key not yet copied is replaced.
TEST(TranspositionTable, AgreesWithAMapWhileItGrows) {
    constexpr int kGroupBits = 10;
    struct Kept {
        int value;
        int move;
    };
    std::unordered_map<uint64_t, Kept> model;
    solver::TranspositionTable table(2, 16);
    table.SetGroupBits(kGroupBits);
    std::mt19937_64 rng(7);
    size_t grownAt = 0;
    for (int step = 0; step < 30000; ++step) {
        const uint64_t group = rng() % 300;
        const uint64_t rank = rng() % 40;
        const uint64_t key = group | rank << kGroupBits;
        const int value = static_cast<int>(rng() % 100) - 50;
        const int move = static_cast<int>(rng() % 8);
        const bool had = model.count(key) != 0;
        switch (rng() % 4) {
            case 0:
                table.Put(key, {value, false, move});
                model[key] = {value, move};
                break;
            case 1:
                ASSERT_EQ(table.Insert(key, {value, true, move}), !had) << "step " << step;
                if (!had) model[key] = {value, move};
                break;
            case 2: {
                bool fewer = false;
                for (const auto& [k, kept] : model)
                    if ((k & ((1u << kGroupBits) - 1)) == group && (k >> kGroupBits) <= rank) fewer = true;
                ASSERT_EQ(table.GroupHasFewer(key, true), fewer) << "step " << step;
                break;
            }
            default: {
                solver::TranspositionTable::Entry e;
                ASSERT_EQ(table.Find(key, &e), had) << "step " << step;
                if (had) {
                    ASSERT_EQ(e.value, model[key].value) << "step " << step;
                    ASSERT_EQ(e.move, model[key].move) << "step " << step;
                }
            }
        }
        if (table.bytes() > grownAt) grownAt = table.bytes();
    }
    EXPECT_EQ(table.size(), model.size());
    // From four slots to well past the 12,000 keys: many doublings were crossed on the way.
    EXPECT_GE(grownAt, size_t{16384} * sizeof(uint64_t));
}

}  // namespace
