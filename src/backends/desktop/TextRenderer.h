#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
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
    // Where Get marked a block as used: a later frame that asks for the same block marks it
    // again through this, without looking it up (see generation()).
    struct Handle {
        double* lastUsed = nullptr;
    };
    // The block's texture; nullptr for empty text. `baked` tells whether the tint is in it.
    SDL_Texture* Get(const std::string& text, float pixelSize, bool bold, bool wrap, engine::TextAlign align, int boxW,
                     int boxH, Tint tint, TextFit& fit, bool& baked, Handle* handle = nullptr);
    // Marks what a Get of this frame's generation found as used now, as that Get did.
    void Touch(const Handle& handle) {
        if (handle.lastUsed) *handle.lastUsed = now_;
    }
    // Counts the drops of blocks: while it stays the same, every block and handle Get gave is
    // still held, and the same Get gives the same block.
    uint64_t generation() const { return generation_; }
    void BeginFrame(double now);
    void EndFrame();
    void Clear();
    size_t Count() const { return entries_.size(); }
    size_t Bytes() const { return bytes_; }

    static constexpr float kMinimumSize = 6.0f;
    // A block no frame used for this long is dropped at the end of a frame.
    static constexpr double kIdleSeconds = 5.0;

private:
    // What decides a block's pixels. Looked up by a view of the text, so a frame that finds its
    // texts builds no strings.
    struct Key {
        long size4 = 0;  // the pixel size in quarters
        int flags = 0;   // bold, wrap, alignment
        int boxW = 0, boxH = 0;
        uint32_t tint = 0;
        std::string_view text;
        friend bool operator<(const Key& a, const Key& b) {
            if (a.size4 != b.size4) return a.size4 < b.size4;
            if (a.flags != b.flags) return a.flags < b.flags;
            if (a.boxW != b.boxW) return a.boxW < b.boxW;
            if (a.boxH != b.boxH) return a.boxH < b.boxH;
            if (a.tint != b.tint) return a.tint < b.tint;
            return a.text < b.text;
        }
    };
    // A kept key owns its text; its `text` views `owned`.
    struct KeptKey {
        Key key;
        std::string owned;
        explicit KeptKey(const Key& k) : key(k), owned(k.text) { key.text = owned; }
        KeptKey(const KeptKey&) = delete;
        KeptKey& operator=(const KeptKey&) = delete;
    };
    struct KeyLess {
        using is_transparent = void;
        bool operator()(const KeptKey& a, const KeptKey& b) const { return a.key < b.key; }
        bool operator()(const KeptKey& a, const Key& b) const { return a.key < b; }
        bool operator()(const Key& a, const KeptKey& b) const { return a < b.key; }
    };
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
    std::map<KeptKey, Entry, KeyLess> entries_;
    size_t bytes_ = 0;
    double now_ = 0;
    // At most the earliest time any block was last used (every use is at now_): EndFrame looks
    // through the blocks only when one can have gone idle.
    double oldestUse_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace desktop
