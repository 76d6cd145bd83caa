// libFuzzer harness for the deal-file reader (`quillory-headless --solve FILE`). Beyond not
// crashing on any bytes: a rejected file names a line of the file and says why on one short line
// of plain text; an accepted one is a deal (seven columns, at most 52 cards, none more often than
// a deck allows), and the solver, run on it for a few thousand positions, answers only with lines
// that replay to what it claims.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "solver/DealFile.h"
#include "solver/Position.h"
#include "solver/Solver.h"

namespace {

constexpr uint64_t kBudget = 3000;

bool IsOneShortLine(const std::string& s) {
    if (s.empty() || s.size() > 300) return false;
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) return false;
    }
    return true;
}

int LineCount(const std::string& text) {
    int lines = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

// Plays `line` from `p`; true when every move is legal and the hole ends with `score`, or, for a
// line that need not end the hole (`score` unset), when it empties every column.
bool Replays(const solver::Position& p, const std::vector<solver::Move>& line, const int* score) {
    solver::Table t(p);
    for (const solver::Move& m : line)
        if (!t.Apply(m)) return false;
    if (!score) return t.End() == solver::HoleEnd::kWon;
    return t.End() != solver::HoleEnd::kNone && t.Score() == *score;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::istringstream in(text);
    solver::Position p;
    solver::DealFileError error;
    if (!solver::ParseDealFile(in, &p, &error)) {
        FUZZ_REQUIRE(error.line >= 1 && error.line <= std::max(1, LineCount(text)));
        FUZZ_REQUIRE(IsOneShortLine(error.message));
        return 0;
    }
    size_t cards = p.stock.size() + (p.waste >= 0 ? 1 : 0);
    std::array<int, solver::kJoker + 1> copies{};
    FUZZ_REQUIRE(p.waste >= 0 && p.waste <= solver::kJoker);
    ++copies[static_cast<size_t>(p.waste)];
    for (int v : p.stock) {
        FUZZ_REQUIRE(v >= 0 && v <= solver::kJoker);
        ++copies[static_cast<size_t>(v)];
    }
    for (const auto& column : p.columns) {
        cards += column.size();
        for (int v : column) {
            FUZZ_REQUIRE(v >= 0 && v <= solver::kJoker);
            ++copies[static_cast<size_t>(v)];
        }
    }
    FUZZ_REQUIRE(cards <= 52 && p.Fits());
    for (size_t v = 0; v < copies.size(); ++v) FUZZ_REQUIRE(copies[v] <= (v == solver::kJoker ? 5 : 4));

    for (solver::Question q : {solver::Question::kWinnable, solver::Question::kBest}) {
        solver::Search search(p, q, kBudget);
        search.Advance(kBudget + 1);
        FUZZ_REQUIRE(search.Done());
        const solver::Answer& a = search.answer();
        FUZZ_REQUIRE(a.nodes <= kBudget + 1);
        if (a.winnable == solver::Verdict::kYes) FUZZ_REQUIRE(Replays(p, a.winLine, nullptr));
        if (a.bestKnown && q == solver::Question::kBest) FUZZ_REQUIRE(Replays(p, a.bestLine, &a.best));
    }
    return 0;
}
