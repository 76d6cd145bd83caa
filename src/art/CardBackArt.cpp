#include "art/CardBackArt.h"

#include <algorithm>
#include <cmath>

#include "art/ArtKit.h"

namespace art {

namespace {
constexpr float kPi = 3.14159265358979f;

struct Frame {
    int w, h;
    float ux, uy, s;
    float px, py, pw, ph, pr;  // the patterned panel, pixels
};

void Lattice(Bitmap& b, const Frame& f, Rgba line, float step, float width) {
    Mask m(f.w, f.h);
    const float span = static_cast<float>(f.w + f.h);
    for (float o = -span; o < span; o += step) {
        m.StrokeSegment({o, 0}, {o + f.h, static_cast<float>(f.h)}, width);
        m.StrokeSegment({o + f.h, 0}, {o, static_cast<float>(f.h)}, width);
    }
    b.Fill(m, line);
}

// Rotated ellipses round a centre: the engraved rosette of bank notes.
void Rosette(Bitmap& b, const Frame& f, float cx, float cy, float rx, float ry, int count, Rgba c, float width) {
    Mask m(f.w, f.h);
    for (int k = 0; k < count; ++k) {
        const float turn = kPi * k / count;
        std::vector<Pt> e;
        for (int i = 0; i <= 90; ++i) {
            const float t = 2 * kPi * i / 90;
            const float x = rx * std::cos(t), y = ry * std::sin(t);
            e.push_back({cx + x * std::cos(turn) - y * std::sin(turn), cy + x * std::sin(turn) + y * std::cos(turn)});
        }
        m.StrokePolyline(e, width);
    }
    b.Fill(m, c);
}

}  // namespace

Path CardBackArt::Quill() {
    // A feather drawn upright, then leaned: vane round a spine, a nib at the foot.
    Path up;
    up.MoveTo(50, 3);
    up.CubicTo(63, 18, 68, 42, 62, 62);
    up.LineTo(57, 60);
    up.LineTo(60, 66);
    up.CubicTo(58, 72, 55, 77, 52, 80);
    up.LineTo(48, 80);
    up.CubicTo(40, 72, 35, 62, 36, 50);
    up.LineTo(41, 48);
    up.LineTo(36, 44);
    up.CubicTo(37, 28, 42, 14, 50, 3);
    up.Close();
    up.MoveTo(48.6f, 79).LineTo(51.4f, 79).LineTo(50.6f, 96).LineTo(49.4f, 96).Close();
    return up.Transformed(Affine::RotateAbout(0.55f, 50, 50));
}

std::vector<Pt> CardBackArt::QuillSpine() {
    const Affine r = Affine::RotateAbout(0.55f, 50, 50);
    std::vector<Pt> v;
    for (int i = 0; i <= 12; ++i) {
        const float t = i / 12.0f;
        // Slight curve towards the tip.
        v.push_back(r.Apply({50 + 2.5f * t * t, 79 - 70 * t}));
    }
    return v;
}

Bitmap CardBackArt::Back(int design, int width, int height) {
    if (!content::IsBack(design)) design = 0;
    Frame f{};
    f.w = std::max(1, width), f.h = std::max(1, height);
    f.ux = f.w / 100.0f, f.uy = f.h / 140.0f, f.s = std::min(f.ux, f.uy);
    const float margin = 5.5f * f.s;
    f.px = margin, f.py = margin, f.pw = f.w - 2 * margin, f.ph = f.h - 2 * margin, f.pr = 4 * f.s;
    const float W = static_cast<float>(f.w), H = static_cast<float>(f.h);
    const float cx = W / 2, cy = H / 2;

    Bitmap b(f.w, f.h);
    const Mask body = ArtKit::RoundRect(f.w, f.h, 0, 0, W, H, 7 * f.s);
    const bool darkMargin = design == 3;
    ArtKit::FillVertical(b, body, darkMargin ? Rgba::Hex(0x2a2a30) : Rgba::Hex(0xffffff),
                         darkMargin ? Rgba::Hex(0x1c1c21) : Rgba::Hex(0xf1f0ec), 0, H);
    b.Fill(ArtKit::RoundRectRing(f.w, f.h, 0, 0, W, H, 7 * f.s, std::max(1.0f, 0.7f * f.s)),
           darkMargin ? Rgba::Hex(0x54545c) : Rgba::Hex(0xc9c9c4));

    const Mask panel = ArtKit::RoundRect(f.w, f.h, f.px, f.py, f.pw, f.ph, f.pr);
    Bitmap art(f.w, f.h);
    Mask all(f.w, f.h);
    all.data().assign(all.data().size(), 1.0f);
    Rgba trim;
    switch (design) {
        case 0: {
            ArtKit::FillRadial(art, all, Rgba::Hex(0xd3303c), Rgba::Hex(0x8f1520), cx, cy, std::hypot(cx, cy));
            Lattice(art, f, Rgba::Hex(0xffffff, 0.22f), 9 * f.s, std::max(0.8f, 0.7f * f.s));
            Lattice(art, f, Rgba::Hex(0x5c0a12, 0.25f), 9 * f.s, std::max(0.6f, 0.3f * f.s));
            // A central medallion with the quill.
            Path oval;
            oval.AddEllipse(cx, cy, 24 * f.s, 30 * f.s);
            const Mask om = oval.Rasterize(f.w, f.h);
            ArtKit::FillRadial(art, om, Rgba::Hex(0xc52634), Rgba::Hex(0x9a1722), cx, cy, 30 * f.s);
            Path ring;
            ring.AddEllipse(cx, cy, 24 * f.s, 30 * f.s).AddEllipse(cx, cy, 22.3f * f.s, 28.3f * f.s).Hole();
            art.Fill(ring.Rasterize(f.w, f.h), Rgba::Hex(0xffffff, 0.85f));
            trim = Rgba::Hex(0xffffff, 0.9f);
            break;
        }
        case 1: {
            // Ivory engraved in navy: it stands out on the midnight-blue table of its theme.
            ArtKit::FillRadial(art, all, Rgba::Hex(0xf3e9cf), Rgba::Hex(0xd6c59c), cx, cy, std::hypot(cx, cy));
            Rosette(art, f, cx, cy, 40 * f.s, 14 * f.s, 18, Rgba::Hex(0x1d3a78, 0.45f), std::max(0.7f, 0.45f * f.s));
            Rosette(art, f, cx, cy, 24 * f.s, 8 * f.s, 12, Rgba::Hex(0x1d3a78, 0.7f), std::max(0.7f, 0.45f * f.s));
            Rosette(art, f, cx, f.py + 2 * f.s, 30 * f.s, 10 * f.s, 10, Rgba::Hex(0x1d3a78, 0.3f),
                    std::max(0.6f, 0.4f * f.s));
            Rosette(art, f, cx, f.py + f.ph - 2 * f.s, 30 * f.s, 10 * f.s, 10, Rgba::Hex(0x1d3a78, 0.3f),
                    std::max(0.6f, 0.4f * f.s));
            Path dot;
            dot.AddCircle(cx, cy, 5 * f.s);
            art.Fill(dot.Rasterize(f.w, f.h), Rgba::Hex(0x1d3a78));
            trim = Rgba::Hex(0x1d3a78, 0.85f);
            break;
        }
        case 2: {
            ArtKit::FillRadial(art, all, Rgba::Hex(0x2f8a5b), Rgba::Hex(0x144a30), cx, cy, std::hypot(cx, cy));
            // A grid of small diamonds.
            Path dots;
            const float step = 8 * f.s;
            for (float y = f.py; y < f.py + f.ph + step; y += step)
                for (float x = f.px; x < f.px + f.pw + step; x += step) {
                    const float ox = (static_cast<int>(std::lround((y - f.py) / step)) % 2) ? step / 2 : 0;
                    const float r = 1.3f * f.s;
                    dots.AddPolygon({{x + ox, y - r}, {x + ox + r, y}, {x + ox, y + r}, {x + ox - r, y}});
                }
            art.Fill(dots.Rasterize(f.w, f.h), Rgba::Hex(0xc8f0d8, 0.25f));
            Path disc;
            disc.AddCircle(cx, cy, 27 * f.s);
            ArtKit::FillRadial(art, disc.Rasterize(f.w, f.h), Rgba::Hex(0x247a4e), Rgba::Hex(0x17583a), cx, cy,
                               27 * f.s);
            Path ring;
            ring.AddCircle(cx, cy, 27 * f.s).AddCircle(cx, cy, 25.4f * f.s).Hole();
            art.Fill(ring.Rasterize(f.w, f.h), Rgba::Hex(0xf2c75c));
            trim = Rgba::Hex(0xf2c75c, 0.9f);
            break;
        }
        case 3: {
            ArtKit::FillRadial(art, all, Rgba::Hex(0x2b2b33), Rgba::Hex(0x111115), cx, cy, std::hypot(cx, cy));
            // Sunbursts from the middle and fans from top and bottom, in gold.
            Mask rays(f.w, f.h);
            const float len = std::hypot(W, H);
            for (int i = 0; i < 36; ++i) {
                const float a = 2 * kPi * i / 36;
                rays.StrokeSegment({cx + 12 * f.s * std::cos(a), cy + 12 * f.s * std::sin(a)},
                                   {cx + len * std::cos(a), cy + len * std::sin(a)}, std::max(0.6f, 0.35f * f.s));
            }
            art.Fill(rays, Rgba::Hex(0xd9b25a, 0.35f));
            for (int k = 0; k < 3; ++k) {
                const float in = (6 + 4.5f * k) * f.s;
                art.Fill(ArtKit::RoundRectRing(f.w, f.h, f.px + in, f.py + in, f.pw - 2 * in, f.ph - 2 * in, 2 * f.s,
                                               std::max(0.7f, 0.45f * f.s)),
                         Rgba::Hex(0xe0bb62, 0.75f - 0.2f * k));
            }
            Path diamond;
            diamond.AddPolygon({{cx, cy - 16 * f.s}, {cx + 11 * f.s, cy}, {cx, cy + 16 * f.s}, {cx - 11 * f.s, cy}});
            ArtKit::FillVertical(art, diamond.Rasterize(f.w, f.h), Rgba::Hex(0xf3d27a), Rgba::Hex(0xa87a26),
                                 cy - 16 * f.s, cy + 16 * f.s);
            Path inner;
            inner.AddPolygon({{cx, cy - 10 * f.s}, {cx + 7 * f.s, cy}, {cx, cy + 10 * f.s}, {cx - 7 * f.s, cy}});
            art.Fill(inner.Rasterize(f.w, f.h), Rgba::Hex(0x1a1a1f));
            trim = Rgba::Hex(0xe0bb62);
            break;
        }
        default:
            // A listed back not drawn yet looks like design 0, which the art test catches.
            return Back(0, width, height);
    }
    if (design == 0 || design == 2) {
        // The quill at the centre.
        const float size = (design == 0 ? 40.0f : 38.0f) * f.s;
        const Affine m = Affine::Translate(cx - size / 2, cy - size / 2) * Affine::Scale(size / 100.0f);
        const Path q = Quill().Transformed(m);
        const Rgba ink = design == 0 ? Rgba::Hex(0xffffff) : Rgba::Hex(0xf2c75c);
        art.Fill(q.Rasterize(f.w, f.h), ink);
        Mask spine(f.w, f.h);
        std::vector<Pt> pts;
        for (Pt p : QuillSpine()) pts.push_back(m.Apply(p));
        spine.StrokePolyline(pts, std::max(0.7f, 0.8f * f.s));
        art.Fill(spine, design == 0 ? Rgba::Hex(0xa31b27) : Rgba::Hex(0x1a6040));
    }
    art.ClipTo(panel);
    b.Draw(art, 0, 0);
    // Fine trim line just inside the panel's edge.
    const float in = 1.6f * f.s;
    b.Fill(ArtKit::RoundRectRing(f.w, f.h, f.px + in, f.py + in, f.pw - 2 * in, f.ph - 2 * in,
                                 std::max(0.0f, f.pr - in), std::max(0.7f, 0.5f * f.s)),
           trim);
    return b;
}

}  // namespace art
