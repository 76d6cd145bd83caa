/*
 * Keeps the table as lists of card indexes and makes the card objects follow them. Callers move
 * indexes between the public lists themselves, then call the methods here to bring positions,
 * shadows and faces into line. CardAt links an index to its object, and a null from it is skipped.
 */
#include "game/DeckManager.h"

#include <algorithm>

#include "cards/Card.h"
#include "cards/ImageHolder.h"
#include "cards/PlaceHolderManagerScript.h"
#include "engine/Scene.h"
#include "engine/Tween.h"

namespace quillory {

// The seven columns exist from the start, so no deal can ever index a missing one.
void DeckManager::Awake() {
    if (tableauDeckArray.size() < kColumns) tableauDeckArray.resize(kColumns);
}

Card* DeckManager::CardAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= cardsList.size()) return nullptr;
    return cardsList[static_cast<size_t>(index)].get();
}

bool DeckManager::InStock(int index) const {
    return std::find(dealerDeckArray.begin(), dealerDeckArray.end(), index) != dealerDeckArray.end();
}

bool DeckManager::InAnyPile(int index) const {
    if (InStock(index) || std::find(usedDeckArray.begin(), usedDeckArray.end(), index) != usedDeckArray.end())
        return true;
    for (const auto& column : tableauDeckArray)
        if (std::find(column.begin(), column.end(), index) != column.end()) return true;
    return false;
}

void DeckManager::CleanOldCards() {
    while (!cardsList.empty()) {
        // The object may already be gone; its entry is removed either way.
        if (Card* card = cardsList.back().get()) scene()->Destroy(card->object());
        cardsList.pop_back();
    }
    dealerDeckArray.clear();
    usedDeckArray.clear();
    for (auto& column : tableauDeckArray) column.clear();
}

void DeckManager::AlignDealer() {
    const engine::Vec3 anchor = _placeHolderManager ? _placeHolderManager->StockAnchor() : engine::Vec3{};
    for (size_t k = 0; k < dealerDeckArray.size(); ++k) {
        Card* card = CardAt(dealerDeckArray[k]);
        if (!card) continue;
        engine::SceneObject* obj = card->object();
        // Columns use 0 to 6, so 7 marks a card of the stock.
        card->ownerDeckIndex = 7;
        engine::Vec3 to = anchor;
        // The front card, next to be drawn, lies on the anchor; position 2 lies 49.4 units to its
        // left.
        to.x -= kStockStep * static_cast<float>(k);
        // A card that was still flying elsewhere (a draw just undone) must end here, not there.
        scene()->tweens().Kill(obj);
        scene()->tweens().MoveTo(obj, to, 0.1);
        // Each later card goes before the earlier ones, so the front card ends last among the
        // stock's siblings.
        obj->SetAsFirstSibling();
        // A card returned by an undone draw may still be face up.
        if (card->frontVisible) card->Flip(obj);
    }
}

void DeckManager::ShadeWastePile(int leaving) {
    const auto shade = [this](int index, bool on) {
        Card* card = CardAt(index);
        ImageHolder* holder = card ? card->_imageHolder : nullptr;
        if (holder && holder->shadow) holder->shadow->object()->SetActive(on);
    };
    // The leaving card is already out of the list, so the loop below would miss it.
    if (leaving >= 0) shade(leaving, true);
    const size_t n = usedDeckArray.size();
    // With five cards, positions 3 and 4 are shaded. Adding to k avoids n - 2, which would wrap
    // for a pile of one.
    for (size_t k = 0; k < n; ++k) shade(usedDeckArray[k], k + kShadedWasteCards >= n);
}

void DeckManager::RevealLastCardInDeck(int index) {
    if (index < 0 || static_cast<size_t>(index) >= tableauDeckArray.size()) return;
    const auto& column = tableauDeckArray[static_cast<size_t>(index)];
    if (column.empty()) return;
    Card* card = CardAt(column.back());
    if (!card) return;
    card->canMove = true;
    // Flipping only a hidden card lets this run again on columns whose top is already open.
    if (!card->frontVisible) card->Flip(card->object());
}

}  // namespace quillory
