#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "art/SpriteLibrary.h"
#include "backends/desktop/ArtDiskCache.h"
#include "backends/desktop/Tint.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace desktop {

// Sprite textures, drawn by the art code on first use (or ahead of it) at the size they are shown
// at and kept while they are in use. Only the face set and the backs in use stay: when a frame
// draws faces of one set, faces of the other sets go; when it draws backs, backs it did not draw
// go. Any other texture goes after it has not been drawn for a while. A change of pixel density drops
// everything, so the next frame draws it all afresh at the new size.
//
// With `bakeTints` (the software renderer, whose colour and alpha modulation is several times
// slower than a plain copy) a tinted sprite is its own texture with the tint multiplied in;
// tints not drawn in a frame are dropped at its end, so a fade keeps only its current step.
class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, const art::SpriteLibrary& library, bool bakeTints);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    struct Texture {
        SDL_Texture* texture = nullptr;
        bool baked = false;  // the tint is in the pixels: draw with no modulation
        int width = 0, height = 0;
        // A rectangle of the raster whose every pixel is opaque (empty when there is none, or the
        // tint is see-through): what it hides need not be drawn.
        int opaqueX = 0, opaqueY = 0, opaqueW = 0, opaqueH = 0;
        // With `bakeTints`, for a card's face or back shown untinted: the same pixels with no
        // alpha, in the window surface's layout (XRGB), for copying its opaque middle. Copied
        // from this one, the middle is a plain copy of rows; copied from `texture` with its
        // blending turned off for the middle and on again for the edges, the software renderer
        // converts each pixel and sets up its copy anew twice a picture.
        SDL_Texture* opaqueCopy = nullptr;
    };

    // Pictures are read from this cache when it has them and written to it when drawn; the
    // cache outlives this one. None by default.
    void SetDiskCache(const ArtDiskCache* disk) { disk_ = disk; }

    // Makes sure the disk cache holds the picture, drawing it if not, without keeping a texture:
    // a later Get reads it back in a moment. False when there is no disk cache.
    bool PrepareOnDisk(const std::string& id, int width, int height, float pixelScale);

    // Where Get marked a picture (and its tint) as used: a later frame that asks for the same
    // picture marks it again through this, without looking it up (see generation()).
    struct Handle {
        uint64_t* usedInFrame = nullptr;
        double* lastUsed = nullptr;
        uint64_t* tintUsedInFrame = nullptr;
    };

    void BeginFrame(double now, float pixelScale);
    // The texture of `id` drawn for `width` x `height` pixels; empty for an unknown id.
    Texture Get(const std::string& id, int width, int height, float pixelScale, Tint tint, Handle* handle = nullptr);
    // Marks what a Get of this frame's generation found as used in this frame, as that Get did.
    void Touch(const Handle& handle) {
        if (handle.usedInFrame) *handle.usedInFrame = frame_, *handle.lastUsed = now_;
        if (handle.tintUsedInFrame) *handle.tintUsedInFrame = frame_;
        Marked(handle.usedInFrame, handle.tintUsedInFrame);
    }
    // Counts the drops of textures: while it stays the same, every texture and handle Get gave
    // is still held, and the same Get gives the same texture.
    uint64_t generation() const { return generation_; }
    void EndFrame();
    void Clear();
    bool Has(const std::string& id, int width, int height) const;

    bool bakesTints() const { return bake_; }
    size_t Count() const;
    size_t Bytes() const { return bytes_; }
    int BuiltThisFrame() const { return builtThisFrame_; }
    // Sprite keys ("face/0/12@100x140") held now; for tests.
    std::set<std::string> Held() const;

    // Textures unused this long (seconds) are dropped.
    static constexpr double kIdleSeconds = 10.0;

private:
    struct Variant {
        SDL_Texture* texture = nullptr;
        uint64_t usedInFrame = 0;
    };
    // A picture is known by its sprite and raster size; looked up by a view of the sprite, so a
    // frame that finds its pictures builds no strings.
    struct KeyView {
        int width = 0, height = 0;
        std::string_view id;
    };
    struct Key {
        int width = 0, height = 0;
        std::string id;
    };
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            if (a.width != b.width) return a.width < b.width;
            if (a.height != b.height) return a.height < b.height;
            return std::string_view(a.id) < std::string_view(b.id);
        }
    };
    enum class Kind { Face, Back, Other };
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Texture* opaqueCopy = nullptr;  // see Texture
        std::vector<uint32_t> pixels;       // ARGB, kept for baking tints
        int width = 0, height = 0;
        std::string id, group;
        Kind kind = Kind::Other;
        size_t bytes = 0;
        double lastUsed = 0;
        uint64_t usedInFrame = 0;
        bool opaque = false;
        int opaqueX = 0, opaqueY = 0, opaqueW = 0, opaqueH = 0;
        float scale = 1;
        std::map<uint32_t, Variant> tints;
    };
    using Entries = std::map<Key, Entry, KeyLess>;
    void Drop(Entries::iterator it);
    // Adds a use to the frame's count and sum of uses (each known by its marks' addresses).
    void Marked(const uint64_t* entry, const uint64_t* tint) {
        auto mix = [](uint64_t v) {
            v ^= v >> 31, v *= 0x7fb5d329728ea185ull, v ^= v >> 27, v *= 0x81dadef4bc2dd44dull;
            return v ^ (v >> 33);
        };
        ++uses_;
        usesSum_ += mix(reinterpret_cast<uintptr_t>(entry)) ^ (mix(reinterpret_cast<uintptr_t>(tint)) << 1);
    }
    SDL_Texture* Upload(const uint32_t* argb, int w, int h, bool opaque);
    // The picture drawn by the art code (ARGB), and written to the disk cache.
    std::vector<uint32_t> Draw(const std::string& id, int width, int height, float pixelScale, int& outW,
                               int& outH) const;

    SDL_Renderer* renderer_;
    const art::SpriteLibrary& library_;
    const ArtDiskCache* disk_ = nullptr;
    bool bake_;
    Entries entries_;
    std::set<std::string> unknown_;  // ids already found unknown, so they are not built again
    size_t bytes_ = 0;
    double now_ = 0;
    float scale_ = 0;
    int builtThisFrame_ = 0;
    uint64_t frame_ = 0;  // counts BeginFrame: what was used in this one is marked with it
    uint64_t generation_ = 0;
    // EndFrame's look through every entry finds nothing to drop when the frame used just what the
    // last did, nothing was made or dropped since that look, and no picture can have gone idle:
    // it is then left out (but made at least every kSweepEvery frames, in case two different sets
    // of uses gave the same sum).
    static constexpr int kSweepEvery = 60;
    uint64_t uses_ = 0, usesSum_ = 0, lastUses_ = 0, lastUsesSum_ = 0;
    bool madeOrDropped_ = true;
    double nextIdle_ = 0;  // the earliest time an entry can go idle, found by the last look
    int sinceSweep_ = 0;
    std::vector<const std::string*> faceSetsUsed_;  // scratch for EndFrame
};

}  // namespace desktop
