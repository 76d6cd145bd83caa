#pragma once
#include "art/Bitmap.h"
#include "art/ArtTypes.h"

namespace art {

// The table backgrounds of the two themes: 0 green felt, 1 midnight-blue felt. Drawn for the
// rectangle they cover; the felt's grain keeps the same size in pixels at any scale.
class TableArt {
public:
    static constexpr int kThemes = 2;
    static Bitmap Background(int theme, int width, int height);
    // The colour a table shows round the canvas, where no background is drawn.
    static Rgba TableColor(int theme);
};

}  // namespace art
