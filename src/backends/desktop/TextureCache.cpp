#include "backends/desktop/TextureCache.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/GameContent.h"

namespace desktop {

namespace {
// The largest centred rectangle of opaque pixels, shrunk from the middle row's and column's
// opaque runs until its edges hold no see-through pixel (a rounded card loses about a third of
// its corner radius on each side).
void OpaqueInterior(const uint32_t* px, int w, int h, int& ox, int& oy, int& ow, int& oh) {
    ox = oy = ow = oh = 0;
    auto opaque = [&](int x, int y) { return (px[static_cast<size_t>(y) * w + x] >> 24) == 255; };
    if (w < 3 || h < 3 || !opaque(w / 2, h / 2)) return;
    int x0 = w / 2, x1 = w / 2, y0 = h / 2, y1 = h / 2;
    while (x0 > 0 && opaque(x0 - 1, h / 2)) --x0;
    while (x1 < w - 1 && opaque(x1 + 1, h / 2)) ++x1;
    while (y0 > 0 && opaque(w / 2, y0 - 1)) --y0;
    while (y1 < h - 1 && opaque(w / 2, y1 + 1)) ++y1;
    for (int guard = 0; guard < w + h && x0 <= x1 && y0 <= y1; ++guard) {
        bool top = true, bottom = true, left = true, right = true;
        for (int x = x0; x <= x1; ++x) top = top && opaque(x, y0), bottom = bottom && opaque(x, y1);
        for (int y = y0; y <= y1; ++y) left = left && opaque(x0, y), right = right && opaque(x1, y);
        if (top && bottom && left && right) {
            ox = x0, oy = y0, ow = x1 - x0 + 1, oh = y1 - y0 + 1;
            return;
        }
        if (!top) ++y0;
        if (!bottom) --y1;
        if (!left) ++x0;
        if (!right) --x1;
    }
}
}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, const art::SpriteLibrary& library, bool bakeTints)
    : renderer_(renderer), library_(library), bake_(bakeTints) {}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    while (!entries_.empty()) Drop(entries_.begin());
    bytes_ = 0;
}

size_t TextureCache::Count() const {
    size_t n = 0;
    for (const auto& [key, e] : entries_) n += 1 + e.tints.size();
    return n;
}

void TextureCache::Drop(Entries::iterator it) {
    ++generation_;
    madeOrDropped_ = true;
    Entry& e = it->second;
    if (e.texture) SDL_DestroyTexture(e.texture);
    if (e.opaqueCopy) SDL_DestroyTexture(e.opaqueCopy);
    for (auto& [t, v] : e.tints)
        if (v.texture) SDL_DestroyTexture(v.texture);
    bytes_ -= e.bytes * (1 + e.tints.size() + (e.opaqueCopy ? 1 : 0)) + e.pixels.size() * 4;
    entries_.erase(it);
}

SDL_Texture* TextureCache::Upload(const uint32_t* argb, int w, int h, bool opaque) {
    // An opaque picture has no alpha to keep: as XRGB, the layout of an X11 window's surface, the
    // software renderer copies it row by row instead of converting every pixel.
    SDL_Texture* tex = SDL_CreateTexture(renderer_, opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STATIC, w, h);
    if (!tex) return nullptr;
    SDL_UpdateTexture(tex, nullptr, argb, w * 4);
    // Opaque pictures (tables, house ads) are copied without blending.
    SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    return tex;
}

std::vector<uint32_t> TextureCache::Draw(const std::string& id, int width, int height, float pixelScale, int& outW,
                                         int& outH) const {
    // At most two copies of the picture live at once (a full-window one is 3.6 MB each): the
    // drawn bitmap goes before the copy for the texture is made.
    std::vector<uint8_t> rgba;
    {
        const art::Bitmap bitmap = library_.Build(id, width, height, pixelScale);
        outW = bitmap.width(), outH = bitmap.height();
        if (bitmap.empty()) return {};
        rgba = bitmap.StraightRgba();
    }
    std::vector<uint32_t> argb(rgba.size() / 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        argb[i] = (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
                  (static_cast<uint32_t>(p[1]) << 8) | p[2];
    }
    rgba = std::vector<uint8_t>();
    if (disk_) disk_->Save(id, width, height, pixelScale, outW, outH, argb);
    return argb;
}

bool TextureCache::PrepareOnDisk(const std::string& id, int width, int height, float pixelScale) {
    if (!disk_) return false;
    if (width <= 0 || height <= 0 || id.empty() || unknown_.count(id) || disk_->Has(id, width, height, pixelScale))
        return true;
    int w = 0, h = 0;
    if (Draw(id, width, height, pixelScale, w, h).empty()) unknown_.insert(id);
    return true;
}

void TextureCache::BeginFrame(double now, float pixelScale) {
    now_ = now;
    builtThisFrame_ = 0;
    // A new pixel density: everything is redrawn at its new size.
    if (scale_ != 0 && std::fabs(pixelScale - scale_) > 1e-4f) Clear();
    scale_ = pixelScale;
    ++frame_;
    uses_ = usesSum_ = 0;
}

TextureCache::Texture TextureCache::Get(const std::string& id, int width, int height, float pixelScale, Tint tint,
                                        Handle* handle) {
    if (handle) *handle = Handle{};
    if (width <= 0 || height <= 0 || id.empty()) return {};
    auto it = entries_.find(KeyView{width, height, id});
    if (it == entries_.end()) {
        if (unknown_.count(id)) return {};
        Entry e;
        // Read back from the disk cache, or drawn (and then kept there).
        ArtDiskCache::Kept kept;
        if (disk_) kept = disk_->Load(id, width, height, pixelScale);
        std::vector<uint32_t> drawn;
        const uint32_t* argb = kept.pixels();
        if (argb) {
            e.width = kept.width(), e.height = kept.height();
        } else {
            drawn = Draw(id, width, height, pixelScale, e.width, e.height);
            argb = drawn.data();
        }
        if (drawn.empty() && kept.empty()) {
            unknown_.insert(id);
            SDL_Log("quillory: no art for sprite \"%s\"", id.c_str());
            return {};
        }
        const size_t count = static_cast<size_t>(e.width) * e.height;
        e.opaque = true;
        for (size_t i = 0; i < count && e.opaque; ++i) e.opaque = (argb[i] >> 24) == 255;
        OpaqueInterior(argb, e.width, e.height, e.opaqueX, e.opaqueY, e.opaqueW, e.opaqueH);
        e.texture = Upload(argb, e.width, e.height, e.opaque);
        if (!e.texture) return {};
        e.id = id;
        e.group = art::SpriteLibrary::Group(id);
        e.kind = content::IsFaceSprite(e.group) ? Kind::Face : (e.group == "back" ? Kind::Back : Kind::Other);
        e.bytes = count * 4;
        e.scale = pixelScale;
        bytes_ += e.bytes;
        // Cards are most of what a frame copies: their middles get the plain copy (see Texture).
        if (bake_ && !e.opaque && e.opaqueW > 0 && e.kind != Kind::Other) {
            e.opaqueCopy = Upload(argb, e.width, e.height, true);
            if (e.opaqueCopy) bytes_ += e.bytes;
        }
        // Most pictures are never tinted: their pixels are kept only once a tint asks for them.
        ++builtThisFrame_;
        madeOrDropped_ = true;
        it = entries_.emplace(Key{width, height, id}, std::move(e)).first;
    }
    Entry& e = it->second;
    e.usedInFrame = frame_;
    e.lastUsed = now_;
    if (handle) handle->usedInFrame = &e.usedInFrame, handle->lastUsed = &e.lastUsed;
    Texture out{e.texture, false, e.width, e.height, 0, 0, 0, 0};
    const uint64_t* tintMark = nullptr;
    if (tint.a == 255)
        out.opaqueX = e.opaqueX, out.opaqueY = e.opaqueY, out.opaqueW = e.opaqueW, out.opaqueH = e.opaqueH;
    if (!bake_ || tint.IsWhite()) {
        if (tint.a == 255) out.opaqueCopy = e.opaqueCopy;
        Marked(&e.usedInFrame, tintMark);
        return out;
    }
    auto vt = e.tints.find(tint.Packed());
    if (vt == e.tints.end()) {
        if (e.pixels.empty()) {
            int w = 0, h = 0;
            ArtDiskCache::Kept kept;
            if (disk_) kept = disk_->Load(e.id, e.width, e.height, e.scale);
            if (!kept.empty() && kept.width() == e.width && kept.height() == e.height)
                e.pixels.assign(kept.pixels(), kept.pixels() + static_cast<size_t>(e.width) * e.height);
            else
                e.pixels = Draw(e.id, e.width, e.height, e.scale, w, h);
            bytes_ += e.pixels.size() * 4;
        }
        std::vector<uint32_t> px(e.pixels.size());
        const unsigned tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
        for (size_t i = 0; i < px.size(); ++i) {
            const uint32_t s = e.pixels[i];
            const unsigned a = ((s >> 24) * ta + 127) / 255, r = (((s >> 16) & 0xff) * tr + 127) / 255;
            const unsigned g = (((s >> 8) & 0xff) * tg + 127) / 255, b = ((s & 0xff) * tb + 127) / 255;
            px[i] = (a << 24) | (r << 16) | (g << 8) | b;
        }
        Variant v;
        v.texture = Upload(px.data(), e.width, e.height, e.opaque && ta == 255);
        if (!v.texture) {
            Marked(&e.usedInFrame, tintMark);
            return out;
        }
        bytes_ += e.bytes;
        madeOrDropped_ = true;
        vt = e.tints.emplace(tint.Packed(), v).first;
    }
    vt->second.usedInFrame = frame_;
    if (handle) handle->tintUsedInFrame = &vt->second.usedInFrame;
    tintMark = &vt->second.usedInFrame;
    Marked(&e.usedInFrame, tintMark);
    out.texture = vt->second.texture;
    out.baked = true;
    return out;
}

void TextureCache::EndFrame() {
    const bool sameAsLast = !madeOrDropped_ && uses_ == lastUses_ && usesSum_ == lastUsesSum_ && now_ <= nextIdle_ &&
                            ++sinceSweep_ < kSweepEvery;
    lastUses_ = uses_, lastUsesSum_ = usesSum_;
    if (sameAsLast) return;
    sinceSweep_ = 0;
    nextIdle_ = std::numeric_limits<double>::infinity();
    // Nearly always one face set: a short list, kept between frames, not a set made each frame.
    std::vector<const std::string*>& faceSetsUsed = faceSetsUsed_;
    faceSetsUsed.clear();
    auto faceSetUsed = [&](const std::string& group) {
        for (const std::string* g : faceSetsUsed)
            if (*g == group) return true;
        return false;
    };
    bool backsUsed = false;
    for (const auto& [key, e] : entries_) {
        if (e.usedInFrame != frame_) continue;
        if (e.kind == Kind::Face && !faceSetUsed(e.group)) faceSetsUsed.push_back(&e.group);
        if (e.kind == Kind::Back) backsUsed = true;
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = it->second;
        bool drop = false;
        const bool used = e.usedInFrame == frame_;
        if (!used) {
            // The face set and the backs in use stay however long they are not on screen.
            if (e.kind == Kind::Face)
                drop = !faceSetsUsed.empty() && !faceSetUsed(e.group);
            else if (e.kind == Kind::Back)
                drop = backsUsed;
            else
                drop = now_ - e.lastUsed > kIdleSeconds;
        }
        if (drop) {
            Drop(it++);
            continue;
        }
        if (e.kind == Kind::Other) nextIdle_ = std::min(nextIdle_, e.lastUsed + kIdleSeconds);
        // Tints this frame did not draw are steps of a fade that has moved on.
        for (auto vt = e.tints.begin(); vt != e.tints.end();) {
            if (vt->second.usedInFrame != frame_ && used) {
                ++generation_;
                madeOrDropped_ = true;
                SDL_DestroyTexture(vt->second.texture);
                bytes_ -= e.bytes;
                vt = e.tints.erase(vt);
            } else {
                ++vt;
            }
        }
        ++it;
    }
    // What this look dropped needs no second look.
    madeOrDropped_ = false;
}

bool TextureCache::Has(const std::string& id, int width, int height) const {
    return entries_.find(KeyView{width, height, id}) != entries_.end();
}

std::set<std::string> TextureCache::Held() const {
    std::set<std::string> out;
    for (const auto& [key, e] : entries_)
        out.insert(key.id + "@" + std::to_string(key.width) + "x" + std::to_string(key.height));
    return out;
}

}  // namespace desktop
