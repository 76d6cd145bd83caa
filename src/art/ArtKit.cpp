/*
 * Turns text and shapes into masks, colours masks into a bitmap, and makes repeatable noise. Text
 * goes through Label, which corrects the size after a trial rendering; FitLabel measures with it
 * and calls it again when the line is too wide.
 */
#include "art/ArtKit.h"

#include <algorithm>
#include <cmath>

namespace art {

Mask ArtKit::Label(const ArtFonts& fonts, const std::string& text, float inkHeight, bool bold, float maxWidth) {
    if (inkHeight <= 0) return {};
    // DejaVu capitals stand 0.729 em tall.
    float px = inkHeight / 0.729f;
    Mask m = fonts.RenderInk(text, px, bold);
    if (m.empty()) return m;
    // Hinting rounds the size; correct once so the ink height matches closely.
    Mask h = fonts.RenderInk("H", px, bold);
    if (!h.empty() && std::fabs(h.height() - inkHeight) > 0.75f) {
        // Asked for 20 with H coming out 21 tall, px 27.4 becomes 27.4 * 20 / 21 = 26.1. H is
        // measured because `text` may have descenders or no capitals.
        px *= inkHeight / static_cast<float>(h.height());
        m = fonts.RenderInk(text, px, bold);
    }
    if (maxWidth > 0 && m.width() > maxWidth)
        m = m.Resized(std::max(1, static_cast<int>(std::lround(maxWidth))), m.height());
    return m;
}

Mask ArtKit::FitLabel(const ArtFonts& fonts, const std::string& text, float inkHeight, bool bold, float maxWidth) {
    Mask m = Label(fonts, text, inkHeight, bold);
    if (m.empty() || maxWidth <= 0 || m.width() <= maxWidth) return m;
    return Label(fonts, text, std::max(1.0f, inkHeight * maxWidth / m.width() * 0.98f), bold, maxWidth);
}

void ArtKit::FillCentered(Bitmap& b, const Mask& m, float cx, float cy, Rgba c) {
    b.Fill(m, c, static_cast<int>(std::lround(cx - m.width() * 0.5f)),
           static_cast<int>(std::lround(cy - m.height() * 0.5f)));
}

void ArtKit::FillAt(Bitmap& b, const Mask& m, float x, float y, Rgba c) {
    b.Fill(m, c, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
}

Mask ArtKit::Turned(const Mask& m) {
    Mask out(m.width(), m.height());
    const auto& src = m.data();
    auto& dst = out.data();
    const size_t n = src.size();
    // Writing the cells in reverse order flips both axes, which is a half turn.
    for (size_t i = 0; i < n; ++i) dst[n - 1 - i] = src[i];
    return out;
}

Mask ArtKit::RoundRect(int w, int h, float x, float y, float rw, float rh, float r) {
    Path p;
    p.AddRoundRect(x, y, rw, rh, r);
    return p.Rasterize(w, h);
}

Mask ArtKit::RoundRectRing(int w, int h, float x, float y, float rw, float rh, float r, float thickness) {
    Path p;
    p.AddRoundRect(x, y, rw, rh, r);
    p.AddRoundRect(x + thickness, y + thickness, rw - 2 * thickness, rh - 2 * thickness, std::max(0.0f, r - thickness))
        .Hole();
    return p.Rasterize(w, h);
}

void ArtKit::FillVertical(Bitmap& b, const Mask& m, Rgba top, Rgba bottom, float y0, float y1) {
    // At least 1, so equal ends do not divide by zero.
    const float span = std::max(1.0f, y1 - y0);
    b.FillRows(m, [&](float y) { return top.Mix(bottom, Clamp01((y - y0) / span)); });
}

void ArtKit::FillRadial(Bitmap& b, const Mask& m, Rgba inner, Rgba outer, float cx, float cy, float radius) {
    const float r = std::max(1.0f, radius);
    b.FillShaded(m, [&](float x, float y) {
        const float t = Clamp01(std::hypot(x - cx, y - cy) / r);
        return inner.Mix(outer, t * t * (3 - 2 * t));
    });
}

float ArtKit::Noise(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 24 bits, 0 to 16777215, map onto -1 to 1, both ends included. Unsigned arithmetic
    // wraps, so negative coordinates hash too.
    return static_cast<float>(h & 0xffffff) / 8388607.5f - 1.0f;
}

float ArtKit::SmoothNoise(float x, float y, float cell, uint32_t seed) {
    const float fx = x / cell, fy = y / cell;
    // floor, not a plain cast, keeps the cells even below zero: -0.5 belongs to cell -1. The eased
    // weights let neighbouring cells meet smoothly, and at a grid point the result is Noise
    // itself. `cell` must not be zero.
    const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
    const float tx = fx - ix, ty = fy - iy;
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = Noise(ix, iy, seed), b = Noise(ix + 1, iy, seed);
    const float c = Noise(ix, iy + 1, seed), d = Noise(ix + 1, iy + 1, seed);
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

}  // namespace art
