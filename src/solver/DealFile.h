#pragma once
// The deal file: plain text, one pile a line, `#` starts a comment.
//   composition 0          optional, 0 (default), 1 or 2: which cards the deal may hold
//   waste QD               the waste pile's top card
//   stock QH TD 4C ...     from the next card to draw
//   column 9H KC QS 2S 3C  seven of them, each from the first card dealt to the playable one
#include <istream>
#include <string>

#include "solver/Position.h"

namespace solver {

struct DealFileError {
    int line = 0;  // 1-based; the last line for something missing at the end
    std::string message;
};

// False, with the first problem in `error`, for a malformed file.
bool ParseDealFile(std::istream& in, Position* out, DealFileError* error);

// How often deck value `v` may occur in a deal of composition 0, 1 or 2 (the joker up to 5 times).
int MaxCopies(int composition, int deckValue);

}  // namespace solver
