#pragma once
#include "art/ArtFonts.h"
#include "art/Bitmap.h"

namespace art {

// Interface pieces. Panel, button, pill and circle are white with soft shading, made to be tinted
// by the image's colour; the primary button and the toggles carry their own colours.
// `scale` is pixels per reference unit, so corner radii and edges match at every size.
class UiArt {
public:
    explicit UiArt(const ArtFonts& fonts) : fonts_(fonts) {}
    static Bitmap Panel(int width, int height, float scale);
    static Bitmap Button(int width, int height, float scale, bool primary);
    static Bitmap Pill(int width, int height, float scale);
    static Bitmap Circle(int width, int height, float scale);
    static Bitmap Toggle(int width, int height, float scale, bool on);
    // The keyboard focus: a gold ring edged in dark on both sides, clear on a light window and
    // on every table, with its middle left empty.
    static Bitmap FocusRing(int width, int height, float scale);
    // The game's logo: the quill in a gold badge and the name beside it (wide rectangles) or
    // under it (tall ones).
    Bitmap Logo(int width, int height, float scale) const;
    // The application icon: a rounded square of green felt with two fanned cards and the quill.
    Bitmap AppIcon(int width, int height) const;

private:
    const ArtFonts& fonts_;
};

}  // namespace art
