#include "backends/desktop/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <type_traits>

#include "art/TableArt.h"
#include "backends/desktop/Rounding.h"
#include "content/GameContent.h"
#include "engine/Ui.h"

namespace desktop {

namespace {

constexpr double kPi = 3.14159265358979;
// Above this share of the window, redrawing it all is cheaper than many clipped passes.
constexpr float kFullRedrawShare = 0.45f;
constexpr size_t kMaxDirtyRects = 12;

// Rasters are drawn at the object's size times its scale rounded to a quarter octave, so a steady
// scale (a popup at 0.82) stays sharp and an animated one rebuilds its picture only a few times.
float QuantizedScale(float s) {
    s = std::fabs(s);
    if (s == 1) return 1;  // most objects: what the sums below give, without them
    if (s < 1e-4f) return 0;
    const float q = std::exp2(std::round(std::log2(s) * 4) / 4);
    return std::clamp(q, 0.25f, 4.0f);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(RoundHalfAway(std::clamp(v, 0.0f, 1.0f) * 255)); }

// Unturned, the common case, is known without the division.
bool Turned(float degrees) { return degrees != 0 && std::fabs(std::fmod(degrees, 360.0f)) > 0.01f; }
bool Turned(double degrees) { return degrees != 0 && std::fabs(std::fmod(degrees, 360.0)) > 0.01; }

// The component as one of the drawn types (each final, and telling its kind by a byte): no walk
// of the class hierarchy, nor a comparison of type names, for every component of every object,
// every frame.
using Drawn = engine::Component::Drawn;
template <class T>
constexpr Drawn kDrawn = Drawn::Nothing;
template <>
constexpr Drawn kDrawn<engine::Image> = Drawn::Image;
template <>
constexpr Drawn kDrawn<engine::Text> = Drawn::Text;
template <>
constexpr Drawn kDrawn<engine::ScrollView> = Drawn::ScrollView;

template <class T>
const T* As(const engine::Component& c) {
    static_assert(std::is_final_v<T> && kDrawn<T> != Drawn::Nothing);
    return c.drawn() == kDrawn<T> ? static_cast<const T*>(&c) : nullptr;
}

const engine::Image* ImageOf(const engine::SceneObject& o) {
    if (!o.holdsDrawn()) return nullptr;
    for (const auto& c : o.components())
        if (!c->IsDestroyed())
            if (auto* i = As<engine::Image>(*c)) return i;
    return nullptr;
}

template <class T>
const T* Find(const engine::SceneObject& o) {
    for (const auto& c : o.components())
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<const T*>(c.get())) return t;
    return nullptr;
}

// The theme of the first table background on show, or -1.
int ShownTheme(const engine::SceneObject& o) {
    if (!o.activeSelf()) return -1;
    if (const engine::Image* img = ImageOf(o))
        if (content::IsBackgroundSprite(img->sprite) && img->color.a > 0)
            return std::max(0, content::BackgroundTheme(img->sprite));
    for (const auto& c : o.children()) {
        const int t = ShownTheme(*c);
        if (t >= 0) return t;
    }
    return -1;
}

// The tree is cold at each frame (drawing in between evicts it from the caches), and a walk
// waits on every object it reaches. The two siblings after the one being walked are asked for
// ahead, so their memory arrives while this one's subtree is walked.
void PrefetchSiblings(const std::vector<std::unique_ptr<engine::SceneObject>>& children, size_t i) {
    for (size_t k = i + 1; k < children.size() && k <= i + 2; ++k) {
        const char* p = reinterpret_cast<const char*>(children[k].get());
        for (size_t line = 0; line < sizeof(engine::SceneObject); line += 64) __builtin_prefetch(p + line);
    }
}

struct Hasher {
    uint64_t h = 1469598103934665603ull;
    // FNV-1a over 64-bit words (a digest runs over the whole tree every frame: bytewise would
    // be its largest cost), then over the bytes left.
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t w;
            std::memcpy(&w, b + i, 8);
            h = (h ^ w) * 1099511628211ull;
        }
        if (i < n) {
            uint64_t w = 0;
            std::memcpy(&w, b + i, n - i);
            h = (h ^ w ^ (static_cast<uint64_t>(n - i) << 59)) * 1099511628211ull;
        }
    }
    template <class T>
    void Pod(const T& v) {
        Bytes(&v, sizeof v);
    }
    void F(float v) { Pod(v); }
    void V(const engine::Vec3& v) { F(v.x), F(v.y), F(v.z); }
    void C(const engine::Color& c) { F(c.r), F(c.g), F(c.b), F(c.a); }
    void S(const std::string& s) {
        Pod(s.size());
        Bytes(s.data(), s.size());
    }
};

void HashObject(Hasher& hs, const engine::SceneObject& o) {
    if (!o.activeSelf()) return;
    hs.Pod(&o);
    // The transform in one run of words rather than eleven short tails.
    const float transform[11] = {
        o.localPosition.x, o.localPosition.y,    o.localPosition.z,    o.localScale.x,       o.localScale.y,
        o.localScale.z,    o.localEulerAngles.x, o.localEulerAngles.y, o.localEulerAngles.z, o.size.x,
        o.size.y};
    hs.Bytes(transform, sizeof transform);
    for (const auto& c : o.components()) {
        if (!o.holdsDrawn()) break;  // nothing of it is drawn: its components are not read
        if (c->IsDestroyed()) continue;
        const engine::Component& comp = *c;
        if (const auto* img = As<engine::Image>(comp)) {
            hs.S(img->sprite), hs.C(img->color);
        } else if (const auto* t = As<engine::Text>(comp)) {
            hs.S(t->text), hs.C(t->color), hs.F(t->fontSize);
            const int flags = (t->bold ? 1 : 0) | (t->wrap ? 2 : 0) | (static_cast<int>(t->align) << 2);
            hs.Pod(flags);
        } else if (const auto* sv = As<engine::ScrollView>(comp)) {
            hs.F(static_cast<float>(sv->verticalNormalizedPosition)), hs.F(sv->lineSpacing);
            hs.Pod(sv->lineCount), hs.Pod(sv->firstLine);
        }
    }
    hs.Pod(o.childCount());
    const auto& children = o.children();
    for (size_t i = 0; i < children.size(); ++i) {
        PrefetchSiblings(children, i);
        HashObject(hs, *children[i]);
    }
}

// SDL_IntersectRect's result, worked out here: the cover and damage passes call it for every
// piece against every rectangle near it, and a call into the library costs more than the sums.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    if (a.w <= 0 || a.h <= 0 || b.w <= 0 || b.h <= 0) {
        out.w = out.h = 0;
        return false;
    }
    const int x0 = std::max(a.x, b.x), x1 = std::min(a.x + a.w, b.x + b.w);
    const int y0 = std::max(a.y, b.y), y1 = std::min(a.y + a.h, b.y + b.h);
    out = {x0, y0, x1 - x0, y1 - y0};
    return out.w > 0 && out.h > 0;
}

long Area(const SDL_Rect& r) { return static_cast<long>(std::max(0, r.w)) * std::max(0, r.h); }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// The parts of `r` outside `hole`: up to four rectangles.
void SubtractRect(const SDL_Rect& r, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
    SDL_Rect o;
    if (!Intersect(r, hole, o)) {
        out.push_back(r);
        return;
    }
    if (o.y > r.y) out.push_back({r.x, r.y, r.w, o.y - r.y});
    if (o.y + o.h < r.y + r.h) out.push_back({r.x, o.y + o.h, r.w, r.y + r.h - o.y - o.h});
    if (o.x > r.x) out.push_back({r.x, o.y, o.x - r.x, o.h});
    if (o.x + o.w < r.x + r.w) out.push_back({o.x + o.w, o.y, r.x + r.w - o.x - o.w, o.h});
}

// Whether two rectangles of positive size share a pixel.
bool Touches(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
}  // namespace

void SceneRenderer::HideCovered() {
    // Later opaque steps (cards over cards, panels over the table) hide what lies under them:
    // the hidden steps are left out, the partly hidden drawn in their seen pieces only.
    // The opaque steps by their place in the list, and their rectangles side by side: the scans
    // below read only these, not the steps.
    std::vector<size_t>& occluders = occluders_;
    std::vector<SDL_Rect>& holes = holes_;
    occluders.clear();
    holes.clear();
    for (size_t j = 0; j < items_.size(); ++j)
        if (items_[j].opaque.w > 0 && items_[j].opaque.h > 0) {
            occluders.push_back(j);
            holes.push_back(items_[j].opaque);
        }
    if (occluders.empty()) return;
    const size_t count = holes.size();
    // Each opaque rectangle is marked (a bit by its place) in the cells of a coarse grid it
    // touches: a step looks only at those marked in its own cells, still in their order.
    const int windowW = std::max(1, static_cast<int>(map_.windowWidth));
    const int windowH = std::max(1, static_cast<int>(map_.windowHeight));
    int cell = 128;
    while (((windowW + cell - 1) / cell) * ((windowH + cell - 1) / cell) > kMaxCells) cell *= 2;
    const int cols = (windowW + cell - 1) / cell, rows = (windowH + cell - 1) / cell;
    const size_t words = (count + 63) / 64;
    std::vector<uint64_t>& grid = coverGrid_;
    grid.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows) * words, 0);
    // The cells a rectangle of positive size touches; those at the window's edge hold what lies beyond.
    auto span = [&](const SDL_Rect& r, int& c0, int& c1, int& r0, int& r1) {
        auto at = [&](int v, int n) { return v < 0 ? 0 : std::min(n - 1, v / cell); };
        c0 = at(r.x, cols), c1 = at(r.x + r.w - 1, cols), r0 = at(r.y, rows), r1 = at(r.y + r.h - 1, rows);
    };
    for (size_t j = 0; j < count; ++j) {
        int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        span(holes[j], c0, c1, r0, r1);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                grid[(static_cast<size_t>(r) * cols + c) * words + j / 64] |= uint64_t{1} << (j % 64);
    }
    std::vector<size_t>& near = nearHoles_;
    std::vector<uint64_t>& mask = nearMask_;
    std::vector<SDL_Rect>&parts = pieces_, &next = nextPieces_;
    for (size_t i = 0; i < items_.size(); ++i) {
        Item& it = items_[i];
        if (it.bounds.w <= 0 || it.bounds.h <= 0) continue;
        const size_t first =
            static_cast<size_t>(std::upper_bound(occluders.begin(), occluders.end(), i) - occluders.begin());
        if (first == count) continue;
        // The later opaque rectangles in the step's cells, in their order.
        int c0 = 0, c1 = 0, r0 = 0, r1 = 0;
        span(it.bounds, c0, c1, r0, r1);
        mask.assign(words, 0);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                const uint64_t* cellBits = &grid[(static_cast<size_t>(r) * cols + c) * words];
                for (size_t w = first / 64; w < words; ++w) mask[w] |= cellBits[w];
            }
        mask[first / 64] &= ~uint64_t{0} << (first % 64);
        near.clear();
        for (size_t w = first / 64; w < words; ++w)
            for (uint64_t bits = mask[w]; bits != 0; bits &= bits - 1)
                near.push_back(w * 64 + static_cast<size_t>(__builtin_ctzll(bits)));
        if (!it.aligned) {
            for (const size_t j : near)
                if (Contains(holes[j], it.bounds)) {
                    it.culled = true;
                    break;
                }
            continue;
        }
        // Most steps lie under no later opaque step: they are passed over without building pieces.
        size_t at = 0;
        while (at < near.size() && !Touches(holes[near[at]], it.bounds)) ++at;
        if (at == near.size()) continue;
        parts.assign(1, it.bounds);
        bool cut = false;
        for (; at < near.size() && !parts.empty(); ++at) {
            const SDL_Rect& hole = holes[near[at]];
            if (!Touches(hole, it.bounds)) continue;
            bool touches = false;
            for (const SDL_Rect& p : parts) touches = touches || Touches(p, hole);
            if (!touches) continue;
            next.clear();
            for (const SDL_Rect& p : parts) SubtractRect(p, hole, next);
            if (next.size() > kMaxParts) break;
            parts.swap(next);
            cut = true;
        }
        if (parts.empty())
            it.culled = true;
        else if (cut) {
            std::copy(parts.begin(), parts.end(), it.parts.begin());
            it.partCount = static_cast<uint8_t>(parts.size());  // at most kMaxParts
        }
    }
}

bool SceneRenderer::Covered(const SDL_Rect& r) const {
    // The table (or a full-window panel) paints every pixel: the clear colour under it is never seen.
    for (const Item& it : items_)
        if (!it.culled && it.opaque.w > 0 && Contains(it.opaque, r)) return true;
    return false;
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& texts, bool partialRedraw)
    : renderer_(renderer), textures_(textures), texts_(texts), partial_(partialRedraw) {}

uint64_t SceneRenderer::Signature(const engine::Scene& scene, int width, int height) {
    Hasher hs;
    hs.Pod(width), hs.Pod(height);
    for (const auto& c : const_cast<engine::Scene&>(scene).root()->children()) {
        if (const auto* canvas = Find<engine::Canvas>(*c)) hs.F(canvas->matchWidthOrHeight);
        HashObject(hs, *c);
    }
    return hs.h;
}

std::vector<SceneRenderer::Picture> SceneRenderer::Pictures(const engine::Scene& scene, int width, int height) {
    std::vector<Picture> out;
    std::set<std::string> seen;
    const engine::SceneObject* root = const_cast<engine::Scene&>(scene).root();
    for (const auto& c : root->children()) {
        const auto* canvas = Find<engine::Canvas>(*c);
        const CanvasMap map = canvas
                                  ? CanvasMap::For(canvas, static_cast<float>(width), static_cast<float>(height))
                                  : CanvasMap::ForScene(scene, static_cast<float>(width), static_cast<float>(height));
        // A scale of about nothing is a popup before it opens: it is drawn at its own size.
        std::function<void(const engine::SceneObject&, engine::Vec3)> walk = [&](const engine::SceneObject& o,
                                                                                 engine::Vec3 parentScale) {
            engine::Vec3 sc{parentScale.x * o.localScale.x, parentScale.y * o.localScale.y, 1};
            if (std::fabs(sc.x) < 1e-3f || std::fabs(sc.y) < 1e-3f) sc = {1, 1, 1};
            const float qx = QuantizedScale(sc.x), qy = QuantizedScale(sc.y);
            for (const auto& comp : o.components()) {
                const auto* img = As<engine::Image>(*comp);
                if (!img || comp->IsDestroyed() || img->sprite.empty() || o.size.x <= 0 || o.size.y <= 0) continue;
                Picture p;
                p.sprite = img->sprite;
                const bool covers = std::fabs(o.size.x * sc.x) >= map.referenceSize.x - 0.5f &&
                                    std::fabs(o.size.y * sc.y) >= map.referenceSize.y - 0.5f;
                if (covers) {
                    p.width = static_cast<int>(RoundHalfAway(map.windowWidth)),
                    p.height = static_cast<int>(RoundHalfAway(map.windowHeight));
                } else {
                    p.width = std::max(1, static_cast<int>(RoundHalfAway(o.size.x * map.scale * qx)));
                    p.height = std::max(1, static_cast<int>(RoundHalfAway(o.size.y * map.scale * qy)));
                }
                p.pixelScale = map.scale * std::min(qx, qy);
                if (seen.insert(p.sprite + "@" + std::to_string(p.width) + "x" + std::to_string(p.height)).second)
                    out.push_back(p);
            }
            for (const auto& ch : o.children()) walk(*ch, sc);
        };
        walk(*c, {1, 1, 1});
    }
    return out;
}

bool SceneRenderer::CoversCanvas(const engine::SceneObject& o, const State& s) const {
    if (Turned(s.angle)) return false;
    const float w = std::fabs(o.size.x * s.scale.x), h = std::fabs(o.size.y * s.scale.y);
    return w >= map_.referenceSize.x - 0.5f && h >= map_.referenceSize.y - 0.5f && std::fabs(s.position.x) < 0.5f &&
           std::fabs(s.position.y) < 0.5f;
}

// A card's blank base is wholly covered when the next layer shows a whole card (a face or a
// back) at full strength over the same rectangle; drawing it would only cost time.
bool SceneRenderer::HiddenUnderNext(const engine::SceneObject& child, const engine::SceneObject* next) {
    // The cheapest checks first: this runs for every shown child of every object, every frame.
    const engine::SceneObject* ch = &child;
    if (!ch->children().empty()) return false;
    const engine::Image* below = ImageOf(*ch);
    if (!below || below->sprite != "card/base") return false;
    if (!next || !next->activeSelf()) return false;
    const engine::Image* above = ImageOf(*next);
    if (!above || above->color.a < 0.999f ||
        !(content::IsFaceSprite(above->sprite) || content::IsBackSprite(above->sprite)))
        return false;
    return ch->localPosition == next->localPosition && ch->localScale == next->localScale && ch->size == next->size &&
           ch->localEulerAngles == next->localEulerAngles;
}

void SceneRenderer::Finish(Item& item) {
    // Every pixel the step can touch: the turned rectangle's bounding box, a pixel wider for
    // filtering, inside the clip and the window.
    float x0 = item.dst.x, y0 = item.dst.y, x1 = item.dst.x + item.dst.w, y1 = item.dst.y + item.dst.h;
    if (Turned(item.angle)) {
        const float cx = item.dst.x + item.centre.x, cy = item.dst.y + item.centre.y;
        const float rad = static_cast<float>(item.angle * kPi / 180.0), cs = std::cos(rad), sn = std::sin(rad);
        const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
        x0 = y0 = 1e9f, x1 = y1 = -1e9f;
        for (int i = 0; i < 4; ++i) {
            const float dx = xs[i] - cx, dy = ys[i] - cy;
            const float px = cx + dx * cs - dy * sn, py = cy + dx * sn + dy * cs;
            x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
        }
    }
    SDL_Rect b{static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1, 0, 0};
    b.w = static_cast<int>(std::ceil(x1)) + 1 - b.x, b.h = static_cast<int>(std::ceil(y1)) + 1 - b.y;
    // Pixel-for-pixel steps touch exactly their pixels.
    if (item.aligned) b = item.pixels;
    const SDL_Rect window{0, 0, static_cast<int>(map_.windowWidth), static_cast<int>(map_.windowHeight)};
    if (!Intersect(b, window, b)) b = {0, 0, 0, 0};
    if (item.clipped && !Intersect(b, item.clip, b)) b = {0, 0, 0, 0};
    item.bounds = b;
    Hasher hs;
    hs.Pod(item.owner), hs.Pod(item.dst), hs.Pod(item.angle), hs.Pod(item.flip), hs.Pod(item.clipped);
    if (item.clipped) hs.Pod(item.clip);
    hs.Pod(item.tint.Packed());
    hs.h ^= item.hash;  // what the texture shows, set by the collector
    item.hash = hs.h;
}

SceneRenderer::Item& SceneRenderer::NewItem() {
    Item& item = items_.emplace_back();
    return item;
}

void SceneRenderer::Render(const engine::Scene& scene, int width, int height, double now, FrameReport* report,
                           bool force) {
    const engine::SceneObject* root = const_cast<engine::Scene&>(scene).root();
    map_ = CanvasMap::ForScene(scene, static_cast<float>(width), static_cast<float>(height));
    int theme = -1;
    for (const auto& c : root->children())
        if (theme < 0) theme = ShownTheme(*c);
    const art::Rgba table = art::TableArt::TableColor(theme < 0 ? 0 : theme);
    clear_ = (static_cast<uint32_t>(Byte(table.r)) << 16) | (static_cast<uint32_t>(Byte(table.g)) << 8) | Byte(table.b);
    if (report) {
        *report = FrameReport{};
        report->map = map_;
        report->clearColor = clear_;
    }

    textures_.BeginFrame(now, map_.scale);
    texts_.BeginFrame(now);
    items_.clear();
    // The last frame's lookups hold while neither cache dropped anything since (BeginFrame drops
    // everything at a new pixel density).
    earlierAt_ = 0;
    reuseLookups_ = textures_.generation() == texturesGeneration_ && texts_.generation() == textsGeneration_;
    for (const auto& c : root->children()) {
        if (const auto* canvas = Find<engine::Canvas>(*c))
            map_ = CanvasMap::For(canvas, static_cast<float>(width), static_cast<float>(height));
        Collect(*c, State{}, nullptr);
    }

    if (cull_) HideCovered();
    bool full = force || !partial_ || previous_.empty() || width != previousW_ || height != previousH_ ||
                clear_ != previousClear_;
    std::vector<SDL_Rect> dirty;
    if (!full) {
        dirty = DirtyRects(width, height);
        // Scaled and turned pictures are never drawn in pieces (a clipped scaled copy samples
        // differently): a rectangle that touches one grows to hold it whole.
        for (bool grown = true; grown;) {
            grown = false;
            for (SDL_Rect& r : dirty)
                for (const Item& it : items_) {
                    SDL_Rect o;
                    if (it.aligned || it.culled || !Intersect(it.bounds, r, o) || Contains(r, it.bounds)) continue;
                    r = Union(r, it.bounds);
                    grown = true;
                }
            for (size_t i = 0; i < dirty.size(); ++i)
                for (size_t j = i + 1; j < dirty.size(); ++j) {
                    SDL_Rect o;
                    if (Intersect(dirty[i], dirty[j], o)) {
                        dirty[i] = Union(dirty[i], dirty[j]);
                        dirty.erase(dirty.begin() + static_cast<long>(j));
                        grown = true;
                        --j;
                    }
                }
        }
        long area = 0;
        for (const SDL_Rect& r : dirty) area += Area(r);
        if (static_cast<float>(area) > kFullRedrawShare * static_cast<float>(width) * static_cast<float>(height))
            full = true;
    }
    const SDL_Color cc{static_cast<uint8_t>(clear_ >> 16), static_cast<uint8_t>(clear_ >> 8),
                       static_cast<uint8_t>(clear_), 255};
    // A backdrop is for the next full frame only. That frame is drawn as one that changed only
    // in its middle would be (the fill covers it there: nothing is cleared).
    backdropUsed_ = full && backdropAllowed_ && FindBackdrop(width, height);
    if (full) {
        backdropAllowed_ = false;
        std::function<void(const SDL_Rect&)> beforeBackdrop;
        beforeBackdrop.swap(beforeBackdrop_);
        if (backdropUsed_) {
            dirty.assign(1, backdrop_.content);
            if (beforeBackdrop) beforeBackdrop(backdrop_.content);
        }
    }
    if (full && !backdropUsed_) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, cc.r, cc.g, cc.b, 255);
        if (!partial_ || !Covered(SDL_Rect{0, 0, width, height})) SDL_RenderClear(renderer_);
        for (const Item& it : items_) DrawItem(it, nullptr);
        drawnShare_ = 1;
        damage_.assign(1, SDL_Rect{0, 0, width, height});
    } else {
        long area = 0;
        for (const SDL_Rect& r : dirty) {
            area += Area(r);
            SDL_RenderSetClipRect(renderer_, &r);
            if (!Covered(r)) {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, cc.r, cc.g, cc.b, 255);
                SDL_RenderFillRect(renderer_, &r);
            }
            for (const Item& it : items_) {
                SDL_Rect overlap;
                if (Intersect(it.bounds, r, overlap)) DrawItem(it, &r);
            }
        }
        drawnShare_ = static_cast<float>(area) / (static_cast<float>(width) * static_cast<float>(height));
        damage_ = dirty;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (report) {
        report->fullRedraw = full;
        report->dirtyRects = static_cast<int>(dirty.size());
        for (const Item& it : items_) {
            const std::string path = it.object ? it.object->Path() : std::string();
            if (it.isText) {
                const auto* txt = static_cast<const engine::Text*>(it.owner);
                report->texts.push_back({path,
                                         txt->text,
                                         {it.box.x, it.box.y, it.box.w, it.box.h},
                                         {it.dst.x, it.dst.y, it.dst.w, it.dst.h},
                                         it.fit,
                                         it.clipped});
            } else {
                report->images.push_back({path,
                                          it.sprite ? *it.sprite : std::string(),
                                          {it.dst.x, it.dst.y, it.dst.w, it.dst.h},
                                          static_cast<float>(-it.angle),
                                          it.alpha});
            }
        }
    }
    reuseLookups_ = false;
    textures_.EndFrame();
    texts_.EndFrame();
    texturesGeneration_ = textures_.generation(), textsGeneration_ = texts_.generation();
    previous_.swap(items_);
    previousW_ = width, previousH_ = height, previousClear_ = clear_;
}

bool SceneRenderer::FindBackdrop(int width, int height) {
    const SDL_Rect window{0, 0, width, height};
    size_t first = 0;
    while (first < items_.size() && items_[first].culled) ++first;
    if (first == items_.size()) return false;
    const Item& fill = items_[first];
    if (fill.texture || fill.tint.a != 255 || fill.clipped || !fill.aligned || !Contains(fill.pixels, window))
        return false;
    SDL_Rect content{0, 0, 0, 0};
    for (size_t i = first + 1; i < items_.size(); ++i) {
        SDL_Rect r;
        if (items_[i].culled || !Intersect(items_[i].bounds, window, r)) continue;
        content = content.w > 0 ? Union(content, r) : r;
    }
    // Nothing but the colour, or a middle as large as the rest: the whole frame is drawn.
    if (content.w <= 0 || 2 * Area(content) >= Area(window)) return false;
    backdrop_ = Backdrop{fill.tint.r, fill.tint.g, fill.tint.b, content};
    return true;
}

void SceneRenderer::StartWarmUp(const engine::Scene& scene, const engine::SceneObject& object, int width, int height,
                                double now, long mostPixels) {
    warmUp_.clear();
    warmUpMostPixels_ = mostPixels;
    // The state `object` is drawn with: its ancestors' from the scene's top, as Collect finds it.
    std::vector<const engine::SceneObject*> chain;
    const engine::SceneObject* root = const_cast<engine::Scene&>(scene).root();
    for (const engine::SceneObject* a = object.parent(); a && a != root; a = a->parent()) chain.push_back(a);
    const engine::SceneObject* top = chain.empty() ? &object : chain.back();
    if (top->parent() != root) return;  // not in this scene
    const auto* canvas = Find<engine::Canvas>(*top);
    warmUpMap_ = canvas ? CanvasMap::For(canvas, static_cast<float>(width), static_cast<float>(height))
                        : CanvasMap::ForScene(scene, static_cast<float>(width), static_cast<float>(height));
    // The caches' frame scale is the scene's, as Render gives it.
    warmUpScale_ = CanvasMap::ForScene(scene, static_cast<float>(width), static_cast<float>(height)).scale;
    warmUpNow_ = now;
    State s;
    for (auto a = chain.rbegin(); a != chain.rend(); ++a) s = ChildState(**a, s, nullptr);
    warmUp_.emplace_back(engine::RefTo(&object), s);
}

bool SceneRenderer::WarmUpStep() {
    if (warmUp_.empty()) return false;
    const engine::SceneObject* o = warmUp_.back().first.get();
    const State parent = warmUp_.back().second;
    warmUp_.pop_back();
    if (!o) return true;
    const State s = ChildState(*o, parent, nullptr);
    // What it makes is used at this time, so the caches keep it as long as what a frame drew then.
    textures_.BeginFrame(warmUpNow_, warmUpScale_);
    texts_.BeginFrame(warmUpNow_);
    const CanvasMap frameMap = map_;
    map_ = warmUpMap_;
    const size_t kept = items_.size();
    collectMostPixels_ = warmUpMostPixels_;
    for (const auto& c : o->components()) {
        if (c->IsDestroyed()) continue;
        if (const auto* img = As<engine::Image>(*c))
            CollectImage(*o, *img, s);
        else if (const auto* txt = As<engine::Text>(*c))
            CollectText(*o, *txt, s);
    }
    // The steps are thrown away: only the caches were to be filled.
    items_.resize(kept);
    collectMostPixels_ = std::numeric_limits<long>::max();
    map_ = frameMap;
    const auto& children = o->children();
    for (auto ch = children.rbegin(); ch != children.rend(); ++ch)
        if ((*ch)->activeSelf()) warmUp_.emplace_back(engine::RefTo<const engine::SceneObject>(ch->get()), s);
    return true;
}

std::vector<SDL_Rect> SceneRenderer::DirtyRects(int width, int height) {
    std::vector<SDL_Rect> dirty;
    auto add = [&](const SDL_Rect& r) {
        if (r.w > 0 && r.h > 0) dirty.push_back(r);
    };
    // Most frames have the same steps as the last in the same order (things moved, none came or
    // went): each step is compared with the one at its place.
    bool sameSteps = items_.size() == previous_.size();
    for (size_t i = 0; sameSteps && i < items_.size(); ++i) sameSteps = items_[i].owner == previous_[i].owner;
    if (sameSteps) {
        for (size_t i = 0; i < items_.size(); ++i) {
            const Item &it = items_[i], &was = previous_[i];
            if ((it.culled && was.culled) || was.hash == it.hash) continue;
            add(was.bounds);
            add(it.bounds);
        }
        MergeDirty(dirty, width, height);
        return dirty;
    }
    // Each step is known by its owner: the previous frame's steps sorted by owner, to find a
    // step's earlier self (and its place in the earlier order).
    std::vector<Earlier>& before = before_;
    before.clear();
    for (size_t i = 0; i < previous_.size(); ++i) before.push_back({previous_[i].owner, i});
    std::sort(before.begin(), before.end());
    auto earlier = [&](const void* owner) -> const Earlier* {
        const auto p = std::lower_bound(before.begin(), before.end(), Earlier{owner, 0});
        return p != before.end() && p->owner == owner ? &*p : nullptr;
    };
    std::vector<bool>& kept = kept_;
    kept.assign(previous_.size(), false);
    // The steps found in both frames, in the current order, with their earlier places.
    std::vector<const Item*>& common = common_;
    std::vector<size_t>& rank = rank_;
    common.clear();
    rank.clear();
    for (const Item& it : items_) {
        const Earlier* e = earlier(it.owner);
        if (!e) {
            if (!it.culled) add(it.bounds);
            continue;
        }
        kept[e->index] = true;
        const Item& was = previous_[e->index];
        // Hidden under a later opaque step in both frames, a step shows nothing in either:
        // whatever it did changes no pixel.
        if (it.culled && was.culled) continue;
        if (was.hash != it.hash) {
            add(was.bounds);
            add(it.bounds);
        }
        common.push_back(&it);
        rank.push_back(e->index);
    }
    for (size_t i = 0; i < previous_.size(); ++i)
        if (!kept[i] && !previous_[i].culled) add(previous_[i].bounds);
    // A change of drawing order repaints the steps that moved: those outside a longest run of
    // steps that kept their order. Each of the others keeps its place relative to all of them,
    // so a pixel that no moved step touches shows what it showed.
    std::vector<size_t>& tails = tails_;  // indices into common: the run's ends
    std::vector<long>& link = link_;      // each step's predecessor in its run
    tails.clear();
    link.assign(common.size(), -1);
    for (size_t i = 0; i < common.size(); ++i) {
        const auto at =
            std::lower_bound(tails.begin(), tails.end(), rank[i], [&](size_t t, size_t r) { return rank[t] < r; });
        if (at != tails.begin()) link[i] = static_cast<long>(*(at - 1));
        if (at == tails.end())
            tails.push_back(i);
        else
            *at = i;
    }
    std::vector<bool>& inOrder = inOrder_;
    inOrder.assign(common.size(), false);
    for (long i = tails.empty() ? -1 : static_cast<long>(tails.back()); i >= 0; i = link[static_cast<size_t>(i)])
        inOrder[static_cast<size_t>(i)] = true;
    for (size_t i = 0; i < common.size(); ++i) {
        if (inOrder[i]) continue;
        add(common[i]->bounds);
        add(previous_[rank[i]].bounds);
    }
    MergeDirty(dirty, width, height);
    return dirty;
}

void SceneRenderer::MergeDirty(std::vector<SDL_Rect>& dirty, int width, int height) {
    // Merge overlapping rectangles, then the closest pairs until few are left.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < dirty.size() && !merged; ++i)
            for (size_t j = i + 1; j < dirty.size(); ++j) {
                SDL_Rect o;
                if (Intersect(dirty[i], dirty[j], o)) {
                    dirty[i] = Union(dirty[i], dirty[j]);
                    dirty.erase(dirty.begin() + static_cast<long>(j));
                    merged = true;
                    break;
                }
            }
    }
    while (dirty.size() > kMaxDirtyRects) {
        size_t bi = 0, bj = 1;
        long best = -1;
        for (size_t i = 0; i < dirty.size(); ++i)
            for (size_t j = i + 1; j < dirty.size(); ++j) {
                const long cost = Area(Union(dirty[i], dirty[j])) - Area(dirty[i]) - Area(dirty[j]);
                if (best < 0 || cost < best) best = cost, bi = i, bj = j;
            }
        dirty[bi] = Union(dirty[bi], dirty[bj]);
        dirty.erase(dirty.begin() + static_cast<long>(bj));
    }
    const SDL_Rect window{0, 0, width, height};
    for (SDL_Rect& r : dirty) Intersect(r, window, r);
}

void SceneRenderer::DrawItem(const Item& it, const SDL_Rect* area) {
    if (it.culled) return;
    if (it.aligned) {
        // Pixel for pixel: each seen piece is a plain copy (or fill) of the same pixels.
        const SDL_Rect* first = it.partCount == 0 ? &it.pixels : it.parts.data();
        struct Pieces {
            const SDL_Rect *b, *e;
            const SDL_Rect* begin() const { return b; }
            const SDL_Rect* end() const { return e; }
        } pieces{first, first + (it.partCount == 0 ? 1 : it.partCount)};
        if (it.texture) {
            const Tint mod = it.baked ? Tint{} : it.tint;
            SDL_SetTextureColorMod(it.texture, mod.r, mod.g, mod.b);
            SDL_SetTextureAlphaMod(it.texture, mod.a);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, it.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, it.tint.r, it.tint.g, it.tint.b, it.tint.a);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        // The software renderer blends a see-through picture pixel by pixel; the middle that is
        // wholly opaque (a card but its rounded corners) is a plain copy of the same pixels.
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        if (it.texture) SDL_GetTextureBlendMode(it.texture, &mode);
        const bool split = partial_ && it.texture && mode == SDL_BLENDMODE_BLEND && it.opaque.w > 0 && it.opaque.h > 0;
        auto copy = [&](const SDL_Rect& piece, SDL_Texture* from) {
            const SDL_Rect src{piece.x - it.pixels.x, piece.y - it.pixels.y, piece.w, piece.h};
            SDL_RenderCopy(renderer_, from, &src, &piece);
        };
        for (SDL_Rect piece : pieces) {
            if (area && !Intersect(piece, *area, piece)) continue;
            if (it.clipped && !Intersect(piece, it.clip, piece)) continue;
            SDL_Rect inner;
            if (!it.texture) {
                SDL_RenderFillRect(renderer_, &piece);
            } else if (split && Intersect(piece, it.opaque, inner)) {
                if (it.opaqueCopy) {
                    copy(inner, it.opaqueCopy);
                } else {
                    SDL_SetTextureBlendMode(it.texture, SDL_BLENDMODE_NONE);
                    copy(inner, it.texture);
                    SDL_SetTextureBlendMode(it.texture, SDL_BLENDMODE_BLEND);
                }
                edges_.clear();
                SubtractRect(piece, it.opaque, edges_);
                for (const SDL_Rect& e : edges_) copy(e, it.texture);
            } else {
                copy(piece, it.texture);
            }
        }
        return;
    }
    // Whole, inside its scroll view's clip only: the dirty rectangles were grown to hold it.
    SDL_RenderSetClipRect(renderer_, it.clipped ? &it.clip : nullptr);
    const bool turned = Turned(it.angle);
    if (!it.texture) {
        SDL_SetRenderDrawBlendMode(renderer_, it.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, it.tint.r, it.tint.g, it.tint.b, it.tint.a);
        if (!turned) {
            SDL_RenderFillRectF(renderer_, &it.dst);
            return;
        }
        const float cx = it.dst.x + it.centre.x, cy = it.dst.y + it.centre.y;
        const float rad = static_cast<float>(it.angle * kPi / 180.0), cs = std::cos(rad), sn = std::sin(rad);
        SDL_Vertex v[4];
        const float xs[4] = {it.dst.x, it.dst.x + it.dst.w, it.dst.x + it.dst.w, it.dst.x};
        const float ys[4] = {it.dst.y, it.dst.y, it.dst.y + it.dst.h, it.dst.y + it.dst.h};
        for (int i = 0; i < 4; ++i) {
            const float dx = xs[i] - cx, dy = ys[i] - cy;
            v[i].position = {cx + dx * cs - dy * sn, cy + dx * sn + dy * cs};
            v[i].color = {it.tint.r, it.tint.g, it.tint.b, it.tint.a};
            v[i].tex_coord = {0, 0};
        }
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
        return;
    }
    const Tint mod = it.baked ? Tint{} : it.tint;
    SDL_SetTextureColorMod(it.texture, mod.r, mod.g, mod.b);
    SDL_SetTextureAlphaMod(it.texture, mod.a);
    // The plain copy is much the faster path in the software renderer.
    if (it.flip == SDL_FLIP_NONE && !turned)
        SDL_RenderCopyF(renderer_, it.texture, nullptr, &it.dst);
    else
        SDL_RenderCopyExF(renderer_, it.texture, nullptr, &it.dst, it.angle, &it.centre,
                          static_cast<SDL_RendererFlip>(it.flip));
}

bool SceneRenderer::Lookup::Asks(std::string_view n, int width, int height, float pixelSize, uint32_t tintPacked,
                                 int textFlags) const {
    return length > 0 && n.size() == length && w == width && h == height && size == pixelSize && tint == tintPacked &&
           flags == textFlags && std::memcmp(name, n.data(), length) == 0;
}

void SceneRenderer::Lookup::Keep(std::string_view n, int width, int height, float pixelSize, uint32_t tintPacked,
                                 int textFlags) {
    length = 0;
    if (n.empty() || n.size() > kLookupChars) return;
    std::memcpy(name, n.data(), n.size());
    length = static_cast<uint8_t>(n.size());
    w = width, h = height, size = pixelSize, tint = tintPacked, flags = textFlags;
}

const SceneRenderer::Item* SceneRenderer::EarlierStep(const void* owner) {
    if (!reuseLookups_) return nullptr;
    // Steps come in the order of the last frame but for the few that came or went.
    constexpr size_t kLookAhead = 4;
    for (size_t k = 0; k < kLookAhead && earlierAt_ + k < previous_.size(); ++k) {
        const Item& was = previous_[earlierAt_ + k];
        if (was.owner != owner) continue;
        earlierAt_ += k + 1;
        return &was;
    }
    return nullptr;
}

SceneRenderer::State SceneRenderer::ChildState(const engine::SceneObject& o, const State& parent,
                                               const engine::Vec3* overridePosition) {
    const engine::Vec3 local = overridePosition ? *overridePosition : o.localPosition;
    State s;
    s.position = {parent.position.x + local.x * parent.scale.x, parent.position.y + local.y * parent.scale.y,
                  parent.position.z + local.z * parent.scale.z};
    s.scale = {parent.scale.x * o.localScale.x, parent.scale.y * o.localScale.y, parent.scale.z * o.localScale.z};
    s.angle = parent.angle + o.localEulerAngles.z;
    s.clipped = parent.clipped;
    s.clip = parent.clip;
    return s;
}

void SceneRenderer::Collect(const engine::SceneObject& o, const State& parent, const engine::Vec3* overridePosition) {
    if (!o.activeSelf()) return;
    const State s = ChildState(o, parent, overridePosition);
    const engine::ScrollView* scroll = nullptr;
    for (const auto& c : o.components()) {
        if (!o.holdsDrawn()) break;  // nothing of it is drawn: its components are not read
        if (c->IsDestroyed()) continue;
        if (auto* img = As<engine::Image>(*c))
            CollectImage(o, *img, s);
        else if (auto* txt = As<engine::Text>(*c))
            CollectText(o, *txt, s);
        else if (auto* sv = As<engine::ScrollView>(*c))
            scroll = sv;
    }
    if (scroll) {
        CollectScrollContent(o, *scroll, s);
        return;
    }
    const auto& children = o.children();
    for (size_t i = 0; i < children.size(); ++i) {
        PrefetchSiblings(children, i);
        const engine::SceneObject& child = *children[i];
        if (!child.activeSelf()) continue;
        if (HiddenUnderNext(child, i + 1 < children.size() ? children[i + 1].get() : nullptr)) continue;
        Collect(child, s, nullptr);
    }
}

void SceneRenderer::CollectImage(const engine::SceneObject& o, const engine::Image& img, const State& s) {
    const float alpha = std::clamp(img.color.a, 0.0f, 1.0f);
    if (alpha <= 0.002f) return;
    const float k = map_.scale;
    const float qx = QuantizedScale(s.scale.x), qy = QuantizedScale(s.scale.y);
    if (qx == 0 || qy == 0 || o.size.x <= 0 || o.size.y <= 0) return;
    Item& item = NewItem();
    item.owner = &img;
    item.object = &o;
    item.sprite = &img.sprite;
    item.alpha = alpha;
    item.tint = {Byte(img.color.r), Byte(img.color.g), Byte(img.color.b), Byte(alpha)};
    item.clipped = s.clipped, item.clip = s.clip;
    int rasterW = 0, rasterH = 0;
    if (CoversCanvas(o, s)) {
        item.dst = {0, 0, map_.windowWidth, map_.windowHeight};
        rasterW = static_cast<int>(RoundHalfAway(map_.windowWidth));
        rasterH = static_cast<int>(RoundHalfAway(map_.windowHeight));
    } else {
        const float w = std::fabs(o.size.x * s.scale.x) * k, h = std::fabs(o.size.y * s.scale.y) * k;
        item.dst = {map_.PixelX(s.position.x) - w / 2, map_.PixelY(s.position.y) - h / 2, w, h};
        rasterW = std::max(1, static_cast<int>(RoundHalfAway(o.size.x * k * qx)));
        rasterH = std::max(1, static_cast<int>(RoundHalfAway(o.size.y * k * qy)));
    }
    const bool turned = Turned(s.angle);
    if (!turned && (item.dst.x > map_.windowWidth || item.dst.y > map_.windowHeight || item.dst.x + item.dst.w < 0 ||
                    item.dst.y + item.dst.h < 0))
        return DropItem();
    item.angle = -s.angle;  // the scene turns counter-clockwise, SDL clockwise
    item.centre = {item.dst.w / 2, item.dst.h / 2};
    item.flip = (s.scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (s.scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    Hasher content;
    content.S(img.sprite), content.Pod(rasterW), content.Pod(rasterH);
    item.hash = content.h;
    if (static_cast<long>(rasterW) * rasterH > collectMostPixels_) return DropItem();
    // Asked of colour fills too: it keeps the place in the last frame's steps.
    const Item* was = EarlierStep(&img);
    if (!img.sprite.empty()) {
        const float pixelScale = k * std::min(qx, qy);
        const uint32_t tint = item.tint.Packed();
        TextureCache::Texture t;
        if (was && was->lookup.Asks(img.sprite, rasterW, rasterH, pixelScale, tint, 0)) {
            item.lookup = was->lookup;
            t = item.lookup.picture;
            textures_.Touch(item.lookup.pictureHandle);
        } else {
            t = textures_.Get(img.sprite, rasterW, rasterH, pixelScale, item.tint, &item.lookup.pictureHandle);
            item.lookup.picture = t;
            item.lookup.Keep(img.sprite, rasterW, rasterH, pixelScale, tint, 0);
        }
        if (!t.texture) return DropItem();
        item.texture = t.texture;
        item.baked = t.baked;
        // A picture shown at its raster's size is put on whole pixels (at most half a pixel
        // off): a plain copy, sharp, and the same whether drawn whole or in pieces.
        if (!turned && item.flip == 0 && std::fabs(item.dst.w - t.width) < 0.75f &&
            std::fabs(item.dst.h - t.height) < 0.75f) {
            item.aligned = true;
            item.pixels = {static_cast<int>(RoundHalfAway(item.dst.x + (item.dst.w - t.width) / 2)),
                           static_cast<int>(RoundHalfAway(item.dst.y + (item.dst.h - t.height) / 2)), t.width,
                           t.height};
            item.dst = {static_cast<float>(item.pixels.x), static_cast<float>(item.pixels.y),
                        static_cast<float>(t.width), static_cast<float>(t.height)};
            if (t.opaqueW > 0 && !item.clipped) {
                item.opaque = {item.pixels.x + t.opaqueX, item.pixels.y + t.opaqueY, t.opaqueW, t.opaqueH};
                item.opaqueCopy = t.opaqueCopy;
            }
        }
    } else if (!turned) {
        item.aligned = true;
        const int x0 = static_cast<int>(RoundHalfAway(item.dst.x)), y0 = static_cast<int>(RoundHalfAway(item.dst.y));
        item.pixels = {x0, y0, static_cast<int>(RoundHalfAway(item.dst.x + item.dst.w)) - x0,
                       static_cast<int>(RoundHalfAway(item.dst.y + item.dst.h)) - y0};
        if (item.tint.a == 255 && !item.clipped) item.opaque = item.pixels;
    }
    Finish(item);
}

void SceneRenderer::CollectText(const engine::SceneObject& o, const engine::Text& txt, const State& s) {
    if (txt.text.empty() || txt.color.a <= 0.002f) return;
    const float k = map_.scale;
    const float qx = QuantizedScale(s.scale.x), qy = QuantizedScale(s.scale.y);
    if (qx == 0 || qy == 0) return;
    const int boxW = o.size.x > 0 ? static_cast<int>(std::floor(o.size.x * k * qx)) : 0;
    const int boxH = o.size.y > 0 ? static_cast<int>(std::floor(o.size.y * k * qy)) : 0;
    Item& item = NewItem();
    item.owner = &txt;
    item.object = &o;
    item.isText = true;
    item.tint = {Byte(txt.color.r), Byte(txt.color.g), Byte(txt.color.b), Byte(txt.color.a)};
    item.alpha = txt.color.a;
    item.clipped = s.clipped, item.clip = s.clip;
    bool baked = false;
    const float pixelSize = txt.fontSize * k * qy;
    const uint32_t tint = item.tint.Packed();
    const int flags = (txt.bold ? 1 : 0) | (txt.wrap ? 2 : 0) | (static_cast<int>(txt.align) << 2);
    SDL_Texture* tex = nullptr;
    int tw = 0, th = 0;
    const Item* was = EarlierStep(&txt);
    if (was && was->lookup.Asks(txt.text, boxW, boxH, pixelSize, tint, flags)) {
        item.lookup = was->lookup;
        tex = item.lookup.picture.texture;
        baked = item.lookup.picture.baked;
        item.fit = was->fit;
        tw = item.lookup.textW, th = item.lookup.textH;
        texts_.Touch(item.lookup.textHandle);
    } else {
        tex = texts_.Get(txt.text, pixelSize, txt.bold, txt.wrap, txt.align, boxW, boxH, item.tint, item.fit, baked,
                         &item.lookup.textHandle);
        if (!tex) return DropItem();
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        item.lookup.picture.texture = tex;
        item.lookup.picture.baked = baked;
        item.lookup.textW = tw, item.lookup.textH = th;
        item.lookup.Keep(txt.text, boxW, boxH, pixelSize, tint, flags);
    }
    // From raster pixels to window pixels.
    const float fx = std::fabs(s.scale.x) / qx, fy = std::fabs(s.scale.y) / qy;
    const float cx = map_.PixelX(s.position.x), cy = map_.PixelY(s.position.y);
    const float bw = boxW * fx, bh = boxH * fy;
    const float w = tw * fx, h = th * fy;
    float x = cx - w / 2;
    if (boxW > 0 && txt.align == engine::TextAlign::Left) x = cx - bw / 2;
    if (boxW > 0 && txt.align == engine::TextAlign::Right) x = cx + bw / 2 - w;
    item.dst = {x, cy - h / 2, w, h};
    item.box = {cx - bw / 2, cy - bh / 2, bw, bh};
    item.angle = -s.angle;
    // Turned texts turn about their object's centre.
    item.centre = {cx - item.dst.x, cy - item.dst.y};
    item.texture = tex;
    item.baked = baked;
    if (!Turned(s.angle) && std::fabs(w - tw) < 0.75f && std::fabs(h - th) < 0.75f) {
        item.aligned = true;
        item.pixels = {static_cast<int>(RoundHalfAway(item.dst.x)), static_cast<int>(RoundHalfAway(item.dst.y)), tw,
                       th};
        item.dst = {static_cast<float>(item.pixels.x), static_cast<float>(item.pixels.y), static_cast<float>(tw),
                    static_cast<float>(th)};
    }
    Hasher content;
    content.S(txt.text), content.F(txt.fontSize * k * qy), content.Pod(boxW), content.Pod(boxH);
    content.Pod(txt.bold), content.Pod(txt.wrap), content.Pod(txt.align);
    item.hash = content.h;
    Finish(item);
}

void SceneRenderer::CollectScrollContent(const engine::SceneObject& view, const engine::ScrollView& sv,
                                         const State& s) {
    const float k = map_.scale;
    const float w = std::fabs(view.size.x * s.scale.x) * k, h = std::fabs(view.size.y * s.scale.y) * k;
    SDL_Rect clip{static_cast<int>(std::floor(map_.PixelX(s.position.x) - w / 2)),
                  static_cast<int>(std::floor(map_.PixelY(s.position.y) - h / 2)), static_cast<int>(std::ceil(w)),
                  static_cast<int>(std::ceil(h))};
    if (s.clipped && !Intersect(clip, s.clip, clip)) return;
    State inner = s;
    inner.clipped = true;
    inner.clip = clip;
    const engine::SceneObject* content = sv.content.get();
    for (const auto& ch : view.children()) {
        if (ch.get() != content || sv.lineSpacing <= 0) {
            Collect(*ch, inner, nullptr);
            continue;
        }
        // The content's children stacked from the top, the whole scrolled by the position.
        if (!content->activeSelf()) continue;
        State cs = inner;
        cs.position = {s.position.x + content->localPosition.x * s.scale.x,
                       s.position.y + content->localPosition.y * s.scale.y,
                       s.position.z + content->localPosition.z * s.scale.z};
        cs.scale = {s.scale.x * content->localScale.x, s.scale.y * content->localScale.y,
                    s.scale.z * content->localScale.z};
        cs.angle = s.angle + content->localEulerAngles.z;
        for (const auto& c : content->components()) {
            if (c->IsDestroyed()) continue;
            if (auto* img = As<engine::Image>(*c)) CollectImage(*content, *img, cs);
        }
        const int n = sv.LineCount();
        const float total = static_cast<float>(n) * sv.lineSpacing, viewH = view.size.y;
        const float shift = static_cast<float>(1.0 - std::clamp(sv.verticalNormalizedPosition, 0.0, 1.0)) *
                            std::max(0.0f, total - viewH);
        const float top = viewH / 2 - content->localPosition.y;
        const float bottom = -viewH / 2 - content->localPosition.y;
        int i = sv.FirstShownLine();
        for (const auto& line : content->children()) {
            if (!line->activeSelf()) continue;
            const engine::Vec3 at{line->localPosition.x, top - (static_cast<float>(i) + 0.5f) * sv.lineSpacing + shift,
                                  line->localPosition.z};
            ++i;
            // Lines wholly outside the view are left out.
            if (at.y + sv.lineSpacing < bottom || at.y - sv.lineSpacing > top) continue;
            Collect(*line, cs, &at);
        }
    }
}

}  // namespace desktop
