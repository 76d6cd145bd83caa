/*
 * Turns text into coverage masks with SDL_ttf, from font files mapped in memory. Open must succeed
 * first; drawing and measuring then go through Sized, which sets the shared font to the size asked
 * for. That changes state behind const methods, so two threads must not use one object at once.
 * Without a font, calls give an empty mask or zeros.
 */
#include "art/ArtFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// The stream reads the mapped bytes in place, so the file must stay mapped until the font is
// closed. The 1 hands the stream to SDL_ttf to free, and the size check guards the cast to int.
TTF_Font* OpenFromMemory(const art::MappedFile& bytes, int size) {
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
}

}  // namespace

namespace art {

// The fonts close while the library is still up and the mapped files, destroyed after this body,
// are still there. TTF_Quit answers only this object's own TTF_Init.
ArtFonts::~ArtFonts() {
    if (regular_) TTF_CloseFont(regular_);
    if (bold_) TTF_CloseFont(bold_);
    regular_ = bold_ = nullptr;
    if (ownsInit_) TTF_Quit();
}

bool ArtFonts::Open(const std::string& fontDir) {
    // SDL_ttf counts its users: each set of fonts holds the library open for itself.
    if (!ownsInit_) {
        if (TTF_Init() != 0) {
            error_ = std::string("TTF_Init: ") + TTF_GetError();
            return false;
        }
        ownsInit_ = true;
    }
    const std::string reg = fontDir + "/DejaVuSans.ttf", bld = fontDir + "/DejaVuSans-Bold.ttf";
    // Opened again: the fonts go before the memory they are read from.
    if (regular_) TTF_CloseFont(regular_);
    if (bold_) TTF_CloseFont(bold_);
    regular_ = bold_ = nullptr;
    // FreeType reads a font in thousands of small pieces as it goes: from memory they cost
    // nothing. Mapped, the files are not copied, and only the pages FreeType reads are loaded.
    regularFile_.Open(reg);
    boldFile_.Open(bld);
    regular_ = OpenFromMemory(regularFile_, 32);
    bold_ = OpenFromMemory(boldFile_, 32);
    regularSize_ = boldSize_ = 32;
    if (!regular_ || !bold_) {
        error_ = "cannot open the fonts in " + fontDir + ": " + TTF_GetError();
        return false;
    }
    return true;
}

TTF_Font* ArtFonts::Sized(float pixelSize, bool bold) const {
    TTF_Font* f = bold ? bold_ : regular_;
    if (!f) return nullptr;
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 1, 2000);
    int& current = bold ? boldSize_ : regularSize_;
    // Sizes are compared after rounding: 26.6 and 27.4 both mean 27, and going from one to the
    // other costs no resize.
    if (current != size) {
        TTF_SetFontSize(f, size);
        current = size;
    }
    return f;
}

Mask ArtFonts::Render(const std::string& utf8, float pixelSize, bool bold) const {
    TTF_Font* f = Sized(pixelSize, bold);
    if (!f || utf8.empty()) return {};
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return {};
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) return {};
    Mask m(conv->w, conv->h);
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        // RGBA32 is R, G, B, A in byte order on any machine, so byte 3 is alpha, which carries the
        // coverage. Rows step by pitch, which may exceed four bytes a pixel.
        const auto* row = static_cast<const uint8_t*>(conv->pixels) + static_cast<size_t>(y) * conv->pitch;
        for (int x = 0; x < conv->w; ++x) m.Cell(x, y) = row[x * 4 + 3] / 255.0f;
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return m;
}

Mask ArtFonts::RenderInk(const std::string& utf8, float pixelSize, bool bold) const {
    Mask m = Render(utf8, pixelSize, bold);
    int x0, y0, x1, y1;
    // The bounds are inclusive, hence the + 1: ink in columns 3 to 9 gives a mask 7 wide, and the
    // shift by -3 puts column 3 at 0. Text with no ink, such as a space, gives an empty mask.
    if (!m.InkBounds(x0, y0, x1, y1, 0.0f)) return {};
    Mask out(x1 - x0 + 1, y1 - y0 + 1);
    out.Union(m, -x0, -y0);
    return out;
}

void ArtFonts::Measure(const std::string& utf8, float pixelSize, bool bold, int& width, int& height) const {
    width = height = 0;
    TTF_Font* f = Sized(pixelSize, bold);
    if (!f) return;
    if (TTF_SizeUTF8(f, utf8.c_str(), &width, &height) != 0) width = height = 0;
}

int ArtFonts::Ascent(float pixelSize, bool bold) const {
    TTF_Font* f = Sized(pixelSize, bold);
    return f ? TTF_FontAscent(f) : 0;
}

int ArtFonts::LineHeight(float pixelSize, bool bold) const {
    TTF_Font* f = Sized(pixelSize, bold);
    return f ? TTF_FontHeight(f) : 0;
}

}  // namespace art
