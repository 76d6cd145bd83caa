/*
 * Paints a theme's felt as an opaque bitmap: a radial light from centre to edge colour, slow
 * mottling and fine grain. Background computes the slow parts on a grid, blends them across each
 * row and adds the grain last. TableColor takes its colour from the same felt table.
 */
#include "art/TableArt.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "art/ArtKit.h"

namespace art {

namespace {
struct Felt {
    Rgba centre, edge;
};
// A listed theme without a felt of its own gets theme 0's, which the art test catches.
Felt FeltOf(int theme) {
    switch (theme) {
        case 1: return {Rgba::Hex(0x2a5297), Rgba::Hex(0x0a1836)};
        default: return {Rgba::Hex(0x2f8f57), Rgba::Hex(0x0c3a20)};
    }
}
int Listed(int theme) { return content::IsTheme(theme) ? theme : 0; }
}  // namespace

Rgba TableArt::TableColor(int theme) { return FeltOf(Listed(theme)).edge; }

Bitmap TableArt::Background(int theme, int width, int height) {
    const int w = std::max(1, width), h = std::max(1, height);
    const Felt felt = FeltOf(Listed(theme));
    Bitmap b(w, h);
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    const float cx = w * 0.5f, cy = h * 0.42f;
    // The radius reaches past the corners. On a square, the bottom corners lie at about 0.766 /
    // 0.973 = 0.79, which the smoothing curve below turns into 0.88, so they stop short of the
    // full edge colour.
    const float radius = std::hypot(w * 0.62f, h * 0.75f);
    const float cell = std::max(w, h) / 9.0f;
    // The light and the cloth's mottling change slowly: work them out on a coarse grid and
    // interpolate; only the grain is per pixel.
    constexpr int kStep = 8;
    // Every pixel reads grid point x / 8 and the one after it. For w = 17 the last pixel needs
    // points 2 and 3, and 17 / 8 + 2 = 4 columns just cover that.
    const int gw = w / kStep + 2, gh = h / kStep + 2;
    std::vector<Rgba> grid(static_cast<size_t>(gw) * gh);
    for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx) {
            const float x = static_cast<float>(gx * kStep), y = static_cast<float>(gy * kStep);
            const float dx = (x - cx) / radius, dy = (y - cy) / radius;
            float t = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
            t = t * t * (3 - 2 * t);
            Rgba c = felt.centre.Mix(felt.edge, t);
            const float k = 1 + ArtKit::SmoothNoise(x, y, cell, 7u) * 0.035f;
            grid[static_cast<size_t>(gy) * gw + gx] = {c.r * k, c.g * k, c.b * k, 1};
        }
    std::vector<Rgba> row(static_cast<size_t>(gw));
    for (int y = 0; y < h; ++y) {
        const int gy = y / kStep;
        const float ty = static_cast<float>(y % kStep) / kStep;
        // Blending vertically once per row leaves a single horizontal mix for each pixel.
        for (int gx = 0; gx < gw; ++gx)
            row[static_cast<size_t>(gx)] =
                grid[static_cast<size_t>(gy) * gw + gx].Mix(grid[static_cast<size_t>(gy + 1) * gw + gx], ty);
        // Each row starts its own sequence from y. The + 1 matters: xorshift started at zero stays
        // at zero, which would leave row 0 without grain.
        uint32_t seed = 0x9e3779b9u * static_cast<uint32_t>(y + 1);
        uint8_t* out = rgba.data() + static_cast<size_t>(y) * w * 4;
        for (int x = 0; x < w; ++x) {
            const int gx = x / kStep;
            const float tx = static_cast<float>(x % kStep) / kStep;
            const Rgba col = row[static_cast<size_t>(gx)].Mix(row[static_cast<size_t>(gx) + 1], tx);
            // xorshift grain: cheap, and repeating nowhere a player would see.
            seed ^= seed << 13, seed ^= seed >> 17, seed ^= seed << 5;
            // The low 16 bits map to -1..1, so the brightness factor runs from 0.97 to 1.03 before
            // the scaling to bytes.
            const float k = (1 + (static_cast<float>(seed & 0xffff) / 32767.5f - 1) * 0.03f) * 255.0f;
            out[x * 4] = static_cast<uint8_t>(std::clamp(col.r * k + 0.5f, 0.0f, 255.0f));
            out[x * 4 + 1] = static_cast<uint8_t>(std::clamp(col.g * k + 0.5f, 0.0f, 255.0f));
            out[x * 4 + 2] = static_cast<uint8_t>(std::clamp(col.b * k + 0.5f, 0.0f, 255.0f));
            out[x * 4 + 3] = 255;
        }
    }
    // Alpha is 255 throughout, so the plain colours already are the premultiplied ones.
    b.SetPremultiplied(std::move(rgba));
    return b;
}

}  // namespace art
