#pragma once
#include <string>
#include <vector>

#include "art/ArtFonts.h"
#include "art/Bitmap.h"
#include "art/Mask.h"

namespace art {

// White glyphs on transparent for the buttons, tinted by the image's colour when drawn.
// Drawn in a centred square of the rectangle's shorter side.
class IconArt {
public:
    explicit IconArt(const ArtFonts& fonts) : fonts_(fonts) {}
    // The names this class draws ("restart", "settings", ...).
    static const std::vector<std::string>& Names();
    static bool Has(const std::string& name);
    // Empty bitmap for unknown names.
    Bitmap Icon(const std::string& name, int width, int height) const;
    Mask Glyph(const std::string& name, int width, int height) const;

private:
    const ArtFonts& fonts_;
};

}  // namespace art
