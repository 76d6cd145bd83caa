/*
 * Builds three pictures from vector shapes at the requested pixel size, raising sizes below 1 to
 * 1. Win and Lost place their shapes in a 100 x 100 box that CentredBox fits to the shorter side,
 * turn them into masks and fill a new bitmap from back to front, so the order of the fills decides
 * what covers what. Turn skips the box, works in pixels from the centre and reshapes its mask cell
 * by cell before filling. The calls share no state.
 */
#include "art/EndArt.h"

#include <algorithm>
#include <cmath>

#include "art/ArtKit.h"
#include "art/Path.h"

namespace art {

namespace {
constexpr float kPi = 3.14159265358979f;

struct Box {
    float ox, oy, u;
    Affine Map() const { return Affine::Translate(ox, oy) * Affine::Scale(u); }
};
// For 300 x 200 the side is 200, giving ox 50, oy 0 and u 2, so box point (50, 50) lands on pixel
// (150, 100).
Box CentredBox(int w, int h) {
    const float side = static_cast<float>(std::min(w, h));
    return {(w - side) / 2, (h - side) / 2, side / 100.0f};
}
}  // namespace

Bitmap EndArt::Win(int width, int height) {
    const int w = std::max(1, width), h = std::max(1, height);
    const Box bx = CentredBox(w, h);
    const Affine m = bx.Map();
    Bitmap b(w, h);
    // Gradient ends are given in pixels while shapes are in box units, so they need the same
    // mapping.
    auto y = [&](float v) { return m.Apply({0, v}).y; };
    // Laurel leaves on two arcs.
    Path leaves;
    for (int side = -1; side <= 1; side += 2)
        for (int i = 0; i < 7; ++i) {
            // From 0.62 pi to 1.13 pi. On side 1 the leaf centres run from about (64.7, 32.5) to
            // (86.7, 80.3); side -1 mirrors x about 50.
            const float a = kPi * (0.62f + 0.085f * i);
            const float cx = 50 + side * 40 * std::cos(a) * -1, cy = 56 + 36 * std::sin(a) * -1 + 10;
            Path leaf;
            leaf.MoveTo(0, -7).CubicTo(4, -3, 4, 3, 0, 7).CubicTo(-4, 3, -4, -3, 0, -7).Close();
            leaves.Append(leaf,
                          Affine::Translate(cx, cy) * Affine::Rotate(side * (a - kPi / 2) + (side > 0 ? 0.5f : -0.5f)));
        }
    ArtKit::FillVertical(b, leaves.Transformed(m).Rasterize(w, h), Rgba::Hex(0x8fd36a), Rgba::Hex(0x3f8f3a), y(20),
                         y(95));
    // Cup with handles, stem and plinth.
    Path cup;
    cup.MoveTo(30, 18)
        .LineTo(70, 18)
        .LineTo(70, 38)
        .CubicTo(70, 54, 60, 62, 50, 62)
        .CubicTo(40, 62, 30, 54, 30, 38)
        .Close();
    // The stem starts 2 units inside the bowl and ends 2 inside the plinth, so no seam shows.
    cup.AddRect(46, 60, 8, 12);
    cup.AddRoundRect(38, 70, 24, 6, 2).AddRoundRect(33, 76, 34, 10, 2.5f);
    Mask cm = cup.Transformed(m).Rasterize(w, h);
    Mask handles(w, h);
    std::vector<Pt> l, r;
    for (int i = 0; i <= 24; ++i) {
        const float a = kPi * 0.5f + kPi * i / 24;
        l.push_back(m.Apply({30 + 10 * std::cos(a), 32 + 10 * std::sin(a)}));
        r.push_back(m.Apply({70 - 10 * std::cos(a), 32 + 10 * std::sin(a)}));
    }
    handles.StrokePolyline(l, 4.5f * bx.u);
    handles.StrokePolyline(r, 4.5f * bx.u);
    // Joined before the shadow is copied, so cup and handles share one shadow and one gradient.
    cm.Union(handles);
    Mask shadow = cm;
    shadow.Blur(2 * bx.u);
    // The cast drops the fraction: at u = 1 the shadow falls 1 pixel, and below about u = 0.67 not
    // at all.
    b.Fill(shadow, Rgba::Hex(0x000000, 0.35f), 0, static_cast<int>(1.5f * bx.u));
    ArtKit::FillVertical(b, cm, Rgba::Hex(0xffe58f), Rgba::Hex(0xc98612), y(18), y(86));
    // Light catching the left of the bowl.
    Path shine;
    shine.MoveTo(36, 22).LineTo(42, 22).CubicTo(41, 36, 42, 46, 46, 54).CubicTo(39, 50, 36, 42, 36, 22).Close();
    b.Fill(shine.Transformed(m).Rasterize(w, h), Rgba::Hex(0xffffff, 0.55f));
    Path star;
    star.AddStar(50, 36, 9, 4, 5);
    b.Fill(star.Transformed(m).Rasterize(w, h), Rgba::Hex(0xfff7d6));
    // Sparkles.
    Path sparkles;
    sparkles.AddStar(18, 16, 5, 1.4f, 4).AddStar(84, 12, 4, 1.1f, 4).AddStar(88, 40, 3, 0.9f, 4);
    b.Fill(sparkles.Transformed(m).Rasterize(w, h), Rgba::Hex(0xfff2b8));
    return b;
}

Bitmap EndArt::Lost(int width, int height) {
    const int w = std::max(1, width), h = std::max(1, height);
    const Box bx = CentredBox(w, h);
    const Affine m = bx.Map();
    Bitmap b(w, h);
    auto y = [&](float v) { return m.Apply({0, v}).y; };
    Path cloud;
    cloud.AddCircle(36, 46, 16).AddCircle(56, 38, 20).AddCircle(74, 50, 13).AddRoundRect(20, 46, 68, 18, 9);
    Mask cm = cloud.Transformed(m).Rasterize(w, h);
    Mask shadow = cm;
    shadow.Blur(2 * bx.u);
    b.Fill(shadow, Rgba::Hex(0x000000, 0.3f), 0, static_cast<int>(1.5f * bx.u));
    ArtKit::FillVertical(b, cm, Rgba::Hex(0xe9eef6), Rgba::Hex(0x9aa8bd), y(18), y(64));
    Path drops;
    // Tips lie 7 above and bottoms 4 below these points, so the drops span y 67 to 96, within the
    // gradient below.
    const Pt at[] = {{32, 74}, {48, 80}, {64, 74}, {40, 90}, {58, 92}};
    for (Pt p : at)
        drops.MoveTo(p.x, p.y - 7)
            .CubicTo(p.x + 4, p.y - 1, p.x + 4, p.y + 4, p.x, p.y + 4)
            .CubicTo(p.x - 4, p.y + 4, p.x - 4, p.y - 1, p.x, p.y - 7)
            .Close();
    ArtKit::FillVertical(b, drops.Transformed(m).Rasterize(w, h), Rgba::Hex(0x9cc9ff), Rgba::Hex(0x4f86d6), y(66),
                         y(96));
    return b;
}

Bitmap EndArt::Turn(int width, int height) {
    const int w = std::max(1, width), h = std::max(1, height);
    const float cx = w / 2.0f, cy = h / 2.0f;
    const float R = std::min(w, h) / 2.0f;
    // Sixteen rays, each a thin wedge, fading out towards the rim.
    Path rays;
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        const float a = 2 * kPi * i / n, half = kPi / n * 0.55f;
        // The rays reach past R so that their straight outer edges fall where the fade is already
        // zero.
        rays.AddPolygon({{cx, cy},
                         {cx + R * 1.1f * std::cos(a - half), cy + R * 1.1f * std::sin(a - half)},
                         {cx + R * 1.1f * std::cos(a + half), cy + R * 1.1f * std::sin(a + half)}});
    }
    Mask m = rays.Rasterize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / R;
            // Full strength up to d = 0.25 and nothing from d = 1. At d = 0.625 the fade is 0.5
            // and the second factor about 0.72, which leaves about 0.36 of the ray.
            const float fade = 1 - SmoothStep(0.25f, 1.0f, d);
            m.Cell(x, y) *= fade * (0.55f + 0.45f * (1 - d));
        }
    // A soft glow at the heart.
    Path core;
    core.AddCircle(cx, cy, R * 0.42f);
    Mask cm = core.Rasterize(w, h);
    cm.Blur(R * 0.16f);
    cm.Multiply(0.7f);
    Bitmap b(w, h);
    b.Fill(m, Rgba::Hex(0xffffff, 0.85f));
    b.Fill(cm, Rgba::Hex(0xffffff, 0.6f));
    return b;
}

}  // namespace art
