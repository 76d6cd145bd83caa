/*
 * Holds the state of a card that the dealing, touch and picture code share through public fields.
 * SetData fills in the identity, the picture setters fill front and back, and frontVisible decides
 * which of the two is displayed.
 */
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace quillory {

class CardImageManager;
class ImageHolder;

// One card of the current hole: what it is, where it lies, which side is up and its two pictures.
class Card : public engine::Component {
public:
    const char* TypeName() const override { return "Card"; }

    void SetData(int index, int seq);
    void Flip(engine::SceneObject* self);
    void SetFaces();
    void SetBacks();
    void SetImages();
    void UpdateFaces(int faceIndex);
    void UpdateBack(int backIndex);
    void SetCardOverrideImage();
    void SetCardImageManager(CardImageManager* manager) { _cardImageManager = manager; }

    int GetValue() const { return cardValue; }
    int GetSign() const { return cardSuite; }
    int GetSequence() const { return sequence; }
    bool IsVisible() const { return frontVisible; }
    ImageHolder* GetImageHolder() const { return _imageHolder; }

    // The pile the card lies in: a column's index, or 7 for the stock. SetData starts it at the
    // sequence number, so it names no real pile until the card is dealt.
    int ownerDeckIndex = 0;
    float disableColor = 0;
    std::string CardInformation;
    int cardInstantiationOrder = -1;
    // 1 to 13, or 14 for the card with index 52.
    int cardValue = 0;
    int cardSuite = 0;
    // The number the deck's piles store to refer to this card; imageSeq, not this, selects its
    // face picture.
    int sequence = 0;
    int imageSeq = 0;
    bool cardHasScored = false;
    bool isDraggable = false;
    bool frontVisible = false;
    std::string front;
    std::string back;
    ImageHolder* _imageHolder = nullptr;

private:
    void SetCardName(int seq);
    CardImageManager* _cardImageManager = nullptr;

public:
    float SetY = 0;
    bool canMove = false;
};

}  // namespace quillory
