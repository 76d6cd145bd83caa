#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace art {

// Straight (not premultiplied) colour, channels 0 to 1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
    static constexpr Rgba Hex(uint32_t rgb, float alpha = 1) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Mixes towards `o` by t (0 keeps this colour).
    Rgba Mix(const Rgba& o, float t) const {
        return {r + (o.r - r) * t, g + (o.g - g) * t, b + (o.b - b) * t, a + (o.a - a) * t};
    }
    Rgba Lighter(float t) const { return Mix({1, 1, 1, a}, t); }
    Rgba Darker(float t) const { return Mix({0, 0, 0, a}, t); }
};

struct Pt {
    float x = 0, y = 0;
};

// 2D affine map: x' = a x + c y + e, y' = b x + d y + f. Pixel space, y down.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Pt Apply(Pt p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // The map that applies `o` first and then this one.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    float ScaleFactor() const { return std::sqrt(std::fabs(a * d - b * c)); }
    static Affine Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine Scale(float s) { return Scale(s, s); }
    static Affine Rotate(float radians) {
        const float cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Rotation by `radians` about the point (x, y).
    static Affine RotateAbout(float radians, float x, float y) {
        return Translate(x, y) * Rotate(radians) * Translate(-x, -y);
    }
};

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float SmoothStep(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

}  // namespace art
