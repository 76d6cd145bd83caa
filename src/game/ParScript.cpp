#include "game/ParScript.h"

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

void ParScript::StartDeal() {
    const DeckManager& deck = *_deckManager;
    std::vector<int> values;
    for (int i = 0; i < kCardsPerDeal; ++i) values.push_back(DeckValue(deck, i));
    // The opening position follows from the card order alone, so the search starts with the deal.
    parSearch_ = std::make_unique<solver::Search>(solver::Position::FromDeal(values), solver::Question::kBest);
    lastFrameNodes += parSearch_->nodes();  // the first position, taken when the search is made
    markSearch_.reset();
    tableSignature_.clear();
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

    solver::Position table;
    if (deal && TableSettled(&table)) {
        std::vector<int> signature{static_cast<int>(deck.dealerDeckArray.size()),
                                   static_cast<int>(deck.usedDeckArray.size())};
        for (const auto& column : deck.tableauDeckArray) signature.push_back(static_cast<int>(column.size()));
        if (signature != tableSignature_) {
            // Every move and every undo asks again, from the table as it now stands.
            tableSignature_ = signature;
            markSearch_ = std::make_unique<solver::Search>(table, solver::Question::kWinnable);
            lastFrameNodes += markSearch_->nodes();
            mark_ = solver::Verdict::kUnknown;
        }
    }

    // The par first, then the mark, within one slice together.
    uint64_t left = lastFrameNodes < kSliceNodes ? kSliceNodes - lastFrameNodes : 0;
    for (solver::Search* search : {parSearch_.get(), markSearch_.get()}) {
        if (!search || search->Done() || left == 0) continue;
        const uint64_t before = search->nodes();
        search->Advance(left);
        const uint64_t used = search->nodes() - before;
        lastFrameNodes += used;
        left = used < left ? left - used : 0;
    }
    if (parSearch_ && parSearch_->Done() && parSearch_->answer().bestKnown) {
        parKnown_ = true;
        par_ = parSearch_->answer().best;
    }
    if (markSearch_ && markSearch_->Done()) mark_ = markSearch_->answer().winnable;
    RecordHole();
    Show();
}

void ParScript::Show() {
    if (parTxt) {
        std::string text = "...";
        if (parKnown_) text = par_ > 0 ? "+" + std::to_string(par_) : std::to_string(par_);
        if (parSearch_ && parSearch_->Done() && !parKnown_) text = "?";
        parTxt->text = text;
    }
    if (markTxt) {
        // "can't be won" only once proven; nothing while the search runs or gave up.
        markTxt->text = mark_ == solver::Verdict::kYes ? kWinnableText : mark_ == solver::Verdict::kNo ? kLostText : "";
    }
}

}  // namespace quillory
