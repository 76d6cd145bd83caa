#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

class Card;
class PlaceHolderManagerScript;

// The table model of one hole: the stock, the waste pile, the seven columns (all lists of card
// indexes) and the card objects of the deal, which it owns and destroys before the next deal.
class DeckManager : public engine::Component {
public:
    static constexpr int kColumns = 7;
    static constexpr float kStockStep = 24.7f;  // units to the left per stock position

    const char* TypeName() const override { return "DeckManager"; }
    void Awake() override;

    void CleanOldCards();
    void AlignDealer();
    void RevealLastCardInDeck(int index);
    // Only the top kShadedWasteCards of the waste pile cast a shadow: the cards all lie on one
    // spot, and a full pile's shadows would add up to a black rim that hides the cards' edges.
    // The given card, leaving the pile, gets its shadow back.
    static constexpr size_t kShadedWasteCards = 2;
    void ShadeWastePile(int leaving = -1);

    // The card with this card index, or nullptr when there is none (out of range or destroyed).
    Card* CardAt(int index) const;
    // The card index on top of the waste pile, or -1 when the pile is empty.
    int WasteTop() const { return usedDeckArray.empty() ? -1 : usedDeckArray.back(); }
    bool InStock(int index) const;
    // The card index lies in the stock, the waste pile or a column.
    bool InAnyPile(int index) const;

    std::vector<int> dealerDeckArray;
    std::vector<int> usedDeckArray;
    std::vector<std::vector<int>> tableauDeckArray;
    std::vector<engine::Ref<Card>> cardsList;
    // What the cards were dealt from: the seed, the mode ("LastMode") and the composition.
    int32_t dealSeed = 0;
    int32_t dealMode = 1;
    int32_t dealComposition = 0;
    engine::SceneObject* MainCardsParent = nullptr;
    engine::SceneObject* dealerDeck = nullptr;
    // The stock anchor lives with the table anchors.
    PlaceHolderManagerScript* _placeHolderManager = nullptr;
};

}  // namespace quillory
