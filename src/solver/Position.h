#pragma once
// A hole as the table holds it, in the solver's own terms: seven columns, the stock in drawing order
// and the waste pile's top card, all as deck values (0 to 51 the standard cards, 52 the joker).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace solver {

constexpr int kColumns = 7;
constexpr int kJoker = 52;
constexpr int kJokerRank = 14;
// Column heights and the stock position are packed in six bits each.
constexpr int kMaxPileSize = 63;

// 1 ace .. 13 king for deck values 0 to 51, 14 for the joker (and for anything out of range).
inline int RankOf(int deckValue) { return deckValue >= 0 && deckValue < 52 ? deckValue % 13 + 1 : kJokerRank; }

// The rank rule: `candidate` may go onto `waste` (ranks 1 to 14; 0 means no waste card).
inline bool CanPlayOn(int candidate, int waste) {
    if (waste == 0) return false;
    return candidate == waste + 1 || candidate == waste - 1 || candidate == kJokerRank || waste == kJokerRank ||
           (waste == 1 && candidate == 13) || (waste == 13 && candidate == 1);
}

struct Position {
    // Entry 0 of a column is the first card dealt, the last entry the playable top.
    std::array<std::vector<int>, kColumns> columns;
    // Entry 0 is the next card to draw.
    std::vector<int> stock;
    // The waste pile's top card, -1 when the pile is empty.
    int waste = -1;

    // The opening position of a deal of 52 deck values: card k in column k % 7 for k < 35, card 35
    // drawn as the opening card, 36 to 51 the stock.
    static Position FromDeal(const std::vector<int>& deckValues);
    // Whether every pile fits the solver's packed state.
    bool Fits() const;
};

struct Move {
    enum Kind : uint8_t { kDraw, kPlay };
    static constexpr uint8_t kNoColumn = 0xff;
    Kind kind = kDraw;
    uint8_t column = kNoColumn;  // 0 to 6 for a play; unsigned, so an index is never negative
    bool operator==(const Move& o) const { return kind == o.kind && column == o.column; }
};

// The end of a hole: won when every column is empty (score minus the stock left), lost when the
// stock is empty and no column top can be played (score the cards left in the columns).
enum class HoleEnd { kNone, kWon, kLost };

// A position played move by move with the game's rules; used to replay and check lines.
class Table {
public:
    explicit Table(const Position& p) : position_(p) {}
    const Position& position() const { return position_; }
    // False (and nothing changes) when the move is not legal here or the hole is over.
    bool Apply(const Move& m);
    bool CanPlay(size_t column) const;
    HoleEnd End() const;
    // The hole score of the ended hole (0 while it goes on).
    int Score() const;
    std::vector<Move> LegalMoves() const;

private:
    Position position_;
};

// Card text: rank A 2 3 4 5 6 7 8 9 T J Q K and suit C S D H, the joker JK.
std::string CardText(int deckValue);
// -1 when the text names no card.
int ParseCard(const std::string& text);
// "c3:QS" for a play from the third column (columns counted from 1), "d:4H" for a draw.
std::string MoveText(const Move& m, const Position& before);
// Each move of the line written from the position it starts from.
std::vector<std::string> LineText(const Position& start, const std::vector<Move>& line);

}  // namespace solver
