#pragma once
#include <map>
#include <string>
#include <vector>

#include "art/ArtFonts.h"
#include "backends/desktop/Tint.h"
#include "engine/Ui.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace desktop {

// How a text was fitted into its box, in pixels.
struct TextFit {
    float requestedSize = 0;    // the font size asked for
    float usedSize = 0;         // after shrinking to fit
    int width = 0, height = 0;  // of the laid-out block
    int lines = 0;
    bool fits = true;  // false only when even the smallest size overflows
};

// Lays texts out in their boxes with the shipped font, shrinking them until they fit (never
// overflowing), and keeps the rendered blocks as white textures to be tinted when drawn (or, with
// `bakeTints`, as textures in their colour, for the software renderer).
class TextRenderer {
public:
    TextRenderer(SDL_Renderer* renderer, const art::ArtFonts& fonts, bool bakeTints);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // Lines and size for a box of `boxW` x `boxH` pixels (0: no limit on that side).
    std::vector<std::string> Layout(const std::string& text, float pixelSize, bool bold, bool wrap, int boxW, int boxH,
                                    TextFit& fit) const;
    // The block's texture; nullptr for empty text. `baked` tells whether the tint is in it.
    SDL_Texture* Get(const std::string& text, float pixelSize, bool bold, bool wrap, engine::TextAlign align, int boxW,
                     int boxH, Tint tint, TextFit& fit, bool& baked);
    void BeginFrame(double now);
    void EndFrame();
    void Clear();
    size_t Count() const { return entries_.size(); }
    size_t Bytes() const { return bytes_; }

    static constexpr float kMinimumSize = 6.0f;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        TextFit fit;
        size_t bytes = 0;
        double lastUsed = 0;
    };
    std::vector<std::string> Wrap(const std::string& text, float px, bool bold, int boxW) const;
    void Measure(const std::vector<std::string>& lines, float px, bool bold, int& w, int& h) const;

    SDL_Renderer* renderer_;
    const art::ArtFonts& fonts_;
    bool bake_;
    std::map<std::string, Entry> entries_;
    size_t bytes_ = 0;
    double now_ = 0;
};

}  // namespace desktop
