#pragma once
#include "art/ArtTypes.h"
#include "art/Bitmap.h"
#include "content/GameContent.h"

namespace art {

// The table backgrounds of the themes (content::kThemes): 0 green felt, 1 midnight-blue felt.
// Drawn for the rectangle they cover; the felt's grain keeps the same size in pixels at any scale.
// Themes out of range draw theme 0.
class TableArt {
public:
    static Bitmap Background(int theme, int width, int height);
    // The colour a table shows round the canvas, where no background is drawn.
    static Rgba TableColor(int theme);
};

}  // namespace art
