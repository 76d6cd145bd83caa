/*
 * Turns a text and a box into a texture. Get looks the request up among the blocks already made;
 * on a miss Layout splits or wraps the text and shrinks it until it fits, and the masks of its
 * lines are written into one surface, which becomes the kept texture. BeginFrame sets the time
 * that later uses are stamped with, so it comes before a frame's Get calls, and EndFrame drops
 * blocks left idle. Each drop raises the generation, which tells callers that their textures and
 * handles may be gone.
 */
#include "backends/desktop/TextRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace desktop {

namespace {
// There is always at least one line: empty text gives one empty line, and "a\n" gives "a" and an
// empty one.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        const size_t nl = text.find('\n', start);
        out.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}
}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, const art::ArtFonts& fonts, bool bakeTints)
    : renderer_(renderer), fonts_(fonts), bake_(bakeTints) {}

// SDL destroys a renderer's textures along with it, so this object has to go before the renderer
// does.
TextRenderer::~TextRenderer() { Clear(); }

void TextRenderer::Clear() {
    ++generation_;
    for (auto& [k, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
    bytes_ = 0;
}

// An empty line is measured as a space, and the height counts it like any other line.
void TextRenderer::Measure(const std::vector<std::string>& lines, float px, bool bold, int& w, int& h) const {
    w = 0;
    for (const std::string& l : lines) {
        int lw = 0, lh = 0;
        fonts_.Measure(l.empty() ? " " : l, px, bold, lw, lh);
        w = std::max(w, lw);
    }
    h = fonts_.LineHeight(px, bold) * static_cast<int>(lines.size());
}

std::vector<std::string> TextRenderer::Wrap(const std::string& text, float px, bool bold, int boxW) const {
    std::vector<std::string> out;
    for (const std::string& para : SplitLines(text)) {
        std::string line;
        size_t i = 0;
        // The bound includes the end, so an empty paragraph still makes one pass and keeps its
        // blank line.
        while (i <= para.size()) {
            const size_t sp = para.find(' ', i);
            const std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
            const std::string candidate = line.empty() ? word : line + " " + word;
            int w = 0, h = 0;
            fonts_.Measure(candidate, px, bold, w, h);
            // A word wider than the box gets a line to itself instead of being cut; Layout then
            // sees the overflow and tries a smaller size.
            if (boxW > 0 && w > boxW && !line.empty()) {
                out.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            if (sp == std::string::npos) break;
            i = sp + 1;
        }
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> TextRenderer::Layout(const std::string& text, float pixelSize, bool bold, bool wrap, int boxW,
                                              int boxH, TextFit& fit) const {
    fit = TextFit{};
    fit.requestedSize = pixelSize;
    float px = std::max(kMinimumSize, pixelSize);
    std::vector<std::string> lines;
    for (int attempt = 0; attempt < 40; ++attempt) {
        lines = wrap ? Wrap(text, px, bold, boxW) : SplitLines(text);
        int w = 0, h = 0;
        Measure(lines, px, bold, w, h);
        const bool wideOk = boxW <= 0 || w <= boxW;
        const bool tallOk = boxH <= 0 || h <= boxH;
        fit.usedSize = px, fit.width = w, fit.height = h, fit.lines = static_cast<int>(lines.size());
        if (wideOk && tallOk) return lines;
        if (px <= kMinimumSize) break;
        // Jump close to the size that fits, then creep down: hinting does not scale linearly.
        float ratio = 0.94f;
        // Unwrapped, 20 px text 200 wide in a box of 100 gets the ratio 0.4975, so 9.95, floored
        // to the quarter 9.75. Wrapped text breaks differently at each size, so it takes steps of
        // 0.94 instead.
        if (!wrap) {
            const float rw = boxW > 0 ? static_cast<float>(boxW) / std::max(1, w) : 1.0f;
            const float rh = boxH > 0 ? static_cast<float>(boxH) / std::max(1, h) : 1.0f;
            ratio = std::min(0.97f, std::min(rw, rh) * 0.995f);
        }
        px = std::max(kMinimumSize, std::floor(px * ratio * 4) / 4);
    }
    fit.fits = false;
    return lines;
}

SDL_Texture* TextRenderer::Get(const std::string& text, float pixelSize, bool bold, bool wrap, engine::TextAlign align,
                               int boxW, int boxH, Tint tint, TextFit& fit, bool& baked, Handle* handle) {
    baked = bake_;
    if (handle) *handle = Handle{};
    if (text.empty() || pixelSize <= 0) return nullptr;
    // Without baking, all tints share one block.
    if (!bake_) tint = Tint{};
    // Sizes are keyed in quarter pixels, so 12.1 finds the block made for 12.0 and gets its fit
    // too.
    const Key key{std::lround(pixelSize * 4),
                  (bold ? 1 : 0) | (wrap ? 2 : 0) | (static_cast<int>(align) << 2),
                  boxW,
                  boxH,
                  tint.Packed(),
                  text};
    auto it = entries_.find(key);
    if (it != entries_.end()) {
        it->second.lastUsed = now_;
        if (handle) handle->lastUsed = &it->second.lastUsed;
        fit = it->second.fit;
        return it->second.texture;
    }
    const std::vector<std::string> lines = Layout(text, pixelSize, bold, wrap, boxW, boxH, fit);
    const int lineH = fonts_.LineHeight(fit.usedSize, bold);
    const int w = std::max(1, fit.width), h = std::max(1, lineH * static_cast<int>(lines.size()));
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!block) return nullptr;
    // Every pixel gets the tint's colour at zero alpha and the loop below changes only alpha, so
    // linear scaling blends no foreign colour into the glyph edges.
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, tint.r, tint.g, tint.b, 0));
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const art::Mask m = fonts_.Render(lines[i], fit.usedSize, bold);
        if (m.empty()) continue;
        const int x = align == engine::TextAlign::Left
                          ? 0
                          : (align == engine::TextAlign::Right ? w - m.width() : (w - m.width()) / 2);
        const int y = static_cast<int>(i) * lineH;
        SDL_LockSurface(block);
        for (int my = 0; my < m.height(); ++my) {
            const int ty = y + my;
            // A mask may reach beyond its line or the block; what falls outside the surface is
            // skipped.
            if (ty < 0 || ty >= h) continue;
            auto* row = static_cast<uint8_t*>(block->pixels) + static_cast<size_t>(ty) * block->pitch;
            for (int mx = 0; mx < m.width(); ++mx) {
                const int tx = x + mx;
                if (tx < 0 || tx >= w) continue;
                const uint32_t a = static_cast<uint32_t>(std::lround(m.At(mx, my) * tint.a));
                auto* p = reinterpret_cast<uint32_t*>(row) + tx;
                // Where the masks of two lines overlap, the stronger alpha stays, so a later line
                // cannot erase an earlier one.
                const uint32_t old = *p >> 24;
                *p = (std::max(old, a) << 24) | (*p & 0xffffff);
            }
        }
        SDL_UnlockSurface(block);
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, block);
    SDL_FreeSurface(block);
    // A failure is not kept, so the next Get tries again.
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    Entry e;
    e.texture = tex;
    e.fit = fit;
    e.bytes = static_cast<size_t>(w) * h * 4;
    e.lastUsed = now_;
    bytes_ += e.bytes;
    // The key is built in place because it views its own string and cannot be copied. Map nodes do
    // not move, so the handle's pointer holds until this entry is erased.
    auto kept = entries_.emplace(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple(e)).first;
    if (handle) handle->lastUsed = &kept->second.lastUsed;
    return tex;
}

void TextRenderer::BeginFrame(double now) {
    now_ = now;
    // If the clock steps back, the bound follows it down.
    oldestUse_ = std::min(oldestUse_, now);
}

void TextRenderer::EndFrame() {
    // No block was last used before oldestUse_: none is idle yet.
    if (now_ - oldestUse_ <= kIdleSeconds) return;
    // Starts at now and is lowered to the oldest survivor. At 7.5, a block last used at 2 goes and
    // one used at 6 stays, so the next look comes after 11.
    oldestUse_ = now_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (now_ - it->second.lastUsed > kIdleSeconds) {
            ++generation_;
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            bytes_ -= it->second.bytes;
            it = entries_.erase(it);
        } else {
            oldestUse_ = std::min(oldestUse_, it->second.lastUsed);
            ++it;
        }
    }
}

}  // namespace desktop
