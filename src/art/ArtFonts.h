#pragma once
#include <string>

#include "art/MappedFile.h"
#include "art/Mask.h"

typedef struct _TTF_Font TTF_Font;

namespace art {

// The shipped fonts, rendered through SDL2_ttf into coverage masks at any pixel size.
class ArtFonts {
public:
    ArtFonts() = default;
    ArtFonts(const ArtFonts&) = delete;
    ArtFonts& operator=(const ArtFonts&) = delete;
    ~ArtFonts();

    // Opens DejaVuSans.ttf and DejaVuSans-Bold.ttf from the folder; false if either is missing.
    bool Open(const std::string& fontDir);
    bool IsOpen() const { return regular_ && bold_; }
    const std::string& error() const { return error_; }

    // One line of text; the mask's height is the font's line height at `pixelSize` (the em size).
    Mask Render(const std::string& utf8, float pixelSize, bool bold) const;
    // The same cropped to its ink, so glyphs can be centred on what is visible.
    Mask RenderInk(const std::string& utf8, float pixelSize, bool bold) const;
    // Width and height in pixels of a line at this size.
    void Measure(const std::string& utf8, float pixelSize, bool bold, int& width, int& height) const;
    // Font metrics at this size, in pixels.
    int Ascent(float pixelSize, bool bold) const;
    int LineHeight(float pixelSize, bool bold) const;

private:
    TTF_Font* Sized(float pixelSize, bool bold) const;
    // Each font file is in memory once, whole (mapped); the fonts are made from these.
    MappedFile regularFile_, boldFile_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    mutable int regularSize_ = 0, boldSize_ = 0;
    bool ownsInit_ = false;
    std::string error_;
};

}  // namespace art
