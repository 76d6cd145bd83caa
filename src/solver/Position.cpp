/*
 * Deals a hole into seven columns, waste and stock, and plays it by the rules one move at a time.
 * Table asks End before it lists or applies a move, and End and LegalMoves both rely on CanPlay,
 * so a single test decides what is playable. The text functions turn cards and moves into short
 * strings, and cards back into deck values.
 */
#include "solver/Position.h"

namespace solver {

namespace {
const char kRanks[] = "A23456789TJQK";
const char kSuits[] = "CSDH";
}  // namespace

Position Position::FromDeal(const std::vector<int>& deckValues) {
    Position p;
    const int n = static_cast<int>(deckValues.size());
    // Card 30 lands in column 30 % 7 = 2 as its fifth and top card. A short deal leaves the later
    // piles empty and the waste at -1.
    for (int k = 0; k < n && k < 35; ++k)
        p.columns[static_cast<size_t>(k % kColumns)].push_back(deckValues[static_cast<size_t>(k)]);
    if (n > 35) p.waste = deckValues[35];
    for (int k = 36; k < n && k < 52; ++k) p.stock.push_back(deckValues[static_cast<size_t>(k)]);
    return p;
}

bool Position::Fits() const {
    for (const auto& column : columns)
        if (column.size() > static_cast<size_t>(kMaxPileSize)) return false;
    return stock.size() <= static_cast<size_t>(kMaxPileSize);
}

bool Table::CanPlay(size_t column) const {
    if (column >= position_.columns.size()) return false;
    const auto& pile = position_.columns[column];
    // The waste must be tested for -1 first: RankOf gives -1 the joker's rank, which would take
    // every top.
    return !pile.empty() && position_.waste >= 0 && CanPlayOn(RankOf(pile.back()), RankOf(position_.waste));
}

HoleEnd Table::End() const {
    bool empty = true;
    for (const auto& column : position_.columns)
        if (!column.empty()) empty = false;
    // Tested before the stock, so clearing the columns wins even with cards undrawn. Otherwise any
    // stock card keeps the hole going, since a draw is still possible.
    if (empty) return HoleEnd::kWon;
    if (!position_.stock.empty()) return HoleEnd::kNone;
    for (size_t c = 0; c < position_.columns.size(); ++c)
        if (CanPlay(c)) return HoleEnd::kNone;
    return HoleEnd::kLost;
}

int Table::Score() const {
    switch (End()) {
        // Three cards undrawn score -3; a win on the last card scores 0, the same as a hole still
        // going on.
        case HoleEnd::kWon: return -static_cast<int>(position_.stock.size());
        case HoleEnd::kLost: {
            int left = 0;
            for (const auto& column : position_.columns) left += static_cast<int>(column.size());
            return left;
        }
        case HoleEnd::kNone: break;
    }
    return 0;
}

bool Table::Apply(const Move& m) {
    if (End() != HoleEnd::kNone) return false;
    if (m.kind == Move::kDraw) {
        if (position_.stock.empty()) return false;
        position_.waste = position_.stock.front();
        position_.stock.erase(position_.stock.begin());
        return true;
    }
    // CanPlay also rejects kNoColumn, as 255 is out of range.
    if (!CanPlay(m.column)) return false;
    auto& pile = position_.columns[m.column];
    position_.waste = pile.back();
    pile.pop_back();
    return true;
}

std::vector<Move> Table::LegalMoves() const {
    std::vector<Move> moves;
    if (End() != HoleEnd::kNone) return moves;
    for (size_t c = 0; c < position_.columns.size(); ++c)
        if (CanPlay(c)) moves.push_back(Move{Move::kPlay, static_cast<uint8_t>(c)});
    if (!position_.stock.empty()) moves.push_back(Move{Move::kDraw, Move::kNoColumn});
    return moves;
}

std::string CardText(int deckValue) {
    if (deckValue == kJoker) return "JK";
    if (deckValue < 0 || deckValue > kJoker) return "??";
    // Value 24 is rank index 11 and suit index 1, "QS".
    return std::string{kRanks[deckValue % 13], kSuits[deckValue / 13]};
}

int ParseCard(const std::string& text) {
    if (text == "JK") return kJoker;
    if (text.size() != 2) return -1;
    int rank = -1;
    int suit = -1;
    for (int r = 0; r < 13; ++r)
        if (kRanks[r] == text[0]) rank = r;
    for (int s = 0; s < 4; ++s)
        if (kSuits[s] == text[1]) suit = s;
    return rank < 0 || suit < 0 ? -1 : suit * 13 + rank;
}

std::string MoveText(const Move& m, const Position& before) {
    if (m.kind == Move::kDraw)
        return "d:" + (before.stock.empty() ? std::string("??") : CardText(before.stock.front()));
    const bool inRange = m.column < before.columns.size() && !before.columns[m.column].empty();
    return "c" + std::to_string(m.column + 1) + ":" +
           (inRange ? CardText(before.columns[m.column].back()) : std::string("??"));
}

std::vector<std::string> LineText(const Position& start, const std::vector<Move>& line) {
    std::vector<std::string> out;
    Table table(start);
    for (const Move& m : line) {
        // Written before Apply, while the moved card is still in its pile.
        out.push_back(MoveText(m, table.position()));
        table.Apply(m);
    }
    return out;
}

}  // namespace solver
