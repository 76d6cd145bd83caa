#pragma once
#include <string>
#include <vector>

#include "art/ArtFonts.h"
#include "art/Bitmap.h"
#include "art/CardFaceArt.h"

namespace art {

// The game's own ad creatives, shown where a network ad would be: they promote what the game
// has (a table theme, a face set, a card back, the daily course, the statistics) and hints.
// Laid out for whatever rectangle they fill; the top corners stay empty for the badge and the
// close button, and no decoration lies under the text.
class AdArt {
public:
    enum class Promo { Theme, FaceSet, Back, Daily, Statistics };
    AdArt(const ArtFonts& fonts, const CardFaceArt& faces) : fonts_(fonts), faces_(faces) {}
    // `index` is the theme, face set or back shown (out of range reads as 0); the others have none.
    Bitmap Interstitial(Promo promo, int index, int width, int height, float scale) const;
    Bitmap Rewarded(int width, int height, float scale) const;
    Bitmap Banner(int width, int height, float scale) const;

private:
    struct Copy {
        std::string headline, subline, body1, body2, button;
    };
    // The picture's block of text beside (or, upright, below) the hero, and its button.
    struct TextBlock {
        float x, y, w, h;
    };
    TextBlock Text(Bitmap& b, const Copy& copy, float scale, Rgba headline, Rgba subline, Rgba body) const;
    void Calendar(Bitmap& b, float cx, float cy, float size) const;
    void Chart(Bitmap& b, float cx, float cy, float size) const;
    // A fan of cards centred on (cx, cy), `cardW` pixels wide.
    void CardFan(Bitmap& b, float cx, float cy, float cardW, const int* values, int count, int faceSet, int back) const;
    // The largest ink height up to `inkH` at which every line fits `maxW`.
    float CommonSize(const std::vector<std::string>& lines, float inkH, float maxW) const;
    // Draws one line of text with its shadow; returns the height of its ink.
    float Headline(Bitmap& b, const std::string& text, float x, float y, float w, float inkH, Rgba c,
                   bool centred) const;
    const ArtFonts& fonts_;
    const CardFaceArt& faces_;
};

}  // namespace art
