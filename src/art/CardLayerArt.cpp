#include "art/CardLayerArt.h"

#include <algorithm>
#include <cmath>

#include "art/ArtKit.h"

namespace art {

float CardLayerArt::CardMargin(int width, int height) {
    // (w - 2m) / (h - 2m) = 100 / 140  gives  m = (140 w - 100 h) / 80.
    const float m = (140.0f * width - 100.0f * height) / 80.0f;
    return std::clamp(m, 0.0f, std::min(width, height) * 0.3f);
}

Bitmap CardLayerArt::Base(int width, int height) {
    const int w = std::max(1, width), h = std::max(1, height);
    const float s = std::min(w / 100.0f, h / 140.0f);
    Bitmap b(w, h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    ArtKit::FillVertical(b, ArtKit::RoundRect(w, h, 0, 0, W, H, 7 * s), Rgba::Hex(0xffffff), Rgba::Hex(0xf3f2ee), 0, H);
    b.Fill(ArtKit::RoundRectRing(w, h, 0, 0, W, H, 7 * s, std::max(1.0f, 0.7f * s)), Rgba::Hex(0xc9c9c4));
    return b;
}

Bitmap CardLayerArt::Shadow(int width, int height) {
    const int w = std::max(1, width), h = std::max(1, height);
    const float m = CardMargin(w, h);
    const float cw = w - 2 * m, ch = h - 2 * m;
    const float s = std::min(cw / 100.0f, ch / 140.0f);
    // With no margin the soft edge has to stay inside the rectangle: the shape shrinks to make
    // room, and the object's offset from its card shows it.
    const float sigma = m > 2 ? m / 2.6f : 1.6f * s;
    const float inset = m > 2 ? 0 : 1.6f * sigma;
    const float drop = m > 2 ? std::min(m * 0.5f, 3.0f * s) : 0;
    Mask shape = ArtKit::RoundRect(w, h, m + inset, m + inset + drop, cw - 2 * inset, ch - 2 * inset - drop, 7 * s);
    shape.Blur(sigma);
    Bitmap b(w, h);
    // Black at nearly full strength: the image colour sets how dark it falls.
    b.Fill(shape, Rgba::Hex(0x000000, 0.9f));
    return b;
}

Bitmap CardLayerArt::Glow(int width, int height) {
    const int w = std::max(1, width), h = std::max(1, height);
    const float m = CardMargin(w, h);
    const float cw = w - 2 * m, ch = h - 2 * m;
    const float s = std::min(cw / 100.0f, ch / 140.0f);
    const float r = 7 * s;
    Bitmap b(w, h);
    const Mask card = ArtKit::RoundRect(w, h, m, m, cw, ch, r);
    if (m > 2) {
        // A halo growing out of the card's edge.
        const float grow = m * 0.3f;
        Mask halo = ArtKit::RoundRect(w, h, m - grow, m - grow, cw + 2 * grow, ch + 2 * grow, r + grow);
        halo.Blur(m / 2.8f);
        halo.Multiply(1.35f);
        halo.Subtract(card);
        b.Fill(halo, Rgba::Hex(0xffffff, 0.95f));
    }
    // A crisp rim along the outline, with a soft inner fade.
    const float rim = std::max(1.5f, 2.2f * s);
    b.Fill(ArtKit::RoundRectRing(w, h, m, m, cw, ch, r, rim), Rgba::Hex(0xffffff));
    Mask inner = ArtKit::RoundRectRing(w, h, m, m, cw, ch, r, rim * 3.5f);
    inner.Blur(rim);
    inner.Intersect(card);
    b.Fill(inner, Rgba::Hex(0xffffff, 0.45f));
    return b;
}

}  // namespace art
