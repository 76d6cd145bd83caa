/*
 * Draws a button glyph, chosen by name, as a coverage mask and paints it white for the finished
 * bitmap. Icon calls Glyph, which lays a Pen over a new mask and lets Draw pick the shapes. The
 * Pen takes 100 x 100 box units and writes straight into the mask, so strokes and fills build up
 * and a cut only removes what is already there. A new icon needs both an entry in Names and a
 * branch in Draw: without the entry it is refused, without the branch it comes out blank. The
 * fonts are held by reference and must outlive the IconArt.
 */
#include "art/IconArt.h"

#include <algorithm>
#include <cmath>

#include "art/ArtKit.h"
#include "art/Path.h"

namespace art {

namespace {
constexpr float kPi = 3.14159265358979f;

// Drawing in a 100 x 100 box mapped onto the centred square of the mask.
struct Pen {
    // The mask belongs to the caller. The methods are const yet change it, because the Pen holds
    // only a reference.
    Mask& m;
    float ox, oy, u;
    // Must agree with Map: strokes go through P and paths through Map, and many icons mix the two.
    Pt P(float x, float y) const { return {ox + x * u, oy + y * u}; }
    Affine Map() const { return Affine::Translate(ox, oy) * Affine::Scale(u); }
    void Line(float x0, float y0, float x1, float y1, float w) const { m.StrokeSegment(P(x0, y0), P(x1, y1), w * u); }
    // The points come by value, so they can be mapped to pixels in place without touching the
    // caller's list.
    void Poly(std::vector<Pt> pts, float w, bool closed = false) const {
        for (Pt& p : pts) p = P(p.x, p.y);
        m.StrokePolyline(pts, w * u, closed);
    }
    void Arc(float cx, float cy, float r, float a0, float a1, float w) const {
        std::vector<Pt> pts;
        // About one segment per 3 units of arc length, with at least 8. A full circle of radius 40
        // gives 251 / 3, so 83 segments. As y grows downwards, rising angles run clockwise.
        const int n = std::max(8, static_cast<int>(std::fabs(a1 - a0) * r / 3));
        for (int i = 0; i <= n; ++i) {
            const float a = a0 + (a1 - a0) * i / n;
            pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
        }
        Poly(pts, w);
    }
    void Fill(const Path& p) const { p.Transformed(Map()).FillInto(m); }
    // The path becomes a mask of its own first, so Cut has to come after the fills it should bite
    // into.
    void Cut(const Path& p) const { m.Subtract(p.Transformed(Map()).Rasterize(m.width(), m.height())); }
    // A filled arrowhead with its tip at (x, y), pointing along the angle.
    void Head(float x, float y, float angle, float size) const {
        const float c = std::cos(angle), s = std::sin(angle);
        const float bx = x - c * size, by = y - s * size;
        Path p;
        p.AddPolygon(
            {{x, y}, {bx - s * size * 0.75f, by + c * size * 0.75f}, {bx + s * size * 0.75f, by - c * size * 0.75f}});
        Fill(p);
    }
};

constexpr float kW = 9;  // stroke weight in box units

void Draw(const std::string& n, const Pen& p, const ArtFonts& fonts) {
    if (n == "restart") {
        // Clockwise arrow round an open circle, head at the top right.
        p.Arc(50, 52, 30, -kPi * 0.30f, kPi * 1.35f, kW);
        Path h;
        h.AddPolygon({{84, 16}, {86, 46}, {58, 36}});
        p.Fill(h);
    } else if (n == "undo") {
        // A hooked arrow turning back to the left.
        std::vector<Pt> hook;
        for (int i = 0; i <= 24; ++i) {
            const float a = -kPi / 2 + kPi * i / 24;
            hook.push_back({58 + 24 * std::cos(a), 52 + 24 * std::sin(a)});
        }
        // The half circle runs from (58, 28) round the right to (58, 76). One point added at each
        // end gives it straight arms, in a single stroke without joints.
        hook.insert(hook.begin(), Pt{34, 28});
        hook.push_back({30, 76});
        p.Poly(hook, kW);
        Path h;
        h.AddPolygon({{12, 28}, {38, 12}, {38, 44}});
        p.Fill(h);
    } else if (n == "settings") {
        Path g;
        const int teeth = 8;
        std::vector<Pt> pts;
        for (int i = 0; i < teeth * 4; ++i) {
            const float a = 2 * kPi * (i - 0.5f) / (teeth * 4);
            // Four points make a tooth: two at the outer radius, then two at the inner. The half
            // step in the angle puts the first two at -5.6 and +5.6 degrees, so a tooth is centred
            // on angle 0.
            const float r = (i % 4 == 0 || i % 4 == 1) ? 44.0f : 34.0f;
            pts.push_back({50 + r * std::cos(a), 50 + r * std::sin(a)});
        }
        g.AddPolygon(pts);
        g.AddCircle(50, 50, 14).Hole();
        p.Fill(g);
    } else if (n == "hint") {
        Path bulb;
        bulb.MoveTo(50, 8)
            .CubicTo(68, 8, 80, 22, 80, 38)
            .CubicTo(80, 52, 70, 58, 65, 68)
            .LineTo(35, 68)
            .CubicTo(30, 58, 20, 52, 20, 38)
            .CubicTo(20, 22, 32, 8, 50, 8)
            .Close();
        // The gaps of 5 and 4 units keep the two base bars apart from the glass and from each
        // other.
        bulb.AddRoundRect(35, 73, 30, 8, 3).AddRoundRect(38, 85, 24, 8, 4);
        p.Fill(bulb);
        Path shine;
        shine.AddEllipse(38, 32, 5, 9);
        p.Cut(shine.Transformed(Affine::RotateAbout(0.5f, 38, 32)));
    } else if (n == "quit") {
        // A door frame and an arrow leaving it.
        p.Poly({{46, 14}, {18, 14}, {18, 86}, {46, 86}}, kW);
        p.Line(36, 50, 74, 50, kW);
        Path h;
        // The shaft ends at x = 74, inside the head that starts at x = 68, so they join without a
        // gap.
        h.AddPolygon({{92, 50}, {68, 30}, {68, 70}});
        p.Fill(h);
    } else if (n == "leaderboard") {
        // A trophy cup.
        Path cup;
        cup.MoveTo(26, 12)
            .LineTo(74, 12)
            .LineTo(74, 36)
            .CubicTo(74, 52, 62, 62, 50, 62)
            .CubicTo(38, 62, 26, 52, 26, 36)
            .Close();
        cup.AddRect(45, 60, 10, 14).AddRoundRect(30, 74, 40, 12, 3);
        p.Fill(cup);
        // Each half circle is centred on the cup's side, x = 26 or 74, and bulges outwards, to x =
        // 14 and 86.
        p.Arc(26, 32, 12, kPi * 0.5f, kPi * 1.5f, 7);
        p.Arc(74, 32, 12, -kPi * 0.5f, kPi * 0.5f, 7);
    } else if (n == "stats") {
        Path bars;
        // Each bar's top and height add up to 86, the common baseline, so change both together.
        bars.AddRoundRect(16, 52, 16, 34, 3).AddRoundRect(42, 30, 16, 56, 3).AddRoundRect(68, 12, 16, 74, 3);
        p.Fill(bars);
    } else if (n == "home") {
        Path h;
        h.AddPolygon({{50, 10}, {92, 48}, {80, 48}, {80, 88}, {20, 88}, {20, 48}, {8, 48}});
        // The door ends at y = 88, level with the foot of the walls, so it opens at the bottom.
        h.AddRoundRect(42, 60, 16, 28, 2).Hole();
        p.Fill(h);
    } else if (n == "play") {
        Path t;
        t.MoveTo(30, 14)
            .CubicTo(30, 10, 34, 8, 38, 10)
            .LineTo(84, 45)
            .CubicTo(88, 48, 88, 52, 84, 55)
            .LineTo(38, 90)
            .CubicTo(34, 92, 30, 90, 30, 86)
            .Close();
        p.Fill(t);
    } else if (n == "theme") {
        // A painter's palette with paint wells.
        Path pal;
        pal.MoveTo(50, 10)
            .CubicTo(78, 10, 92, 30, 92, 48)
            .CubicTo(92, 62, 80, 64, 72, 62)
            .CubicTo(62, 60, 58, 68, 62, 76)
            .CubicTo(66, 86, 58, 92, 48, 92)
            .CubicTo(24, 92, 8, 72, 8, 50)
            .CubicTo(8, 28, 26, 10, 50, 10)
            .Close();
        // Each Hole follows the circle it opens, so keep the pairs together.
        pal.AddCircle(30, 40, 7)
            .Hole()
            .AddCircle(48, 28, 7)
            .Hole()
            .AddCircle(68, 34, 7)
            .Hole()
            .AddCircle(30, 64, 7)
            .Hole();
        p.Fill(pal);
    } else if (n == "help") {
        p.Arc(50, 50, 40, 0, 2 * kPi, 7);
        const Mask q = ArtKit::Label(fonts, "?", 46 * p.u, true);
        // The label is a pixel mask of its own, outside the box mapping. Its corner is therefore
        // worked out from the box centre less half its size: with u = 1, no offset and a width of
        // 25, 37.5 rounds to 38.
        p.m.Union(q, static_cast<int>(std::lround(p.ox + 50 * p.u - q.width() / 2.0f)),
                  static_cast<int>(std::lround(p.oy + 50 * p.u - q.height() / 2.0f)));
    } else if (n == "close") {
        p.Line(22, 22, 78, 78, kW + 2);
        p.Line(78, 22, 22, 78, kW + 2);
    } else if (n == "continue") {
        p.Line(14, 50, 76, 50, kW + 1);
        Path h;
        h.AddPolygon({{92, 50}, {60, 22}, {60, 78}});
        p.Fill(h);
    } else if (n == "back") {
        // The line stays open, so only the two strokes of the chevron are drawn.
        p.Poly({{64, 14}, {28, 50}, {64, 86}}, kW + 3);
    } else if (n == "check") {
        p.Poly({{14, 52}, {38, 76}, {86, 24}}, kW + 3);
    } else if (n == "sound") {
        Path s;
        s.AddPolygon({{10, 36}, {28, 36}, {50, 16}, {50, 84}, {28, 64}, {10, 64}});
        p.Fill(s);
        p.Arc(52, 50, 18, -kPi * 0.28f, kPi * 0.28f, 7);
        p.Arc(52, 50, 34, -kPi * 0.30f, kPi * 0.30f, 7);
    } else if (n == "music") {
        Path notes;
        notes.AddEllipse(28, 76, 13, 10).AddEllipse(72, 66, 13, 10);
        // The stems are 6 wide and end at the heads' centre height, flush with their right edges:
        // 28 + 13 = 41 and 72 + 13 = 85.
        notes.AddPolygon({{35, 76}, {35, 24}, {85, 12}, {85, 66}, {79, 66}, {79, 30}, {41, 39}, {41, 76}});
        p.Fill(notes);
    } else if (n == "vibration") {
        Path phone;
        phone.AddRoundRect(32, 12, 36, 76, 8);
        phone.AddRoundRect(38, 20, 24, 56, 3).Hole();
        p.Fill(phone);
        p.Poly({{20, 30}, {12, 40}, {20, 50}, {12, 60}, {20, 70}}, 6);
        p.Poly({{80, 30}, {88, 40}, {80, 50}, {88, 60}, {80, 70}}, 6);
    } else if (n == "notification") {
        Path bell;
        bell.MoveTo(50, 12)
            .CubicTo(68, 12, 76, 26, 76, 42)
            .LineTo(76, 60)
            .LineTo(86, 74)
            .LineTo(14, 74)
            .LineTo(24, 60)
            .LineTo(24, 42)
            .CubicTo(24, 26, 32, 12, 50, 12)
            .Close();
        // The lower circle starts at y = 75, one unit below the rim, while the upper one reaches y
        // = 15 and merges with the dome.
        bell.AddCircle(50, 84, 9).AddCircle(50, 10, 5);
        p.Fill(bell);
    } else if (n == "lock") {
        Path body;
        body.AddRoundRect(20, 44, 60, 46, 7);
        body.AddCircle(50, 63, 7).Hole();
        body.AddRect(47, 63, 6, 14).Hole();
        p.Fill(body);
        // The upper half circle ends at y = 40; the two lines carry it down to 48, past the body's
        // top edge at 44.
        p.Arc(50, 40, 20, kPi, 2 * kPi, kW);
        p.Line(30, 40, 30, 48, kW);
        p.Line(70, 40, 70, 48, kW);
    } else if (n == "ads") {
        Path badge;
        badge.AddRoundRect(6, 24, 88, 52, 12);
        p.Fill(badge);
        const Mask t = ArtKit::Label(fonts, "AD", 30 * p.u, true);
        // Subtracted after the badge is filled, so the letters are see-through.
        p.m.Subtract(t, static_cast<int>(std::lround(p.ox + 50 * p.u - t.width() / 2.0f)),
                     static_cast<int>(std::lround(p.oy + 50 * p.u - t.height() / 2.0f)));
    }
}
}  // namespace

const std::vector<std::string>& IconArt::Names() {
    static const std::vector<std::string> names = {
        "restart", "settings", "hint",  "quit",  "undo",      "leaderboard",  "home", "play",  "theme", "help", "stats",
        "close",   "continue", "sound", "music", "vibration", "notification", "back", "check", "lock",  "ads"};
    return names;
}

// Exact match, including case: "Restart" is not found.
bool IconArt::Has(const std::string& name) {
    const auto& n = Names();
    return std::find(n.begin(), n.end(), name) != n.end();
}

// An unknown name still gives a mask of the requested size, only blank.
Mask IconArt::Glyph(const std::string& name, int width, int height) const {
    const int w = std::max(1, width), h = std::max(1, height);
    Mask m(w, h);
    if (!Has(name)) return m;
    const float side = static_cast<float>(std::min(w, h));
    // For 120 x 80 this gives ox 20, oy 0 and u 0.8, so box point (50, 50) lands on (60, 40).
    Pen p{m, (w - side) / 2, (h - side) / 2, side / 100.0f};
    Draw(name, p, fonts_);
    return m;
}

Bitmap IconArt::Icon(const std::string& name, int width, int height) const {
    // Checked here as well, because Glyph's blank mask would otherwise become a blank bitmap of
    // full size.
    if (!Has(name)) return {};
    const Mask m = Glyph(name, width, height);
    Bitmap b(m.width(), m.height());
    b.Fill(m, Rgba::Hex(0xffffff));
    return b;
}

}  // namespace art
