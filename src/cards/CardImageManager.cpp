/*
 * Looks up card pictures by set and index, and passes a newly chosen face or back on to the deck's
 * cards. Lookups return references into the picture lists or to a shared empty string, so a caller
 * gets a usable string even for a bad index, but must not hold the reference across a change to
 * the lists.
 */
#include "cards/CardImageManager.h"

#include "cards/Card.h"
#include "game/DeckManager.h"

namespace quillory {

CardImageManager* CardImageManager::instance = nullptr;

namespace {
const std::string kNoPicture;

// Returns a reference to `fallback` itself, so callers must pass something that outlives the call,
// not a temporary.
const std::string& EntryOr(const std::vector<std::string>& list, int index, const std::string& fallback) {
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[static_cast<size_t>(index)];
    return fallback;
}
}  // namespace

void CardImageManager::Start() { instance = this; }

void CardImageManager::OnDestroy() {
    // A manager destroyed after another has started must leave the newer one registered.
    if (instance == this) instance = nullptr;
}

const std::string& CardImageManager::GetCardWithIndex(int faceListNumber, int index) const {
    // Set numbers other than 1, 2 and 3 land on set 0.
    const std::vector<std::string>* set = &FaceImages_SDCH_1;
    if (faceListNumber == 1) set = &FaceImages_SDCH_2;
    if (faceListNumber == 2) set = &FaceImages_SDCH_3;
    if (faceListNumber == 3) set = &FaceImages_SDCH_4;
    // A short set shows the same card of set 0 rather than reading past its end.
    return EntryOr(*set, index, EntryOr(FaceImages_SDCH_1, index, kNoPicture));
}

const std::string& CardImageManager::GetCardBackWithIndex(int index) const {
    // A stored back or theme with no picture behind it shows back 0.
    return EntryOr(cardBacks, index, EntryOr(cardBacks, 0, kNoPicture));
}

const std::string& CardImageManager::GetDefaultSprite(int cardValue, Suites suite) const {
    int offset = 0;
    switch (suite) {
        case Suites::club: offset = clubIndex; break;
        case Suites::spade: offset = spadeIndex; break;
        case Suites::diamond: offset = diamondIndex; break;
        case Suites::heart: offset = heartIndex; break;
    }
    // Each suite's offset is added to the value as it stands: offset 13 and value 5 read entry 18.
    // The sum is made in 64 bits so that large inputs cannot overflow before the range check.
    const long long index = static_cast<long long>(cardValue) + offset;
    if (index < 0 || index >= static_cast<long long>(FaceImages_SDCH_1.size())) return kNoPicture;
    return FaceImages_SDCH_1[static_cast<size_t>(index)];
}

void CardImageManager::SetCardFace(int faceIndex) {
    if (!_deckManager) return;
    // Each card stores the choice in preferences as well as redrawing, so the same value is
    // written once per live card.
    for (const auto& ref : _deckManager->cardsList)
        if (Card* card = ref.get()) card->UpdateFaces(faceIndex);
}

void CardImageManager::SetCardBack(int backIndex) {
    if (!_deckManager) return;
    for (const auto& ref : _deckManager->cardsList)
        if (Card* card = ref.get()) card->UpdateBack(backIndex);
}

}  // namespace quillory
