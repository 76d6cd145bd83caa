/*
 * Creates the card objects of a deal and enters them in the deck model. A fresh deal takes
 * shuffled values and notes on the deck what it was dealt from; a caller with known values sets
 * those three fields itself. Both append to the deck's lists, so the old cards must be cleared
 * first.
 */
#include "game/CreateCardsScript.h"

#include "cards/Card.h"
#include "engine/Scene.h"
#include "game/DeckManager.h"
#include "game/RandomnessScript.h"
#include "platform/Services.h"

namespace quillory {

void CreateCardsScript::CreateCards() {
    if (!_randomManager || !_deckManager) return;
    CreateCards(_randomManager->GetShuffledDeckValues());
    _deckManager->dealSeed = _randomManager->dealtSeed;
    _deckManager->dealMode = _randomManager->dealtMode;
    _deckManager->dealComposition = _randomManager->dealtComposition;
}

void CreateCardsScript::CreateCards(const std::vector<int>& values) {
    if (!_deckManager) return;
    DeckManager& deck = *_deckManager;
    const engine::Vec3 dealer = deck.dealerDeck ? deck.dealerDeck->localPosition : engine::Vec3{};
    for (int i = 0; i < kCardsPerDeal; ++i) {
        engine::SceneObject* obj = scene()->Instantiate("card", deck.MainCardsParent);
        Card* card = obj ? obj->GetComponent<Card>() : nullptr;
        if (!card) {
            // Stopping early leaves cardsList short of 52, which GameScript checks before it saves
            // or lays out a hole.
            if (obj) scene()->Destroy(obj);
            Services().log->LogError("The card template is missing or has no Card component");
            return;
        }
        obj->localPosition = dealer;
        deck.dealerDeckArray.push_back(i);
        card->SetCardImageManager(_cardImageManager);
        // Every composition yields at least 55 entries; a joker stands in should one ever fall short.
        const int value =
            static_cast<size_t>(i) < values.size() ? values[static_cast<size_t>(i)] : RandomnessScript::kJoker;
        card->SetData(value, i);
        card->SetFaces();
        card->SetBacks();
        // With the list empty at the start, card i lands at position i, which CardAt relies on.
        deck.cardsList.push_back(engine::RefTo(card));
    }
}

}  // namespace quillory
