#pragma once
#include <string>

#include "art/ArtFonts.h"
#include "art/Bitmap.h"
#include "art/Mask.h"
#include "art/Path.h"

namespace art {

// Small drawing helpers shared by the art generators.
class ArtKit {
public:
    // Text cropped to its ink and sized so that its ink is `inkHeight` pixels tall (capitals and
    // digits, measured on "H"), squeezed to `maxWidth` when wider (0: no limit).
    static Mask Label(const ArtFonts& fonts, const std::string& text, float inkHeight, bool bold, float maxWidth = 0);
    // Text cropped to its ink at the largest size up to `inkHeight` at which it fits `maxWidth`.
    static Mask FitLabel(const ArtFonts& fonts, const std::string& text, float inkHeight, bool bold, float maxWidth);
    // Places a mask so that its centre lies at (cx, cy) of the bitmap and paints it.
    static void FillCentered(Bitmap& b, const Mask& m, float cx, float cy, Rgba c);
    // Paints a mask with its top-left corner at (x, y).
    static void FillAt(Bitmap& b, const Mask& m, float x, float y, Rgba c);
    // The mask turned by half a turn about its centre.
    static Mask Turned(const Mask& m);
    static Mask RoundRect(int w, int h, float x, float y, float rw, float rh, float r);
    // A ring between the rounded rectangle and the same one inset by `thickness`.
    static Mask RoundRectRing(int w, int h, float x, float y, float rw, float rh, float r, float thickness);
    // Vertical gradient from `top` to `bottom` through the mask.
    static void FillVertical(Bitmap& b, const Mask& m, Rgba top, Rgba bottom, float y0, float y1);
    // Radial gradient from `inner` at (cx, cy) to `outer` at `radius`.
    static void FillRadial(Bitmap& b, const Mask& m, Rgba inner, Rgba outer, float cx, float cy, float radius);
    // Deterministic pixel noise in -1..1 for grain and felt.
    static float Noise(int x, int y, uint32_t seed);
    // Smooth value noise in -1..1 at a scale of `cell` pixels.
    static float SmoothNoise(float x, float y, float cell, uint32_t seed);
};

}  // namespace art
