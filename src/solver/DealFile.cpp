/*
 * Reads a deal from text into a Position and checks it against the card limits of its composition.
 * ParseDealFile goes line by line, filling a local Position and noting each card with its line
 * number. Missing piles, the card total and the copies are checked only after the last line,
 * because the composition line may come after the piles. The first problem ends the parse through
 * Fail, and the caller's Position is written only on success.
 */
#include "solver/DealFile.h"

#include <array>
#include <sstream>
#include <utility>
#include <vector>

namespace solver {

namespace {
constexpr int kMaxJokers = 5;
constexpr int kCardsPerDeal = 52;

// A word of the file in double quotes for a message: a byte that is not printable ASCII written
// as \xHH, and a long word cut short with "...", so the message stays one short line of text.
std::string Quoted(const std::string& word) {
    constexpr size_t kShown = 24;
    std::string q = "\"";
    for (size_t i = 0; i < word.size() && i < kShown; ++i) {
        // Plain char may be signed: a byte such as 0xC3 would then be negative and index kHex out
        // of bounds. As unsigned it gives 12 and 3, written \xC3.
        const auto u = static_cast<unsigned char>(word[i]);
        // The backslash is escaped too, as \x5C, so that one in the word is not taken for the
        // start of an escape.
        if (u > 0x20 && u < 0x7f && u != '\\') {
            q += word[i];
            continue;
        }
        static constexpr char kHex[] = "0123456789ABCDEF";
        q += "\\x";
        q += kHex[u >> 4];
        q += kHex[u & 15];
    }
    if (word.size() > kShown) q += "...";
    return q + "\"";
}

// Returns false so that a check can report and leave in one statement; with a null `error` the
// message is dropped.
bool Fail(DealFileError* error, int line, std::string message) {
    if (error) *error = DealFileError{line, std::move(message)};
    return false;
}
}  // namespace

int MaxCopies(int composition, int deckValue) {
    // Tested first, so the joker's limit holds whatever the composition; for other values, 0 means
    // the card cannot occur.
    if (deckValue == kJoker) return kMaxJokers;
    if (deckValue < 0 || deckValue > kJoker) return 0;
    switch (composition) {
        case 0: return 1;
        case 1: return deckValue >= 13 && deckValue <= 38 ? 4 : 0;
        case 2: return 2;
        default: return 0;
    }
}

bool ParseDealFile(std::istream& in, Position* out, DealFileError* error) {
    Position p;
    int composition = 0;
    int compositionLine = 0;
    int wasteLine = 0;
    int stockLine = 0;
    int columns = 0;
    int lineNo = 0;
    // Kept in file order, so that the copy check can name the line where a limit is first passed.
    std::vector<std::pair<int, int>> seen;  // deck value, line
    std::string raw;
    while (std::getline(in, raw)) {
        ++lineNo;
        const size_t hash = raw.find('#');
        if (hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        std::string keyword;
        // Blank and comment-only lines are skipped but already counted, so line numbers match the
        // file.
        if (!(words >> keyword)) continue;
        std::vector<int> cards;
        std::vector<std::string> tokens;
        for (std::string t; words >> t;) tokens.push_back(t);

        if (keyword == "composition") {
            // Line numbers start at 1, so 0 doubles as "not seen yet", here and for waste and
            // stock.
            if (compositionLine)
                return Fail(error, lineNo,
                            "a second composition line (the first is line " + std::to_string(compositionLine) + ")");
            if (tokens.size() != 1 || (tokens[0] != "0" && tokens[0] != "1" && tokens[0] != "2"))
                return Fail(error, lineNo, "the composition is 0, 1 or 2");
            composition = tokens[0][0] - '0';
            compositionLine = lineNo;
            continue;
        }
        if (keyword != "waste" && keyword != "stock" && keyword != "column")
            return Fail(error, lineNo,
                        "unknown line " + Quoted(keyword) + "; a line is waste, stock, column or composition");
        for (const std::string& t : tokens) {
            const int v = ParseCard(t);
            if (v < 0)
                return Fail(error, lineNo,
                            Quoted(t) + " is not a card (a rank A 2 3 4 5 6 7 8 9 T J Q K and a suit C S D H, or JK)");
            cards.push_back(v);
            seen.emplace_back(v, lineNo);
        }
        if (keyword == "waste") {
            if (wasteLine)
                return Fail(error, lineNo, "a second waste line (the first is line " + std::to_string(wasteLine) + ")");
            if (cards.size() != 1) return Fail(error, lineNo, "the waste line holds exactly one card, its top");
            p.waste = cards[0];
            wasteLine = lineNo;
        } else if (keyword == "stock") {
            if (stockLine)
                return Fail(error, lineNo, "a second stock line (the first is line " + std::to_string(stockLine) + ")");
            p.stock = cards;
            stockLine = lineNo;
        } else {
            // Tested before the write: `columns` indexes places 0 to 6, and an eighth would fall
            // outside the array. A column line without cards still counts as one.
            if (columns == kColumns) return Fail(error, lineNo, "an eighth column; a deal has seven");
            p.columns[static_cast<size_t>(columns++)] = cards;
        }
    }
    const int last = lineNo > 0 ? lineNo : 1;
    if (columns != kColumns)
        return Fail(error, last,
                    std::to_string(columns) + " column line" + (columns == 1 ? "" : "s") + "; a deal has seven");
    if (!wasteLine) return Fail(error, last, "no waste line");
    if (!stockLine) return Fail(error, last, "no stock line");
    if (static_cast<int>(seen.size()) > kCardsPerDeal)
        return Fail(error, last, std::to_string(seen.size()) + " cards; a deal has 52");
    std::array<int, kJoker + 1> count{};
    for (const auto& [v, line] : seen) {
        if (++count[static_cast<size_t>(v)] <= MaxCopies(composition, v)) continue;
        const int allowed = MaxCopies(composition, v);
        std::string why = allowed == 0
                              ? " cannot occur in a deal of composition " + std::to_string(composition)
                              : " occurs more than " + std::to_string(allowed) + " time" + (allowed == 1 ? "" : "s") +
                                    " in a deal of composition " + std::to_string(composition);
        return Fail(error, line, CardText(v) + why);
    }
    *out = p;
    return true;
}

}  // namespace solver
