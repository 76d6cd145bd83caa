/*
 * Keeps a card's identity and its two pictures, and shows whichever side is up through the image
 * holder. SetFaces and SetBacks look up the stored choice, ask the image manager for the picture
 * and finish in SetCardOverrideImage, so a new choice shows at once. SetData resets the state
 * without touching the pictures, so SetImages or Flip has to follow before a reused card shows its
 * new face.
 */
#include "cards/Card.h"

#include "cards/CardImageManager.h"
#include "cards/ImageHolder.h"
#include "cards/SoundManagerScript.h"
#include "engine/Scene.h"
#include "game/GameScript.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"

namespace quillory {

void Card::SetData(int index, int seq) {
    sequence = seq;
    imageSeq = index;
    // Thirteen cards per suite: index 17 gives value 17 % 13 + 1 = 5 and suite 17 / 13 = 1.
    cardValue = index % 13 + 1;
    ownerDeckIndex = seq;
    // Index 52 would wrap round to value 1, so it gets 14 instead; its suite comes out as 4, past
    // the four ordinary ones.
    if (index == 52) cardValue = 14;
    frontVisible = false;
    cardHasScored = false;
    cardSuite = index / 13;
    SetCardName(seq);
}

void Card::SetCardName(int seq) {
    CardInformation = "PlayCard" + std::to_string(seq);
    if (object()) object()->SetName(CardInformation);
}

void Card::Flip(engine::SceneObject* /*self*/) {
    if (GameScript::Instance && GameScript::Instance->_soundManager)
        GameScript::Instance->_soundManager->PlayCardReveal();
    frontVisible = !frontVisible;
    SetFaces();
    SetBacks();
}

void Card::SetFaces() {
    platform::Preferences& prefs = *Services().prefs;
    const int faceSet = keys::CardFace.IsStored(prefs) ? keys::CardFace.Read(prefs) : 0;
    if (_cardImageManager) front = _cardImageManager->GetCardWithIndex(faceSet, imageSeq);
    SetCardOverrideImage();
}

void Card::SetBacks() {
    platform::Preferences& prefs = *Services().prefs;
    // With no back chosen, the selected theme's number picks the back.
    const int backIndex = keys::CardBack.IsStored(prefs) ? keys::CardBack.Read(prefs) : keys::ThemeSelected.Read(prefs);
    if (_cardImageManager) back = _cardImageManager->GetCardBackWithIndex(backIndex);
    SetCardOverrideImage();
}

void Card::SetImages() {
    SetFaces();
    SetBacks();
}

void Card::UpdateFaces(int faceIndex) {
    keys::CardFace.Write(*Services().prefs, faceIndex);
    SetFaces();
}

void Card::UpdateBack(int backIndex) {
    keys::CardBack.Write(*Services().prefs, backIndex);
    SetBacks();
}

void Card::SetCardOverrideImage() {
    if (_imageHolder && _imageHolder->overrideImage) _imageHolder->overrideImage->sprite = frontVisible ? front : back;
}

}  // namespace quillory
