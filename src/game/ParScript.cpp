#include "game/ParScript.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

#include "cards/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"

namespace quillory {

namespace {
constexpr int kCardsPerDeal = 52;

int DeckValue(const DeckManager& deck, int index) {
    const Card* card = deck.CardAt(index);
    return card ? card->imageSeq : solver::kJoker;
}
}  // namespace

solver::SearchLimits ParScript::ParLimits() {
    solver::SearchLimits limits;
    limits.tableBits = kParTableBits;
    limits.maxOpen = kParMaxOpen;
    return limits;
}

void ParScript::StartDeal() {
    const DeckManager& deck = *_deckManager;
    std::vector<int> values;
    for (int i = 0; i < kCardsPerDeal; ++i) values.push_back(DeckValue(deck, i));
    // The opening position follows from the card order alone, so the search starts with the deal.
    opening_ = solver::Position::FromDeal(values);
    parSearch_ = std::make_unique<solver::Search>(opening_, solver::Question::kBest, solver::Search::kDefaultBudget,
                                                  ParLimits());
    lastFrameNodes += parSearch_->nodes();  // the first position, taken when the search is made
    parDone_ = false;
    // Nothing learnt of another deal holds for this one.
    markSearch_.reset();
    known_.clear();
    knownChanged_ = false;
    piles_.reset();
    table_.reset();
    cameFrom_.reset();
    searching_ = false;
    parKnown_ = false;
    mark_ = solver::Verdict::kUnknown;
    // The hole this deal is: no par is known for it yet, whatever an older course left there.
    platform::Preferences& prefs = *Services().prefs;
    hole_ = keys::CurrHoles.Read(prefs);
    recorded_ = false;
    // A replay is no hole of the course: its par is shown, never stored or counted.
    if (GameScript::Instance && GameScript::Instance->IsReplayHole()) {
        recorded_ = true;
        return;
    }
    if (const StoredKey* key = keys::HolePar(hole_)) key->Write(prefs, keys::kUnknownPar);
}

void ParScript::RecordHole() {
    if (recorded_ || !parKnown_ || hole_ < 0) return;
    platform::Preferences& prefs = *Services().prefs;
    // The controller stores the hole's score and counts the hole in one step, 1 s after its end.
    if (keys::CurrHoles.Read(prefs) <= hole_) return;
    recorded_ = true;
    const StoredKey* parKey = keys::HolePar(hole_);
    const StoredKey* scoreKey = keys::HoleScore(hole_);
    if (!parKey || !scoreKey) return;
    parKey->Write(prefs, par_);
    const std::optional<int32_t> score = scoreKey->ReadValid(prefs);
    if (score && *score <= par_) {
        const int32_t n = keys::HolesAtOrUnderPar.ReadChecked(prefs);
        if (n < keys::kInt32Max) keys::HolesAtOrUnderPar.Write(prefs, n + 1);
    }
}

bool ParScript::TableSettled(solver::Position* out) const {
    const DeckManager& deck = *_deckManager;
    if (deck.usedDeckArray.empty() || deck.tableauDeckArray.size() != solver::kColumns) return false;
    size_t placed = deck.dealerDeckArray.size() + deck.usedDeckArray.size();
    for (const auto& column : deck.tableauDeckArray) placed += column.size();
    // While cards are dealt, or taken off the table at the end of the hole, not every card is on it.
    if (placed != static_cast<size_t>(kCardsPerDeal) || deck.dealerDeckArray.size() > 16) return false;
    solver::Position p;
    for (size_t c = 0; c < p.columns.size(); ++c)
        for (int index : deck.tableauDeckArray[c]) p.columns[c].push_back(DeckValue(deck, index));
    for (int index : deck.dealerDeckArray) p.stock.push_back(DeckValue(deck, index));
    p.waste = DeckValue(deck, deck.WasteTop());
    *out = p;
    return true;
}

ParScript::PileSizes ParScript::PilesOf(const DeckManager& deck) {
    PileSizes piles;
    piles.columnCount = deck.tableauDeckArray.size();
    for (size_t c = 0; c < piles.columns.size() && c < deck.tableauDeckArray.size(); ++c)
        piles.columns[c] = deck.tableauDeckArray[c].size();
    piles.stock = deck.dealerDeckArray.size();
    piles.waste = deck.usedDeckArray.size();
    piles.wasteTop = deck.WasteTop();
    return piles;
}

ParScript::TableKey ParScript::KeyOf(const solver::Position& p) {
    TableKey key;
    key.reserve(solver::kColumns + 2);
    for (const auto& column : p.columns) key.push_back(static_cast<int>(column.size()));
    key.push_back(static_cast<int>(p.stock.size()));
    key.push_back(p.waste);
    return key;
}

std::optional<solver::Move> ParScript::MoveBetween(const solver::Position& before, const solver::Position& after) {
    const solver::Table from(before);
    for (const solver::Move& m : from.LegalMoves()) {
        solver::Table t = from;
        t.Apply(m);
        const solver::Position& p = t.position();
        if (p.waste == after.waste && p.stock == after.stock && p.columns == after.columns) return m;
    }
    return std::nullopt;
}

void ParScript::Learn(const solver::Position& p, const Known& known) {
    known_.emplace(KeyOf(p), known);
    knownChanged_ = true;
    if (known.verdict != solver::Verdict::kYes) return;
    // Each table the winning line passes through is won by the rest of the line.
    solver::Table t(p);
    for (size_t i = 0; i < known.line.size(); ++i) {
        if (!t.Apply(known.line[i])) return;
        const auto rest = known.line.begin() + static_cast<std::ptrdiff_t>(i + 1);
        known_.emplace(KeyOf(t.position()),
                       Known{solver::Verdict::kYes, std::vector<solver::Move>(rest, known.line.end())});
    }
}

void ParScript::AskMark(const solver::Position& table) {
    const std::optional<solver::Position> before = table_;
    table_ = table;
    cameFrom_.reset();
    searching_ = false;
    mark_ = solver::Verdict::kUnknown;
    if (const auto it = known_.find(KeyOf(table)); it != known_.end()) {
        mark_ = it->second.verdict;
        return;
    }
    const std::optional<solver::Move> move = before ? MoveBetween(*before, table) : std::nullopt;
    if (move) {
        // No move can turn a lost table into one that can be won.
        const auto prev = known_.find(KeyOf(*before));
        if (prev != known_.end() && prev->second.verdict == solver::Verdict::kNo) {
            Learn(table, Known{solver::Verdict::kNo, {}});
            mark_ = solver::Verdict::kNo;
            return;
        }
        cameFrom_.emplace(*before, *move);
    }
    // Every move and every undo to a table not seen yet asks again, from the table as it now
    // stands, with what the earlier searches of the deal found.
    if (!markSearch_) markSearch_ = std::make_unique<solver::Search>(opening_, solver::Question::kWinnable);
    if (!markSearch_->Restart(table))
        markSearch_ = std::make_unique<solver::Search>(table, solver::Question::kWinnable);
    lastFrameNodes += markSearch_->nodes();
    searching_ = true;
}

void ParScript::TakeAnswers() {
    if (parSearch_ && parSearch_->Done()) {
        const solver::Answer& a = parSearch_->answer();
        if (a.bestKnown) {
            parKnown_ = true;
            par_ = a.best;
        }
        // The par search answers whether the opening table can be won, with a line when it can.
        if (a.winnable != solver::Verdict::kUnknown)
            Learn(opening_, Known{a.winnable, a.winLine.empty() ? a.bestLine : a.winLine});
        // Its table (up to 8 MiB on a slow deal) is of no more use.
        parSearch_.reset();
        parDone_ = true;
    }
    if (searching_ && markSearch_->Done()) {
        const solver::Answer& a = markSearch_->answer();
        Learn(*table_, Known{a.winnable, a.winLine});
        if (cameFrom_ && a.winnable == solver::Verdict::kYes) {
            // The table before the move wins by the move and the line found.
            std::vector<solver::Move> line{cameFrom_->second};
            line.insert(line.end(), a.winLine.begin(), a.winLine.end());
            Learn(cameFrom_->first, Known{solver::Verdict::kYes, line});
        }
        searching_ = false;
        cameFrom_.reset();
    }
    // What known_ says of the table as it stands changes only when something was learnt (a new
    // table looks itself up in AskMark).
    if (!knownChanged_) return;
    knownChanged_ = false;
    if (searching_ && table_) {
        // Another search may have answered for this table meanwhile.
        if (const auto it = known_.find(KeyOf(*table_)); it != known_.end()) {
            mark_ = it->second.verdict;
            searching_ = false;
            cameFrom_.reset();
        }
    }
    if (!searching_ && table_) {
        if (const auto it = known_.find(KeyOf(*table_)); it != known_.end()) mark_ = it->second.verdict;
    }
}

void ParScript::Update(float) {
    lastFrameNodes = 0;
    if (!_deckManager) return;
    const bool on = keys::Par.Read(*Services().prefs) == 1;
    for (engine::SceneObject* shown : {parBox, markTxt ? markTxt->object() : nullptr})
        if (shown && shown->activeSelf() != on) shown->SetActive(on);
    if (!on) return;

    const DeckManager& deck = *_deckManager;
    const void* deal = deck.cardsList.size() == static_cast<size_t>(kCardsPerDeal) ? deck.CardAt(0) : nullptr;
    if (deal && deal != deal_) {
        deal_ = deal;
        StartDeal();
    }
    RecordHole();

    const PileSizes piles = PilesOf(deck);
    if (deal && piles_ != piles) {
        piles_ = piles;
        solver::Position table;
        if (TableSettled(&table) && (!table_ || KeyOf(table) != KeyOf(*table_))) AskMark(table);
    }

    // The par first, then the mark, within one slice together.
    const uint64_t slice = parSearch_ ? kSliceNodes : kMarkSliceNodes;
    uint64_t left = lastFrameNodes < slice ? slice - lastFrameNodes : 0;
#if defined(__EMSCRIPTEN__)
    const auto sliceStart = std::chrono::steady_clock::now();
#endif
    for (solver::Search* search : {parSearch_.get(), searching_ ? markSearch_.get() : nullptr}) {
        while (search && !search->Done() && left > 0) {
            const uint64_t before = search->nodes();
#if defined(__EMSCRIPTEN__)
            // wasm's speed varies from frame to frame (code the browser is still compiling,
            // memory it grows), so the slice also ends once it has taken its time.
            if (std::chrono::steady_clock::now() - sliceStart >= kSliceTime) break;
            search->Advance(std::min(left, kSliceStepNodes));
#else
            search->Advance(left);
#endif
            const uint64_t used = search->nodes() - before;
            lastFrameNodes += used;
            left = used < left ? left - used : 0;
        }
    }
    TakeAnswers();
    RecordHole();
    Show();
    if (SearchPending() && RunningRoutineCount() == 0) StartRoutine("KeepSearching", KeepSearching());
}

bool ParScript::SearchPending() const {
    return (parSearch_ && !parSearch_->Done()) || (searching_ && markSearch_ && !markSearch_->Done());
}

engine::Routine ParScript::KeepSearching() {
    while (SearchPending()) co_await engine::NextFrame();
}

void ParScript::Show() {
    if (parTxt) {
        std::string text = "...";
        if (parKnown_) text = par_ > 0 ? "+" + std::to_string(par_) : std::to_string(par_);
        if (parDone_ && !parKnown_) text = "?";
        parTxt->text = text;
    }
    if (markTxt) {
        // "can't be won" only once proven; nothing while the search runs or gave up.
        markTxt->text = mark_ == solver::Verdict::kYes ? kWinnableText : mark_ == solver::Verdict::kNo ? kLostText : "";
    }
}

}  // namespace quillory
