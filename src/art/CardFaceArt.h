#pragma once
#include "art/ArtFonts.h"
#include "art/Bitmap.h"
#include "art/Path.h"
#include "content/GameContent.h"

namespace art {

// The faces of the card sets (content::kFaceSets), drawn at any pixel size. A face is a whole card (rounded white
// or dark body with its border), so it looks right on its own and over the blank base.
//   set 0: classic two-colour      set 1: four-colour (clubs green, diamonds blue)
//   set 2: large index for small screens and low vision      set 3: dark deck
// Deck value d: suit d / 13 (club, spade, diamond, heart), rank d % 13 + 1; 52 is the joker.
class CardFaceArt {
public:
    explicit CardFaceArt(const ArtFonts& fonts) : fonts_(fonts) {}
    // Out-of-range sets draw set 0 and out-of-range values the joker.
    Bitmap Face(int set, int deckValue, int width, int height) const;
    // Rank label as printed in the corner: "A", "2".."10", "J", "Q", "K".
    static const char* RankLabel(int rank);

    // Court emblems (crown, tiara, plumed cap) and the jester's hat, in card units (100 x 140)
    // around the upper half of the card.
    static Path CrownEmblem();
    static Path TiaraEmblem();
    static Path CapEmblem();
    static Path CapFeather();

private:
    struct Palette;
    void DrawBody(Bitmap& b, const Palette& p) const;
    void DrawClassic(Bitmap& b, const Palette& p, int suit, int rank) const;
    void DrawLargeIndex(Bitmap& b, const Palette& p, int suit, int rank) const;
    void DrawCourt(Bitmap& b, const Palette& p, int suit, int rank, const Affine& toPixels, bool withLetter) const;
    void DrawJoker(Bitmap& b, const Palette& p, bool large) const;
    const ArtFonts& fonts_;
};

}  // namespace art
