#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"

namespace quillory {

class DeckManager;

// Owns the card pictures: four face sets of 53 (deck values 0 to 52) and the list of backs.
class CardImageManager : public engine::Component {
public:
    enum class Suites { club = 0, spade = 1, diamond = 2, heart = 3 };

    const char* TypeName() const override { return "CardImageManager"; }
    void Start() override;
    void OnDestroy() override;

    // A picture the list does not hold falls back to the first entry of face set 0 or of the backs,
    // and to "" (no picture) when even that is missing.
    const std::string& GetCardWithIndex(int faceListNumber, int index) const;
    const std::string& GetCardBackWithIndex(int index) const;
    const std::string& GetDefaultSprite(int cardValue, Suites suite) const;
    void SetCardFace(int faceIndex);
    void SetCardBack(int backIndex);
    void SetDeckManager(DeckManager* deck) { _deckManager = deck; }

    static CardImageManager* instance;
    int spadeIndex = 0;
    int diamondIndex = 0;
    int clubIndex = 0;
    int heartIndex = 0;

private:
    DeckManager* _deckManager = nullptr;

public:
    std::vector<std::string> FaceImages_SDCH_1;
    std::vector<std::string> FaceImages_SDCH_2;
    std::vector<std::string> FaceImages_SDCH_3;
    std::vector<std::string> FaceImages_SDCH_4;
    std::vector<std::string> cardBacks;
};

}  // namespace quillory
