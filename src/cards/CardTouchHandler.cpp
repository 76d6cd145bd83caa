#include "cards/CardTouchHandler.h"

#include "ads/AnalyticsEvents.h"
#include "cards/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"

namespace quillory {

void CardTouchHandler::Start() { Cache(); }

void CardTouchHandler::Cache() {
    _layoutRect = object();
    _card = object()->GetComponent<Card>();
    _imageHolder = _card ? _card->_imageHolder : nullptr;
}

void CardTouchHandler::OnPointerClick() {
    // A tap can reach a card made earlier in the same frame, before its Start has run.
    if (!_card) Cache();
    GameScript* game = GameScript::Instance;
    if (!_card || !game || !game->_deckManager) return;
    // Until the stock is laid out the table is incomplete: a card still at the dealer carries its
    // card index as its owner, and card 7 would read as a stock card and draw in mid-deal.
    if (!game->CanPressBtns()) return;
    DeckManager& deck = *game->_deckManager;
    const int c = _card->cardValue;
    const int o = _card->ownerDeckIndex;

    if (!_card->canMove) {
        if (o == 7 && !game->isGameCompleted) {
            game->DeckToOpen(1);
            Services().analytics->LogEvent(AnalyticsEvents::kCardDraw);
        }
        return;
    }
    if (game->isGameCompleted) return;

    const Card* waste = deck.CardAt(deck.WasteTop());
    const bool inColumn = o >= 0 && o < static_cast<int>(deck.tableauDeckArray.size()) &&
                          !deck.tableauDeckArray[static_cast<size_t>(o)].empty() &&
                          deck.tableauDeckArray[static_cast<size_t>(o)].back() == _card->sequence;
    if (waste && inColumn && GameScript::CanPlayOn(c, waste->cardValue)) {
        deck.tableauDeckArray[static_cast<size_t>(o)].pop_back();
        game->MakeValidMove(_card->sequence);
        Services().analytics->LogEvent(AnalyticsEvents::kMoveMade);
    }
    if (keys::Vib.Read(*Services().prefs) == 1) Services().vibration->Vibrate();
}

}  // namespace quillory
