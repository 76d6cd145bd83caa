#include "cards/CardTouchHandler.h"

#include <cmath>

#include "ads/AnalyticsEvents.h"
#include "cards/Card.h"
#include "cards/PlaceHolderManagerScript.h"
#include "cards/SoundManagerScript.h"
#include "engine/Scene.h"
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

const Card* CardTouchHandler::CardOf() const { return _card ? _card : object()->GetComponent<Card>(); }

bool CardTouchHandler::IsStockTop() const {
    const GameScript* game = GameScript::Instance;
    const Card* card = CardOf();
    if (!card || !game || !game->_deckManager) return false;
    // The stock's first card lies on its anchor, drawn over the rest.
    const DeckManager& deck = *game->_deckManager;
    return card->ownerDeckIndex == 7 && !deck.dealerDeckArray.empty() && deck.dealerDeckArray.front() == card->sequence;
}

bool CardTouchHandler::TakesFocus() const {
    const GameScript* game = GameScript::Instance;
    const Card* card = CardOf();
    if (!card || !game || !game->_deckManager) return false;
    if (IsStockTop()) return true;
    const DeckManager& deck = *game->_deckManager;
    const int o = card->ownerDeckIndex;
    return o >= 0 && o < static_cast<int>(deck.tableauDeckArray.size()) &&
           !deck.tableauDeckArray[static_cast<size_t>(o)].empty() &&
           deck.tableauDeckArray[static_cast<size_t>(o)].back() == card->sequence;
}

bool CardTouchHandler::FocusAnchor(engine::Vec2& at) const {
    const GameScript* game = GameScript::Instance;
    const Card* card = CardOf();
    if (!card || !game || !game->_placeHolderManager || IsStockTop() || !TakesFocus()) return false;
    const engine::SceneObject* cards = object()->parent();
    if (!cards) return false;
    const engine::Vec3 head = game->_placeHolderManager->ColumnAnchor(card->ownerDeckIndex);
    const engine::Vec3 p = cards->WorldPosition(), s = cards->WorldScale();
    at = {p.x + head.x * s.x, p.y + head.y * s.y};
    return true;
}

char CardTouchHandler::ShortcutKey() const { return IsStockTop() ? 'n' : 0; }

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

    if (game->isGameCompleted) return;
    if (!_card->canMove) {
        if (o == 7) {
            game->DeckToOpen(1);
            Services().analytics->LogEvent(AnalyticsEvents::kCardDraw);
        } else {
            Refuse();
        }
        return;
    }

    const Card* waste = deck.CardAt(deck.WasteTop());
    const bool inColumn = o >= 0 && o < static_cast<int>(deck.tableauDeckArray.size()) &&
                          !deck.tableauDeckArray[static_cast<size_t>(o)].empty() &&
                          deck.tableauDeckArray[static_cast<size_t>(o)].back() == _card->sequence;
    if (waste && inColumn && GameScript::CanPlayOn(c, waste->cardValue)) {
        deck.tableauDeckArray[static_cast<size_t>(o)].pop_back();
        game->MakeValidMove(_card->sequence);
        Services().analytics->LogEvent(AnalyticsEvents::kMoveMade);
    } else {
        Refuse();
    }
    if (keys::Vib.Read(*Services().prefs) == 1) Services().vibration->Vibrate();
}

void CardTouchHandler::OnDisable() {
    // A card put away mid-shake comes back at rest.
    StopRoutines("Shake");
    SetShakeOffset(0);
}

void CardTouchHandler::Refuse() {
    GameScript* game = GameScript::Instance;
    if (game && game->_soundManager) game->_soundManager->PlayClickSound();
    // A second refusal starts the shake again from rest rather than adding to it.
    StopRoutines("Shake");
    SetShakeOffset(0);
    StartRoutine("Shake", Shake());
}

engine::Routine CardTouchHandler::Shake() {
    const double start = scene()->time();
    for (;;) {
        co_await engine::NextFrame();
        // A frame's worth of rounding in the summed frame times does not add a frame.
        const double t = (scene()->time() - start) / kShakeSeconds;
        if (t >= 1 - 1e-9) break;
        const double swing = std::sin(2 * 3.14159265358979 * kShakeCycles * t) * (1 - t);
        SetShakeOffset(kShakeAmplitude * static_cast<float>(swing));
    }
    SetShakeOffset(0);
}

void CardTouchHandler::SetShakeOffset(float offset) {
    if (offset == shakeOffset_) return;
    engine::SceneObject* o = object();
    // The places are taken at rest and set back exactly, so a shake leaves no drift.
    if (shakeOffset_ == 0) {
        restX_.clear();
        for (int i = 0; i < o->childCount(); ++i) restX_.push_back(o->GetChild(i)->localPosition.x);
    }
    shakeOffset_ = offset;
    for (int i = 0; i < o->childCount() && static_cast<size_t>(i) < restX_.size(); ++i)
        o->GetChild(i)->localPosition.x = restX_[static_cast<size_t>(i)] + offset;
}

}  // namespace quillory
