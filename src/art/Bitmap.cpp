#include "art/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace art {

namespace {
inline uint8_t ToByte(float v) {
    const float c = v * 255.0f + 0.5f;
    return static_cast<uint8_t>(c < 0 ? 0 : (c > 255 ? 255 : c));
}
}  // namespace

Bitmap::Bitmap(int width, int height) : width_(width > 0 ? width : 0), height_(height > 0 ? height : 0) {
    px_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

void Bitmap::Clear(Rgba c) {
    for (size_t i = 0; i < px_.size(); i += 4) {
        px_[i] = ToByte(c.r * c.a);
        px_[i + 1] = ToByte(c.g * c.a);
        px_[i + 2] = ToByte(c.b * c.a);
        px_[i + 3] = ToByte(c.a);
    }
}

void Bitmap::SetPremultiplied(std::vector<uint8_t> rgba) {
    if (rgba.size() == px_.size()) px_ = std::move(rgba);
}

// Source over with premultiplied source channels (0 to 1), in integer arithmetic.
void Bitmap::Blend(size_t i, float r, float g, float b, float a) {
    const unsigned sa = ToByte(a);
    const unsigned k = 255u - sa;
    uint8_t* d = &px_[i];
    d[0] = static_cast<uint8_t>(std::min(255u, ToByte(r) + (d[0] * k + 127u) / 255u));
    d[1] = static_cast<uint8_t>(std::min(255u, ToByte(g) + (d[1] * k + 127u) / 255u));
    d[2] = static_cast<uint8_t>(std::min(255u, ToByte(b) + (d[2] * k + 127u) / 255u));
    d[3] = static_cast<uint8_t>(std::min(255u, sa + (d[3] * k + 127u) / 255u));
}

void Bitmap::Fill(const Mask& m, Rgba c, int dx, int dy) {
    FillRows(
        m, [&](float) { return c; }, dx, dy);
}

void Bitmap::FillRows(const Mask& m, const std::function<Rgba(float)>& shade, int dx, int dy) {
    for (int y = 0; y < m.height(); ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= height_) continue;
        const Rgba c = shade(ty + 0.5f);
        const float* row = m.data().data() + static_cast<size_t>(y) * m.width();
        const uint8_t solid[4] = {ToByte(c.r * c.a), ToByte(c.g * c.a), ToByte(c.b * c.a), ToByte(c.a)};
        for (int x = 0; x < m.width(); ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= width_) continue;
            const float mv = row[x];
            if (mv <= 0.0005f) continue;
            const size_t i = (static_cast<size_t>(ty) * width_ + tx) * 4;
            if (mv >= 0.9995f && solid[3] == 255) {
                std::copy(solid, solid + 4, &px_[i]);
                continue;
            }
            const float cov = mv * c.a;
            Blend(i, c.r * cov, c.g * cov, c.b * cov, cov);
        }
    }
}

void Bitmap::FillShaded(const Mask& m, const std::function<Rgba(float, float)>& shade, int dx, int dy) {
    for (int y = 0; y < m.height(); ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < m.width(); ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= width_) continue;
            const float mv = m.data()[static_cast<size_t>(y) * m.width() + x];
            if (mv <= 0.0005f) continue;
            const Rgba c = shade(tx + 0.5f, ty + 0.5f);
            const float cov = mv * c.a;
            Blend((static_cast<size_t>(ty) * width_ + tx) * 4, c.r * cov, c.g * cov, c.b * cov, cov);
        }
    }
}

void Bitmap::Draw(const Bitmap& src, int dx, int dy, float opacity) {
    for (int y = 0; y < src.height_; ++y) {
        const int ty = y + dy;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < src.width_; ++x) {
            const int tx = x + dx;
            if (tx < 0 || tx >= width_) continue;
            const size_t s = (static_cast<size_t>(y) * src.width_ + x) * 4;
            const float a = src.px_[s + 3] / 255.0f * opacity;
            if (a <= 0.0005f) continue;
            Blend((static_cast<size_t>(ty) * width_ + tx) * 4, src.px_[s] / 255.0f * opacity,
                  src.px_[s + 1] / 255.0f * opacity, src.px_[s + 2] / 255.0f * opacity, a);
        }
    }
}

void Bitmap::ClipTo(const Mask& m, int dx, int dy) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const float k = m.At(x - dx, y - dy);
            if (k >= 1) continue;
            const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
            for (int c = 0; c < 4; ++c) px_[i + c] = ToByte(px_[i + c] / 255.0f * k);
        }
}

Bitmap Bitmap::Turned() const {
    Bitmap out(width_, height_);
    const size_t n = px_.size() / 4;
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < 4; ++c) out.px_[(n - 1 - i) * 4 + c] = px_[i * 4 + c];
    return out;
}

Bitmap Bitmap::Rotated(float radians, int& offX, int& offY) const {
    const float c = std::cos(radians), s = std::sin(radians);
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    const int ow = static_cast<int>(std::ceil(std::fabs(w * c) + std::fabs(h * s))) + 2;
    const int oh = static_cast<int>(std::ceil(std::fabs(w * s) + std::fabs(h * c))) + 2;
    Bitmap out(ow, oh);
    // Bilinear sampling of premultiplied pixels, so edges blend cleanly.
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            const float dx = x + 0.5f - ow / 2.0f, dy = y + 0.5f - oh / 2.0f;
            const float sx = c * dx + s * dy + w / 2 - 0.5f, sy = -s * dx + c * dy + h / 2 - 0.5f;
            const int ix = static_cast<int>(std::floor(sx)), iy = static_cast<int>(std::floor(sy));
            if (ix < -1 || iy < -1 || ix >= width_ || iy >= height_) continue;
            const float tx = sx - ix, ty = sy - iy;
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; ++k) {
                const int px = ix + (k & 1), py = iy + (k >> 1);
                if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
                const float wgt = ((k & 1) ? tx : 1 - tx) * ((k >> 1) ? ty : 1 - ty);
                const size_t i = (static_cast<size_t>(py) * width_ + px) * 4;
                for (int ch = 0; ch < 4; ++ch) acc[ch] += px_[i + ch] * wgt;
            }
            const size_t o = (static_cast<size_t>(y) * ow + x) * 4;
            for (int ch = 0; ch < 4; ++ch) out.px_[o + ch] = static_cast<uint8_t>(std::min(255.0f, acc[ch] + 0.5f));
        }
    offX = (ow - width_) / 2;
    offY = (oh - height_) / 2;
    return out;
}

Rgba Bitmap::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
    const float a = px_[i + 3] / 255.0f;
    if (a <= 0) return {0, 0, 0, 0};
    return {px_[i] / 255.0f / a, px_[i + 1] / 255.0f / a, px_[i + 2] / 255.0f / a, a};
}

std::vector<uint8_t> Bitmap::StraightRgba() const {
    std::vector<uint8_t> out(px_.size());
    for (size_t i = 0; i < px_.size(); i += 4) {
        const unsigned a = px_[i + 3];
        out[i + 3] = static_cast<uint8_t>(a);
        if (a == 0) {
            out[i] = out[i + 1] = out[i + 2] = 255;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            const unsigned v = (px_[i + c] * 255u + a / 2) / a;
            out[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
        }
    }
    // Transparent pixels next to painted ones take their colour, so linear filtering at a sprite's
    // edge fades the sprite's own colour instead of blending in white or black.
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
            if (px_[i + 3] != 0) continue;
            unsigned sum[3] = {0, 0, 0}, n = 0;
            const int nx[4] = {x - 1, x + 1, x, x}, ny[4] = {y, y, y - 1, y + 1};
            for (int k = 0; k < 4; ++k) {
                if (nx[k] < 0 || ny[k] < 0 || nx[k] >= width_ || ny[k] >= height_) continue;
                const size_t j = (static_cast<size_t>(ny[k]) * width_ + nx[k]) * 4;
                if (px_[j + 3] == 0) continue;
                for (int c = 0; c < 3; ++c) sum[c] += out[j + c];
                ++n;
            }
            if (n)
                for (int c = 0; c < 3; ++c) out[i + c] = static_cast<uint8_t>(sum[c] / n);
        }
    return out;
}

}  // namespace art
