#pragma once
#include <SDL_rect.h>

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "backends/desktop/CanvasMap.h"
#include "backends/desktop/TextRenderer.h"
#include "backends/desktop/TextureCache.h"
#include "engine/Scene.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace desktop {

// What one frame drew, in window pixels; filled only when asked for (tests, screenshots).
struct FrameReport {
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
    };
    struct Image {
        std::string path, sprite;
        Rect rect;
        float angle = 0;
        float alpha = 1;
    };
    struct Text {
        std::string path, text;
        Rect box;    // the object's rectangle
        Rect block;  // where the laid-out text went
        TextFit fit;
        bool clipped = false;  // drawn inside a scroll view's clip
    };
    std::vector<Image> images;
    std::vector<Text> texts;
    CanvasMap map;
    uint32_t clearColor = 0;  // 0xRRGGBB
    bool fullRedraw = true;
    int dirtyRects = 0;
};

// Draws the scene tree with the SDL renderer: active objects only, children in sibling order,
// images (sprite, colour, alpha) and texts in their rectangles, with scale and rotation. Each
// canvas maps its reference units to the window with its scale factor; a picture that covers the
// whole canvas (table, dimmer, splash) covers the whole window, and the window's clear colour is
// the table colour of the theme on show.
//
// A frame is first a list of drawing steps. When the target keeps its pixels between frames
// (`partialRedraw`: the software renderer), only the rectangles where the list changed are drawn
// again, so a clock ticking costs a few hundred pixels rather than the whole window.
class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& texts, bool partialRedraw);

    // `force`: draw everything (after a resize or an expose).
    void Render(const engine::Scene& scene, int width, int height, double now, FrameReport* report = nullptr,
                bool force = false);
    // A picture as a frame would ask the texture cache for it.
    struct Picture {
        std::string sprite;
        int width = 0, height = 0;  // raster pixels
        float pixelScale = 1;
    };
    // Every picture of the scene, shown or not, at the size it is drawn at when shown at its
    // full size: what can be made ready before it is needed. Each once, in tree order.
    static std::vector<Picture> Pictures(const engine::Scene& scene, int width, int height);
    // Makes the textures and texts `object` and what it holds would be drawn with were it shown
    // as it stands, hidden or not (its hidden children are left out), one object's worth a
    // WarmUpStep, so the frame that first shows it has none to make. Nothing is drawn. Pictures
    // of more than `mostPixels` are left to the frame that shows them.
    void StartWarmUp(const engine::Scene& scene, const engine::SceneObject& object, int width, int height, double now,
                     long mostPixels);
    // False once the walk StartWarmUp began is done.
    bool WarmUpStep();
    // A digest of everything that decides what a frame shows; equal digests draw equal frames.
    static uint64_t Signature(const engine::Scene& scene, int width, int height);
    // Leaving out what later opaque pictures hide is on by default; tests compare with it off.
    void SetCullHidden(bool on) { cull_ = on; }
    // Share of the window drawn by the last frame, 0 to 1.
    float lastDrawnShare() const { return drawnShare_; }
    // The window rectangles the last frame drew: the whole window after a full redraw, none when
    // nothing changed. Only these need to reach the display.
    const std::vector<SDL_Rect>& damage() const { return damage_; }
    // A frame that is one colour but for its middle, drawn only there: the window's own
    // background paints the rest (WindowBackdrop).
    struct Backdrop {
        uint8_t r = 0, g = 0, b = 0;
        SDL_Rect content{0, 0, 0, 0};
    };
    // The next full frame whose first step is an opaque colour fill over the whole window, and
    // whose other steps lie within less than half of it, draws only the rectangle holding those
    // (its damage) and says so in backdrop(). The caller then has the rest painted that colour.
    // `beforeDrawing` is told the rectangle first (the window surface's pages there can be made
    // in one go).
    void AllowBackdrop(std::function<void(const SDL_Rect&)> beforeDrawing) {
        backdropAllowed_ = true;
        beforeBackdrop_ = std::move(beforeDrawing);
    }
    // The last frame's backdrop; nullptr when it was drawn all over.
    const Backdrop* backdrop() const { return backdropUsed_ ? &backdrop_ : nullptr; }

private:
    // The most pieces a partly hidden step is drawn in; one cut into more is drawn whole.
    static constexpr size_t kMaxParts = 12;
    static_assert(kMaxParts < 256, "Item::partCount is a byte");
    struct State {
        engine::Vec3 position;  // world, reference units
        engine::Vec3 scale{1, 1, 1};
        float angle = 0;  // degrees, counter-clockwise
        bool clipped = false;
        SDL_Rect clip{0, 0, 0, 0};
    };
    // What a step asked a cache for and what it got, kept with the step: the next frame's step of
    // the same component that asks the same again takes it from here instead of looking it up,
    // while the cache has dropped nothing since. Names longer than kLookupChars are looked up.
    static constexpr size_t kLookupChars = 39;
    struct Lookup {
        uint8_t length = 0;  // of the name; 0: nothing kept
        char name[kLookupChars] = {};
        int w = 0, h = 0;  // raster size, or the text's box
        float size = 0;    // pixel scale, or the text's pixel size
        uint32_t tint = 0;
        int flags = 0;  // a text's bold, wrap and alignment
        TextureCache::Texture picture;
        TextureCache::Handle pictureHandle;
        TextRenderer::Handle textHandle;
        int textW = 0, textH = 0;  // the text block's size
        bool Asks(std::string_view n, int w, int h, float size, uint32_t tint, int flags) const;
        void Keep(std::string_view n, int w, int h, float size, uint32_t tint, int flags);
    };
    struct Item {
        // Provided (not defaulted), so a step made in place is not zeroed whole first (NewItem).
        Item() {}
        // What the passes over every step read (cover, damage, the rectangles' growth), first:
        // in one cache line of each step.
        const void* owner = nullptr;  // the component drawn
        uint64_t hash = 0;
        SDL_Rect bounds{0, 0, 0, 0};  // every pixel it can touch
        SDL_Rect opaque{0, 0, 0, 0};  // what it hides of the steps before it
        // Drawn pixel for pixel at a whole-pixel place: it can be drawn in pieces.
        bool aligned = false;
        bool culled = false;  // wholly hidden by later steps
        uint8_t partCount = 0;
        const engine::SceneObject* object = nullptr;
        SDL_Texture* texture = nullptr;     // nullptr: a colour fill
        SDL_Texture* opaqueCopy = nullptr;  // its opaque middle's plain copy (TextureCache::Texture)
        bool baked = false;
        Tint tint;
        SDL_FRect dst{0, 0, 0, 0};
        double angle = 0;  // SDL's, clockwise
        SDL_FPoint centre{0, 0};
        int flip = 0;
        bool clipped = false;
        SDL_Rect clip{0, 0, 0, 0};
        SDL_Rect pixels{0, 0, 0, 0};
        // When partly hidden: the pieces still seen (held in the step, so a frame allocates none).
        // Only the first partCount are ever read: the rest is left as it comes.
        std::array<SDL_Rect, kMaxParts> parts;
        // For reports.
        bool isText = false;
        const std::string* sprite = nullptr;  // the image's, read only in the frame that made it
        float alpha = 1;
        TextFit fit;
        SDL_FRect box{0, 0, 0, 0};
        Lookup lookup;
    };
    // The last frame's step of `owner` when the steps so far came in the last frame's order, or
    // nearly (a few steps missing); nullptr otherwise.
    const Item* EarlierStep(const void* owner);
    static State ChildState(const engine::SceneObject& o, const State& parent, const engine::Vec3* overridePosition);
    void Collect(const engine::SceneObject& o, const State& parent, const engine::Vec3* overridePosition);
    void CollectImage(const engine::SceneObject& o, const engine::Image& img, const State& s);
    void CollectText(const engine::SceneObject& o, const engine::Text& txt, const State& s);
    void CollectScrollContent(const engine::SceneObject& view, const engine::ScrollView& sv, const State& s);
    bool CoversCanvas(const engine::SceneObject& o, const State& s) const;
    // Whether `child` is a card's blank base wholly under `next`, its next sibling (or nullptr).
    static bool HiddenUnderNext(const engine::SceneObject& child, const engine::SceneObject* next);
    // A step is made in place at the list's end (a step is over half a kilobyte: made aside and
    // copied in, each would be written twice); one that turns out to draw nothing is taken back.
    Item& NewItem();
    void DropItem() { items_.pop_back(); }
    void Finish(Item& item);
    std::vector<SDL_Rect> DirtyRects(int width, int height);
    static void MergeDirty(std::vector<SDL_Rect>& dirty, int width, int height);
    void HideCovered();
    // Whether an opaque step paints every pixel of `r`.
    bool Covered(const SDL_Rect& r) const;
    void DrawItem(const Item& item, const SDL_Rect* area);

    SDL_Renderer* renderer_;
    TextureCache& textures_;
    TextRenderer& texts_;
    bool partial_;
    bool cull_ = true;
    CanvasMap map_;
    std::vector<Item> items_, previous_;
    // Where EarlierStep looks next in previous_, and the caches' generations when previous_ was
    // made: a step's lookup is only reused while they are unchanged.
    size_t earlierAt_ = 0;
    bool reuseLookups_ = false;
    uint64_t texturesGeneration_ = 0, textsGeneration_ = 0;
    // The warm-up's walk: objects still to visit with their parent's state, in its canvas's map.
    // It runs over several passes: an object destroyed meanwhile is left out.
    std::vector<std::pair<engine::Ref<const engine::SceneObject>, State>> warmUp_;
    CanvasMap warmUpMap_;
    double warmUpNow_ = 0;
    float warmUpScale_ = 1;
    long warmUpMostPixels_ = 0;
    // The largest picture CollectImage asks the cache for (a warm-up's limit while it runs).
    long collectMostPixels_ = std::numeric_limits<long>::max();
    uint32_t clear_ = 0, previousClear_ = 0xffffffff;
    int previousW_ = 0, previousH_ = 0;
    float drawnShare_ = 1;
    bool backdropAllowed_ = false, backdropUsed_ = false;
    Backdrop backdrop_;
    std::function<void(const SDL_Rect&)> beforeBackdrop_;
    // Whether the steps make a backdrop frame; sets backdrop_ if so.
    bool FindBackdrop(int width, int height);
    std::vector<SDL_Rect> damage_;
    // Scratch, kept between frames: a piece's see-through edges, the opaque steps, pieces.
    std::vector<SDL_Rect> edges_;
    std::vector<size_t> occluders_;
    std::vector<SDL_Rect> holes_;
    // HideCovered's grid of the opaque rectangles (a bit each in every cell they touch), and a
    // step's nearby ones.
    static constexpr int kMaxCells = 256;
    std::vector<uint64_t> coverGrid_, nearMask_;
    std::vector<size_t> nearHoles_;
    // DirtyRects' scratch: the previous steps by owner, and the steps kept in both frames.
    struct Earlier {
        const void* owner;
        size_t index;
        bool operator<(const Earlier& o) const { return owner < o.owner; }
    };
    std::vector<Earlier> before_;
    std::vector<bool> kept_, inOrder_;
    std::vector<const Item*> common_;
    std::vector<size_t> rank_, tails_;
    std::vector<long> link_;
    std::vector<SDL_Rect> pieces_, nextPieces_;
};

}  // namespace desktop
