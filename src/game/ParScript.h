#pragma once
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"
#include "solver/Solver.h"

namespace quillory {

class DeckManager;

// The hole's par (the best score its deal allows) and whether the hole can still be won from the
// table as it stands, found by the solver a slice of positions a frame so that no frame waits for
// it. Both show in the header while the "Par" setting is on.
//
// The mark searches only what the hole has not yet told it. Every verdict is kept by position for
// the rest of the hole (an undo goes back to a known one), a forward move from a lost table is
// lost, every table along a winning line can be won, and the searches of one hole share their
// transposition table: they are all of the same deal, so what one proved stays true for the next.
class ParScript : public engine::Component {
public:
    // About 1.4 ms of search on the development machine, inside the 2 ms a frame may give it. The
    // browser build searches about four times slower (wasm), so its slice is a third as long, and
    // it also stops after 1.5 ms, looking at the clock every 50 positions: some of its slices took
    // 4-8 ms. (Native slices are counted in positions alone, so the headless game reproduces every
    // frame's search exactly.)
    //
    // That slice holds while the par search runs: the deal, whose frames draw the most. After it,
    // only the mark searches, after a move, while a card flies or nothing moves and a frame draws
    // little: natively it then takes kMarkSliceNodes, about 3 ms, which answers sooner and spends
    // less in all (fewer frames that only search, and the table stays in the cache for longer):
    // over 12 cards turned in the window, 1500 positions a frame took 7 % more CPU than 4000.
#if defined(__EMSCRIPTEN__)
    static constexpr uint64_t kSliceNodes = 500;
    static constexpr uint64_t kMarkSliceNodes = kSliceNodes;
    static constexpr uint64_t kSliceStepNodes = 50;
    static constexpr std::chrono::microseconds kSliceTime{1500};
#else
    static constexpr uint64_t kSliceNodes = 1500;
    static constexpr uint64_t kMarkSliceNodes = 4000;
#endif
    // The par search's memory: its table stops growing at 2^20 slots (8 MiB) and its list of
    // positions holds 2^19 (4 MiB), so a slow deal holds at most about 15 MiB (while the table
    // doubles) and not 48. Past them it searches more positions for the same par: over the first
    // 1,000 seeds every par is the same and the search about a tenth slower in all.
    static constexpr int kParTableBits = 20;
    static constexpr size_t kParMaxOpen = size_t{1} << 19;
    static solver::SearchLimits ParLimits();

    const char* TypeName() const override { return "ParScript"; }
    void Update(float dt) override;

    bool ParKnown() const { return parKnown_; }
    int Par() const { return par_; }
    // The proven verdict for the table as it stands; kUnknown while the search runs.
    solver::Verdict StillWinnable() const { return mark_; }
    // Positions searched in the last frame: never more than kSliceNodes while the par search runs,
    // than kMarkSliceNodes after it.
    uint64_t lastFrameNodes = 0;

    // Header texts: "Par -9" style value, the mark "still winnable" / "can't be won".
    static constexpr const char* kWinnableText = "still winnable";
    static constexpr const char* kLostText = "can't be won";

    DeckManager* _deckManager = nullptr;
    engine::Text* parTxt = nullptr;
    engine::Text* markTxt = nullptr;
    engine::SceneObject* parBox = nullptr;  // the header box, hidden while the setting is off

private:
    // What the mark knows of one table of the hole; `line` wins from it when it can be won.
    struct Known {
        solver::Verdict verdict = solver::Verdict::kUnknown;
        std::vector<solver::Move> line;
    };
    // A table of the hole: the column heights, the stock left and the waste card.
    using TableKey = std::vector<int>;
    static TableKey KeyOf(const solver::Position& p);
    // The forward move (a draw or a play) that makes `after` of `before`, if there is one.
    static std::optional<solver::Move> MoveBetween(const solver::Position& before, const solver::Position& after);

    // The piles' sizes and the waste's top card: within a deal the table follows from them alone
    // (cards leave and come back at the piles' ends), so the table is read only when they change.
    struct PileSizes {
        size_t columnCount = 0;
        std::array<size_t, solver::kColumns> columns{};
        size_t stock = 0;
        size_t waste = 0;
        int wasteTop = -1;
        bool operator==(const PileSizes&) const = default;
    };
    static PileSizes PilesOf(const DeckManager& deck);

    void StartDeal();
    // The table as it stands, or false while the deal or the end of the hole moves cards.
    bool TableSettled(solver::Position* out) const;
    // A new table: its verdict from what is known, or a search that starts this frame.
    void AskMark(const solver::Position& table);
    // Keeps `known` for `p`, and for a table that can be won every table its line passes as well.
    void Learn(const solver::Position& p, const Known& known);
    // The verdicts that searches brought this frame.
    void TakeAnswers();
    bool SearchPending() const;
    // While a search has positions left, the next frame is due at once: the answer comes on the
    // frames' cadence, not only when something else moves (a clock tick, a tap). Once both
    // searches are done the loop may sleep again.
    engine::Routine KeepSearching();
    void Show();

    // Writes the hole's par once its score is stored and the par is proven, and counts the hole
    // when its score is at or under par.
    void RecordHole();

    const void* deal_ = nullptr;  // the first card object of the deal searched
    int hole_ = -1;               // the hole index of that deal
    bool recorded_ = false;
    solver::Position opening_;  // the deal's opening table, where the mark's searches start
    bool parDone_ = false;      // the par search has answered (and its verdict is in known_)
    std::map<TableKey, Known> known_;
    bool knownChanged_ = false;              // Learn added to known_ since TakeAnswers last looked
    std::optional<PileSizes> piles_;         // as the table was last read
    std::optional<solver::Position> table_;  // the table the mark is for
    // While the mark's search runs: the table before the move that made this one, and that move.
    std::optional<std::pair<solver::Position, solver::Move>> cameFrom_;
    bool searching_ = false;
    std::unique_ptr<solver::Search> parSearch_;  // until it has answered
    // Reused through the hole by Search::Restart, with its table: every entry is a table that
    // cannot be won, true from whichever table the search started, so each move's search starts
    // with what the earlier ones proved (and, by the draws, more: see solver::Search). Over the
    // first 300 seeds, 12 cards turned one after another left a median of about 1.5 MiB in it
    // and at most 16 MiB. Dropping it at the next move once past 1 MiB, as before, took 60 % more
    // positions over 100 seeds; a table that stops growing at 4 MiB drops new entries on a few
    // deals, and a search then slows down by millions of positions.
    std::unique_ptr<solver::Search> markSearch_;
    bool parKnown_ = false;
    int par_ = 0;
    solver::Verdict mark_ = solver::Verdict::kUnknown;
};

}  // namespace quillory
