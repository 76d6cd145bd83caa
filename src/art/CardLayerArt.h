#pragma once
#include "art/Bitmap.h"

namespace art {

// The layers under and over a card's picture. Shadow and glow may be given a rectangle larger
// than the card: the card is then taken to sit in its middle with an even margin all round
// (a 100 x 140 card in a 128 x 168 rectangle has a margin of 14).
class CardLayerArt {
public:
    // The white rounded blank under every face and back.
    static Bitmap Base(int width, int height);
    // A soft shadow falling slightly downwards.
    static Bitmap Shadow(int width, int height);
    // A white halo round the card's outline, to be tinted by the image colour.
    static Bitmap Glow(int width, int height);
    // Margin of a card of 100 x 140 proportions centred in the rectangle, in pixels.
    static float CardMargin(int width, int height);
};

}  // namespace art
