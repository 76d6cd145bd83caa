#pragma once
#include "art/Path.h"

namespace art {

// Outlines of the four suits and of the small emblems drawn on court cards, in a 100 x 100 box
// (y down). Suit numbers follow the deck: 0 club, 1 spade, 2 diamond, 3 heart.
class SuitShapes {
public:
    static Path Suit(int suit);
    static Path Club();
    static Path Spade();
    static Path Diamond();
    static Path Heart();
    // The suit fitted into a box of `size` pixels centred on (cx, cy), turned by `radians`.
    static Path Placed(int suit, float cx, float cy, float size, float radians = 0);
    // Width of the suit's outline relative to its 100-unit box height, for centring pips.
    static float Aspect(int suit);
};

}  // namespace art
