#pragma once
#include <string>
#include <vector>

#include "art/ArtFonts.h"
#include "art/Bitmap.h"
#include "art/CardFaceArt.h"

namespace art {

// The game's own ad creatives, shown where a network ad would be: they promote the game's
// themes, hints and courses. Laid out for whatever rectangle they fill.
class AdArt {
public:
    AdArt(const ArtFonts& fonts, const CardFaceArt& faces) : fonts_(fonts), faces_(faces) {}
    Bitmap Interstitial(int width, int height, float scale) const;
    Bitmap Rewarded(int width, int height, float scale) const;
    Bitmap Banner(int width, int height, float scale) const;

private:
    // A fan of cards centred on (cx, cy), `cardW` pixels wide.
    void CardFan(Bitmap& b, float cx, float cy, float cardW, const int* values, int count, int faceSet, int back) const;
    // The largest ink height up to `inkH` at which every line fits `maxW`.
    float CommonSize(const std::vector<std::string>& lines, float inkH, float maxW) const;
    void Headline(Bitmap& b, const std::string& text, float x, float y, float w, float inkH, Rgba c,
                  bool centred) const;
    const ArtFonts& fonts_;
    const CardFaceArt& faces_;
};

}  // namespace art
