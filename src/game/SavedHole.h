#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class Preferences;
class DebugLog;
}  // namespace platform

namespace quillory {

// The hole in play as the store keeps it, so that a quit, a crash or a kill loses nothing: the deal
// (its seed, mode and composition, and the card order they gave), each pile's cards in order, the
// faces of the settled table, the move counter, the clock, the undo record and the hole of the
// course. It is written in the same group as the store writes of each move, so the integers and the
// record always describe the same moment.
//
// The record is a short text of one field a line, its version first and a checksum of the lines
// before it last. It is read back only when the checksum holds, every field is in range, the card
// order is what the seed deals, and the piles are a table the rules can reach from that deal.
struct SavedHole {
    static constexpr int kVersion = 1;
    static constexpr int kCards = 52;
    static constexpr int kColumns = 7;
    static constexpr int kDealtToColumns = 35;  // cards 0..34 go to the columns, card i to column i % 7
    static constexpr int kFromStock = 7;        // where a waste card came from, when not a column

    int32_t seed = 0;
    int32_t mode = 1;                                // "LastMode": 1 the normal course, 2 the daily one
    int32_t composition = 0;                         // "currGame"
    int32_t courseHoles = 9;                         // "TotalHoles"
    int32_t hole = 0;                                // "CurrHoles" while the hole is played: the holes played before it
    std::vector<int> deck;                           // each card's deck value (0..51, 52 a joker), by card index
    std::vector<int> stock;                          // card indexes, the next draw first
    std::vector<int> waste;                          // card indexes, the bottom first
    std::array<std::vector<int>, kColumns> columns;  // card indexes, the bottom first
    int32_t moves = 0;                               // the move counter (of the course)
    int32_t clock = 0;                               // the clock's seconds (of the course)
    bool undoDraw = false;                           // the last move was a draw that can still be undone

    // The table just dealt, before the opening draw: every column full, the rest in the stock.
    void LayOutDeal();
    // Where a waste card came from: its column, or kFromStock.
    static int Origin(int card) { return card < kDealtToColumns ? card % kColumns : kFromStock; }
    // The faces of the settled table by card index, '1' up: the waste and each column's top.
    std::string Faces() const;
};

std::string EncodeSavedHole(const SavedHole& hole);
// A record's lines with its checksum line after them.
std::string SealSavedHole(const std::string& body);
// The record's hole, or nothing with the reason in `why`.
std::optional<SavedHole> DecodeSavedHole(const std::string& record, std::string& why);

// The stored hole when there is one that can be played on: a record that decodes and belongs to the
// course the store holds (its hole, length, mode, composition and move counter). Nothing, with an
// empty `why`, when none is kept or the course has not begun ("IsNewGame" 1: its first deal replaces
// the record); nothing with the reason when the record cannot be used.
std::optional<SavedHole> LoadSavedHole(platform::Preferences& prefs, std::string& why);

// Moves a record that cannot be used to the set-aside slot (one group), with one log line. Returns
// the notice for the player, or "" when nothing was set aside.
std::string SetAsideUnusableSavedHole(platform::Preferences& prefs, platform::DebugLog& log);

// What the player is told, once, when a saved hole had to be set aside.
inline constexpr const char* kSavedHoleSetAsideNotice =
    "The hole you were playing could not be restored, so it starts again with a fresh deal.";

}  // namespace quillory
