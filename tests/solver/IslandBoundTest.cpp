// The island bound says a position has no win only where none exists: hand-made positions that
// show each of its counts, and every position along random play of random deals against a plain
// search.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "solver/DealFile.h"
#include "solver/IslandBound.h"
#include "solver/Position.h"
#include "solver/RankBound.h"

namespace {

using solver::HoleEnd;
using solver::IslandBound;
using solver::kColumns;
using solver::Move;
using solver::Position;
using solver::RankOf;
using solver::Table;

std::vector<uint8_t> Ranks(const std::vector<int>& cards) {
    std::vector<uint8_t> ranks;
    for (int v : cards) ranks.push_back(static_cast<uint8_t>(RankOf(v)));
    return ranks;
}

// The bound made for `start`, asked about `now`, a position `start` leads to, as the search asks
// it: the columns' heights, the draws made, the tops the waste takes and the rank counts.
struct Asked {
    bool islands = true;
    bool rankCounts = true;  // RankBound::WinMayExist of the same position
};
Asked Ask(const Position& start, const Position& now) {
    std::array<std::vector<uint8_t>, kColumns> columns;
    for (size_t c = 0; c < kColumns; ++c) columns[c] = Ranks(start.columns[c]);
    const std::vector<uint8_t> stock = Ranks(start.stock);
    std::array<uint8_t, kColumns> heights{};
    IslandBound::RankCounts cards{};
    uint16_t firstPlays = 0;
    const int waste = now.waste >= 0 ? RankOf(now.waste) : 0;
    int columnCards = 0;
    for (size_t c = 0; c < kColumns; ++c) {
        heights[c] = static_cast<uint8_t>(now.columns[c].size());
        for (int v : now.columns[c]) ++cards[static_cast<size_t>(RankOf(v))];
        columnCards += static_cast<int>(start.columns[c].size());
        if (!now.columns[c].empty() && solver::CanPlayOn(RankOf(now.columns[c].back()), waste))
            firstPlays = static_cast<uint16_t>(firstPlays | (1u << RankOf(now.columns[c].back())));
    }
    const int drawn = static_cast<int>(start.stock.size() - now.stock.size());
    Asked asked;
    asked.islands = IslandBound(columns, stock).WinMayExist(heights, drawn, firstPlays, cards);
    asked.rankCounts = solver::RankBound(stock, columnCards).WinMayExist(drawn, firstPlays, cards);
    return asked;
}

Position Parse(const std::string& waste, const std::string& stock, const std::vector<std::string>& columns) {
    std::string text = "waste " + waste + "\nstock " + stock + "\n";
    for (size_t c = 0; c < kColumns; ++c) text += "column " + (c < columns.size() ? columns[c] : std::string()) + "\n";
    std::istringstream in(text);
    Position p;
    solver::DealFileError error;
    EXPECT_TRUE(solver::ParseDealFile(in, &p, &error)) << error.line << ": " << error.message;
    return p;
}

// Whether every column can be emptied: a plain search over every position, remembered by column
// heights, draws and waste rank, with no bound and nothing left out.
bool PlainWinnable(const Table& t, std::unordered_map<uint64_t, bool>* memo) {
    if (t.End() != HoleEnd::kNone) return t.End() == HoleEnd::kWon;
    uint64_t key = t.position().stock.size();
    for (const auto& column : t.position().columns) key = key * 64 + column.size();
    key = key * 16 + static_cast<uint64_t>(RankOf(t.position().waste));
    const auto found = memo->find(key);
    if (found != memo->end()) return found->second;
    bool won = false;
    for (const Move& m : t.LegalMoves()) {
        Table next = t;
        next.Apply(m);
        if (PlainWinnable(next, memo)) {
            won = true;
            break;
        }
    }
    memo->emplace(key, won);
    return won;
}

struct Case {
    const char* name;
    std::string waste;
    std::string stock;
    std::vector<std::string> columns;  // each from the first card dealt to the top
    bool winnable;                     // what the plain search finds
    bool islandsSayMay;
};

TEST(IslandBound, HandMadePositionsShowEachCount) {
    const std::vector<Case> cases = {
        // The waste brings one coming and 5 and T are islands apart: the T stays.
        {"two islands, one coming", "4C", "", {"5C", "TC"}, false, false},
        {"two islands, the stock's 9 comes to the T", "4C", "9C", {"5C", "TC"}, true, true},
        // The same cards: in one column the T parts the 5 from the 6, which then need two comings.
        {"one island parted in a column", "7C", "9C", {"5C TC 6D"}, false, false},
        {"the same cards in three columns", "7C", "9C", {"5C", "TC", "6D"}, true, true},
        {"a part for each coming", "7C", "9C 4C", {"5C TC 6D"}, true, true},
        // A joker in the columns carries the plays to any island, one in the stock comes to any.
        {"a column joker bridges the gap", "4C", "", {"5C", "JK", "TC"}, true, true},
        {"a stock joker comes to any island", "4C", "JK", {"5C", "TC"}, true, true},
        // The king and the ace are neighbours: one island across the round's end.
        {"king and ace are one island", "QC", "", {"KC", "AC"}, true, true},
        {"a stock king comes to the aces", "7C", "KC", {"AC", "6C"}, true, true},
        {"a third island past the king and the ace", "QC", "", {"KC", "AC", "6C"}, false, false},
        // Two fives and nothing next to them: each needs a coming of its own, and the T one more.
        {"an island's lack", "4C", "9C", {"5C", "5D", "TC"}, false, false},
        {"an island's lack met by the stock", "4C", "6C 9C", {"5C", "5D", "TC"}, true, true},
        // One island: left to the search, which rules it out at once.
        {"one island", "4C", "", {"5C", "5D"}, false, true},
        // Every rank in the columns: no gap, no island to count.
        {"no gap", "2C", "", {"AC 2D 3C 4D", "5C 6D 7C 8D", "9C TD JC QD", "KC"}, false, true},
    };
    for (const Case& c : cases) {
        const Position p = Parse(c.waste, c.stock, c.columns);
        std::unordered_map<uint64_t, bool> memo;
        EXPECT_EQ(PlainWinnable(Table(p), &memo), c.winnable) << c.name;
        EXPECT_EQ(Ask(p, p).islands, c.islandsSayMay) << c.name;
    }
    // A card drawn already brings nothing: with the 9 drawn onto the waste, the T under the J has
    // no coming left (the waste takes no top).
    const Position before = Parse("8C", "9C 5C", {"TC JC", "4C"});
    Position drawn = before;
    drawn.waste = drawn.stock.front();
    drawn.stock.erase(drawn.stock.begin());
    EXPECT_TRUE(Ask(before, before).islands);
    EXPECT_FALSE(Ask(before, drawn).islands);
    // A column's parts take their comings in the order of the draws: the five on top, then the T,
    // then the five under it. With the 9 drawn first, only one five can follow it: enough cards
    // of each kind, in an order that cannot do it.
    const Position inOrder = Parse("KC", "6C 9C 4C", {"5C TC 5D"});
    const Position outOfOrder = Parse("KC", "9C 6C 4C", {"5C TC 5D"});
    std::unordered_map<uint64_t, bool> memoIn;
    std::unordered_map<uint64_t, bool> memoOut;
    EXPECT_TRUE(PlainWinnable(Table(inOrder), &memoIn));
    EXPECT_FALSE(PlainWinnable(Table(outOfOrder), &memoOut));
    EXPECT_TRUE(Ask(inOrder, inOrder).islands);
    EXPECT_FALSE(Ask(outOfOrder, outOfOrder).islands);
    EXPECT_TRUE(Ask(outOfOrder, outOfOrder).rankCounts);
    // The parted column is a loss the rank counts cannot see.
    const Position parted = Parse("7C", "9C", {"5C TC 6D"});
    EXPECT_TRUE(Ask(parted, parted).rankCounts);
}

// Random deals of the game's shape and smaller, played at random from the opening: at every
// position on the way, a "no" of the bound must be a position no win passes through.
TEST(IslandBound, NeverRulesOutAPositionAWinPassesThrough) {
    std::mt19937 rng(20261224);
    int checked = 0;
    int winnable = 0;
    int ruledOut = 0;
    int ruledOutPastRankCounts = 0;
    for (int deal = 0; deal < 120; ++deal) {
        std::vector<int> deck;
        for (int v = 0; v < 52; ++v) deck.push_back(v);
        for (int j = static_cast<int>(rng() % 5); j > 0; --j) deck[static_cast<size_t>(j * 9)] = solver::kJoker;
        std::shuffle(deck.begin(), deck.end(), rng);
        Position start;
        size_t k = 0;
        for (auto& column : start.columns)
            for (int n = 1 + static_cast<int>(rng() % 4); n > 0; --n) column.push_back(deck[k++]);
        for (int n = 3 + static_cast<int>(rng() % 10); n > 0; --n) start.stock.push_back(deck[k++]);
        start.waste = deck[k++];

        std::unordered_map<uint64_t, bool> memo;
        Table t(start);
        while (t.End() == HoleEnd::kNone) {
            const Asked asked = Ask(start, t.position());
            const bool won = PlainWinnable(t, &memo);
            ASSERT_TRUE(asked.islands || !won) << "deal " << deal << ", " << checked << " positions in";
            ++checked;
            winnable += won ? 1 : 0;
            ruledOut += asked.islands ? 0 : 1;
            ruledOutPastRankCounts += !asked.islands && asked.rankCounts ? 1 : 0;
            // Mostly along a winning line, so that most positions asked about can be won (a wrong
            // "no" shows only there), now and then off it.
            const std::vector<Move> moves = t.LegalMoves();
            std::vector<Move> winning;
            for (const Move& m : moves) {
                Table next = t;
                next.Apply(m);
                if (PlainWinnable(next, &memo)) winning.push_back(m);
            }
            const std::vector<Move>& from = !winning.empty() && rng() % 5 != 0 ? winning : moves;
            t.Apply(from[rng() % from.size()]);
        }
    }
    // Enough of each kind: winnable positions, where a wrong "no" would show, and positions the
    // bound rules out that the rank counts let through.
    EXPECT_GT(winnable, 300);
    EXPECT_GT(ruledOut, 100);
    EXPECT_GT(ruledOutPastRankCounts, 30);
}

}  // namespace
