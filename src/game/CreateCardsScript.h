#pragma once
#include <vector>

#include "engine/Component.h"

namespace quillory {

class RandomnessScript;
class CardImageManager;
class DeckManager;

// Makes the 52 card objects of a deal from the shuffled deck values, face down at the dealer.
class CreateCardsScript : public engine::Component {
public:
    static constexpr int kCardsPerDeal = 52;

    const char* TypeName() const override { return "CreateCardsScript"; }
    void CreateCards();
    // Makes the cards of a known deal: `values` holds each card's deck value by card index.
    void CreateCards(const std::vector<int>& values);

    RandomnessScript* _randomManager = nullptr;
    CardImageManager* _cardImageManager = nullptr;
    DeckManager* _deckManager = nullptr;  // the table model the cards are made for
};

}  // namespace quillory
