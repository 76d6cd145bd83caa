/*
 * Paints the interface controls, the logo and the application icon by stacking filled masks from
 * back to front, so the order of the fills decides what stays visible. Sizes below one pixel are
 * raised to one, and `scale` sets line widths and lips, with minimums that keep them visible when
 * small. Plain controls are near white or grey so that they can be tinted. Logo and AppIcon also
 * need the fonts and reuse the quill, card and felt drawings of the other art classes.
 */
#include "art/UiArt.h"

#include <algorithm>
#include <cmath>

#include "art/ArtKit.h"
#include "art/CardBackArt.h"
#include "art/CardFaceArt.h"
#include "art/Path.h"
#include "art/TableArt.h"

namespace art {

namespace {
// A rounded body with a lower lip, so that a tinted button reads as raised.
Bitmap Raised(int w, int h, float radius, float lip, Rgba top, Rgba bottom, Rgba lipColour, Rgba highlight) {
    Bitmap b(w, h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    // The lip colour fills the whole shape first and the face, shorter by `lip`, covers all but a
    // strip at the bottom. With h = 100 and lip = 10 the face ends at 90.
    b.Fill(ArtKit::RoundRect(w, h, 0, 0, W, H, radius), lipColour);
    const Mask face = ArtKit::RoundRect(w, h, 0, 0, W, H - lip, radius);
    ArtKit::FillVertical(b, face, top, bottom, 0, H - lip);
    // A soft sheen over the upper half.
    Mask sheen = ArtKit::RoundRect(w, h, lip * 0.8f, lip * 0.6f, W - 1.6f * lip, (H - lip) * 0.48f,
                                   std::max(0.0f, radius - lip));
    // Blurring after the inset lets the sheen fade out instead of ending in a hard line.
    sheen.Blur(std::max(0.6f, lip * 0.5f));
    b.Fill(sheen, highlight);
    return b;
}
}  // namespace

Bitmap UiArt::Panel(int width, int height, float scale) {
    const int w = std::max(1, width), h = std::max(1, height);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    // Capped at half the shorter side so that opposite corners cannot overlap: a 40 x 200 panel at
    // scale 1 gets 20, not 26.
    const float r = std::min(26 * scale, std::min(W, H) * 0.5f);
    Bitmap b(w, h);
    ArtKit::FillVertical(b, ArtKit::RoundRect(w, h, 0, 0, W, H, r), Rgba::Hex(0xffffff), Rgba::Hex(0xeeeeee), 0, H);
    b.Fill(ArtKit::RoundRectRing(w, h, 0, 0, W, H, r, std::max(1.0f, 2 * scale)), Rgba::Hex(0xd4d4d4));
    // A thin inner highlight keeps the edge crisp when the panel is tinted dark.
    const float in = std::max(1.0f, 2 * scale);
    // The inset equals the outer ring's width, so the highlight begins where the grey border ends.
    // The radius shrinks by the same amount to keep the corners concentric.
    b.Fill(ArtKit::RoundRectRing(w, h, in, in, W - 2 * in, H - 2 * in, std::max(0.0f, r - in),
                                 std::max(1.0f, 1.2f * scale)),
           Rgba::Hex(0xffffff, 0.8f));
    return b;
}

// The primary button has its orange painted in, while the other is near white and takes its colour
// from a tint. Both have the same outline and lip.
Bitmap UiArt::Button(int width, int height, float scale, bool primary) {
    const int w = std::max(1, width), h = std::max(1, height);
    const float r = std::min(18 * scale, std::min(w, h) * 0.5f);
    const float lip = std::max(1.5f, 5 * scale);
    if (primary)
        return Raised(w, h, r, lip, Rgba::Hex(0xffc24a), Rgba::Hex(0xf08a1c), Rgba::Hex(0xb85f0c),
                      Rgba::Hex(0xffffff, 0.28f));
    return Raised(w, h, r, lip, Rgba::Hex(0xffffff), Rgba::Hex(0xe4e4e4), Rgba::Hex(0xa8a8a8),
                  Rgba::Hex(0xffffff, 0.35f));
}

Bitmap UiArt::Pill(int width, int height, float scale) {
    const int w = std::max(1, width), h = std::max(1, height);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    Bitmap b(w, h);
    // Half the shorter side gives fully round ends whatever the scale.
    const float r = std::min(W, H) * 0.5f;
    ArtKit::FillVertical(b, ArtKit::RoundRect(w, h, 0, 0, W, H, r), Rgba::Hex(0xffffff), Rgba::Hex(0xe8e8e8), 0, H);
    b.Fill(ArtKit::RoundRectRing(w, h, 0, 0, W, H, r, std::max(1.0f, 1.5f * scale)), Rgba::Hex(0xffffff, 0.6f));
    return b;
}

Bitmap UiArt::Circle(int width, int height, float scale) {
    const int w = std::max(1, width), h = std::max(1, height);
    const float d = static_cast<float>(std::min(w, h));
    // The circle takes the largest centred square, so a rectangle that is not square keeps empty
    // margins.
    const float x = (w - d) / 2, y = (h - d) / 2;
    const float lip = std::max(1.5f, 4 * scale);
    Bitmap b(w, h);
    Path base;
    base.AddEllipse(x + d / 2, y + d / 2, d / 2, d / 2);
    b.Fill(base.Rasterize(w, h), Rgba::Hex(0xa8a8a8));
    Path face;
    // The face keeps the full width but loses `lip` in height, and its top stays level with the
    // base. For d = 100 and lip = 8 it is 92 high and centred at y + 46, which leaves the darker
    // base showing as a crescent below.
    face.AddEllipse(x + d / 2, y + (d - lip) / 2, d / 2, (d - lip) / 2);
    ArtKit::FillVertical(b, face.Rasterize(w, h), Rgba::Hex(0xffffff), Rgba::Hex(0xe2e2e2), y, y + d - lip);
    Path sheen;
    sheen.AddEllipse(x + d / 2, y + d * 0.3f, d * 0.34f, d * 0.2f);
    Mask sm = sheen.Rasterize(w, h);
    sm.Blur(d * 0.05f);
    b.Fill(sm, Rgba::Hex(0xffffff, 0.4f));
    return b;
}

Bitmap UiArt::Toggle(int width, int height, float scale, bool on) {
    const int w = std::max(1, width), h = std::max(1, height);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    // The track keeps a 1.75 : 1 shape centred in the rectangle.
    const float th = std::min(H, W / 1.75f), tw = th * 1.75f;
    // In a 140 x 100 rectangle the track is limited by width: 140 / 1.75 = 80 high, so it sits 10
    // pixels from the top.
    const float tx = (W - tw) / 2, ty = (H - th) / 2;
    Bitmap b(w, h);
    const Mask track = ArtKit::RoundRect(w, h, tx, ty, tw, th, th / 2);
    if (on)
        ArtKit::FillVertical(b, track, Rgba::Hex(0x3fd46a), Rgba::Hex(0x23a84c), ty, ty + th);
    else
        ArtKit::FillVertical(b, track, Rgba::Hex(0xb9bec8), Rgba::Hex(0x9aa0ab), ty, ty + th);
    Mask inner = ArtKit::RoundRectRing(w, h, tx, ty, tw, th, th / 2, std::max(1.0f, 2.5f * scale));
    inner.Blur(std::max(0.5f, 1.5f * scale));
    // The blur spreads to both sides of the ring. Cutting it back to the track leaves only the
    // inward shade and nothing on the transparent surroundings.
    inner.Intersect(track);
    b.Fill(inner, Rgba::Hex(0x000000, 0.18f));
    const float pad = th * 0.1f, kd = th - 2 * pad;
    // The knob keeps the same gap at either end. With a track of 140 x 80, pad is 8 and the knob
    // 64, so its left edge is at tx + 8 when off and tx + 68 when on.
    const float kx = on ? tx + tw - pad - kd : tx + pad;
    Path shadow;
    shadow.AddCircle(kx + kd / 2, ty + pad + kd / 2 + th * 0.04f, kd / 2);
    Mask sm = shadow.Rasterize(w, h);
    sm.Blur(th * 0.05f);
    b.Fill(sm, Rgba::Hex(0x000000, 0.3f));
    Path knob;
    knob.AddCircle(kx + kd / 2, ty + pad + kd / 2, kd / 2);
    ArtKit::FillVertical(b, knob.Rasterize(w, h), Rgba::Hex(0xffffff), Rgba::Hex(0xeceef2), ty + pad, ty + pad + kd);
    return b;
}

Bitmap UiArt::FocusRing(int width, int height, float scale) {
    const int w = std::max(1, width), h = std::max(1, height);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float r = std::min(std::min(W, H) * 0.22f, 28 * scale);
    const float edge = std::max(1.0f, 1.5f * scale), gold = std::max(2.0f, 4 * scale);
    Bitmap b(w, h);
    // The dark ring is wide enough for the gold plus an edge on both sides. At scale 2 it is 14
    // wide, and the 8 of gold set in by 3 leaves a 3-pixel dark line outside and inside. The
    // middle stays unpainted, so the focused control shows through.
    b.Fill(ArtKit::RoundRectRing(w, h, 0, 0, W, H, r, 2 * edge + gold), Rgba::Hex(0x101820, 0.85f));
    b.Fill(ArtKit::RoundRectRing(w, h, edge, edge, W - 2 * edge, H - 2 * edge, std::max(0.0f, r - edge), gold),
           Rgba::Hex(0xffc832));
    return b;
}

// Sizes are fractions of the rectangle, which is why `scale` goes unused. A wide rectangle puts
// the name to the right of the badge, any other puts it below.
Bitmap UiArt::Logo(int width, int height, float scale) const {
    (void)scale;
    const int w = std::max(1, width), h = std::max(1, height);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    Bitmap b(w, h);
    const bool wide = W >= H * 1.6f;
    // Badge size and the wordmark's place.
    const float badge = wide ? std::min(H * 0.92f, W * 0.28f) : std::min(W * 0.62f, H * 0.58f);
    // At 400 x 100 the layout is wide: the badge is min(92, 112) = 92 and its centre lies at 16 +
    // 46 = 62.
    const float bx = wide ? W * 0.04f + badge / 2 : W / 2;
    const float by = wide ? H / 2 : H * 0.05f + badge / 2;
    // Two fanned cards behind the badge.
    for (int i = 0; i < 2; ++i) {
        const float turn = i == 0 ? -0.32f : 0.28f;
        const float cw = badge * 0.52f, ch = cw * 1.4f;
        Path card;
        // The card is built around the origin so that the matrix turns it about its own centre
        // before moving it into place.
        card.AddRoundRect(-cw / 2, -ch / 2, cw, ch, cw * 0.08f);
        const Affine m =
            Affine::Translate(bx + (i == 0 ? -badge * 0.2f : badge * 0.22f), by - badge * 0.02f) * Affine::Rotate(turn);
        Mask cm = card.Transformed(m).Rasterize(w, h);
        Mask sh = cm;
        sh.Blur(badge * 0.02f);
        // The shadow goes down before the card that covers most of it. Its drop is cut to whole
        // pixels, so it becomes 0 when the badge is under about 67 pixels.
        b.Fill(sh, Rgba::Hex(0x000000, 0.35f), 0, static_cast<int>(badge * 0.015f));
        b.Fill(cm, Rgba::Hex(0xffffff));
        Path inner;
        // The margin is 7% of the card's width on all four sides, which leaves an even white
        // border round the coloured back.
        inner.AddRoundRect(-cw / 2 + cw * 0.07f, -ch / 2 + cw * 0.07f, cw * 0.86f, ch - cw * 0.14f, cw * 0.05f);
        b.Fill(inner.Transformed(m).Rasterize(w, h), i == 0 ? Rgba::Hex(0xb81f2c) : Rgba::Hex(0x24488f));
    }
    // Gold badge with the quill.
    Path disc;
    disc.AddCircle(bx, by, badge * 0.36f);
    Mask dm = disc.Rasterize(w, h);
    Mask ds = dm;
    ds.Blur(badge * 0.025f);
    b.Fill(ds, Rgba::Hex(0x000000, 0.4f), 0, static_cast<int>(badge * 0.02f));
    ArtKit::FillVertical(b, dm, Rgba::Hex(0xffe08a), Rgba::Hex(0xd1931f), by - badge * 0.36f, by + badge * 0.36f);
    Path ring;
    // The second circle is cut out of the first, leaving a thin ring instead of a second disc.
    ring.AddCircle(bx, by, badge * 0.32f).AddCircle(bx, by, badge * 0.305f).Hole();
    b.Fill(ring.Rasterize(w, h), Rgba::Hex(0xfff3c9, 0.9f));
    const float qs = badge * 0.52f;
    // Scales the quill's 100-unit box to `qs` pixels and centres it on the badge. The spine points
    // below go through the same matrix so that the line stays on the feather.
    const Affine qm = Affine::Translate(bx - qs / 2, by - qs / 2) * Affine::Scale(qs / 100.0f);
    b.Fill(CardBackArt::Quill().Transformed(qm).Rasterize(w, h), Rgba::Hex(0x5a3a0c));
    Mask spine(w, h);
    std::vector<Pt> pts;
    for (Pt p : CardBackArt::QuillSpine()) pts.push_back(qm.Apply(p));
    spine.StrokePolyline(pts, std::max(0.8f, qs * 0.012f));
    b.Fill(spine, Rgba::Hex(0xf7d47a));
    // The name, white with a soft shadow.
    const float textH = wide ? H * 0.42f : H * 0.2f;
    // In the wide layout the name gets what is left to the right of the badge, less a 3% margin.
    const float textW = wide ? W - (bx + badge * 0.62f) - W * 0.03f : W * 0.94f;
    const Mask word = ArtKit::FitLabel(fonts_, "Quillory", textH, true, textW);
    const float tx = wide ? bx + badge * 0.62f : (W - word.width()) / 2;
    const float ty = wide ? (H - word.height()) / 2 : by + badge * 0.5f + H * 0.04f;
    // The padding gives the blur room to spread past the letters. The 8 subtracted from the
    // position below cancels it, so the shadow stays aligned with the word.
    Mask shadow = word.Padded(8);
    shadow.Blur(std::max(1.0f, textH * 0.05f));
    ArtKit::FillAt(b, shadow, tx - 8, ty - 8 + textH * 0.05f, Rgba::Hex(0x000000, 0.55f));
    Bitmap wordArt(w, h);
    ArtKit::FillVertical(
        wordArt,
        [&] {
            // The gradient is given in canvas coordinates, so the word is first copied into a mask
            // of canvas size at its rounded position.
            Mask full(w, h);
            full.Union(word, static_cast<int>(std::lround(tx)), static_cast<int>(std::lround(ty)));
            return full;
        }(),
        Rgba::Hex(0xffffff), Rgba::Hex(0xf3e3bd), ty, ty + word.height());
    b.Draw(wordArt, 0, 0);
    return b;
}

}  // namespace art

namespace art {

// Draws a square icon on the shorter side and centres it if the request is not square. The layers
// go shadow, felt, cards, badge, each partly covering the one before.
Bitmap UiArt::AppIcon(int width, int height) const {
    const int side = std::max(1, std::min(width, height));
    const float S = static_cast<float>(side);
    Bitmap b(side, side);
    const Mask shape = ArtKit::RoundRect(side, side, S * 0.04f, S * 0.04f, S * 0.92f, S * 0.92f, S * 0.2f);
    Bitmap felt = TableArt::Background(0, side, side);
    // The felt is opaque to its corners, so it has to be clipped before drawing or it would hide
    // the rounded shape and its shadow.
    felt.ClipTo(shape);
    Mask drop = shape;
    drop.Blur(S * 0.015f);
    b.Fill(drop, Rgba::Hex(0x000000, 0.35f), 0, static_cast<int>(S * 0.012f));
    b.Draw(felt, 0, 0);
    // Two cards fanned from the lower middle: the red back and the ace of spades.
    const CardFaceArt faces(fonts_);
    // The minimum of 2 keeps the height at 2 or more for tiny icons. At S = 256 a card is 92 x
    // 128.
    const int cw = std::max(2, static_cast<int>(S * 0.36f)), ch = static_cast<int>(cw * 1.4f);
    const Bitmap cards[2] = {CardBackArt::Back(0, cw, ch), faces.Face(0, 13, cw, ch)};
    for (int i = 0; i < 2; ++i) {
        int ox = 0, oy = 0;
        // The returned offsets go unused: the position below is worked out from the turned
        // bitmap's own size, which centres it on (cx, cy).
        const Bitmap r = cards[i].Rotated(i == 0 ? -0.3f : 0.26f, ox, oy);
        const float cx = S * (i == 0 ? 0.39f : 0.6f), cy = S * 0.47f;
        Mask sh(r.width(), r.height());
        // The turned card's alpha becomes the shadow mask, so the shadow follows the rounded,
        // tilted outline and not the bitmap's rectangle.
        for (int y = 0; y < r.height(); ++y)
            for (int x = 0; x < r.width(); ++x) sh.Cell(x, y) = r.Pixel(x, y).a;
        sh = sh.Padded(8);
        sh.Blur(S * 0.012f);
        const int dx = static_cast<int>(cx - r.width() / 2.0f), dy = static_cast<int>(cy - r.height() / 2.0f);
        // Moved back by 8 to cancel the padding, then lowered slightly.
        b.Fill(sh, Rgba::Hex(0x000000, 0.4f), dx - 8, dy - 8 + static_cast<int>(S * 0.01f));
        b.Draw(r, dx, dy);
    }
    // The gold badge with the quill, over the cards' feet.
    const float bx = S * 0.5f, by = S * 0.7f, br = S * 0.17f;
    Path disc;
    disc.AddCircle(bx, by, br);
    Mask dm = disc.Rasterize(side, side);
    Mask ds = dm;
    ds.Blur(S * 0.012f);
    b.Fill(ds, Rgba::Hex(0x000000, 0.45f), 0, static_cast<int>(S * 0.01f));
    ArtKit::FillVertical(b, dm, Rgba::Hex(0xffe08a), Rgba::Hex(0xd1931f), by - br, by + br);
    Path ring;
    ring.AddCircle(bx, by, br * 0.88f).AddCircle(bx, by, br * 0.84f).Hole();
    b.Fill(ring.Rasterize(side, side), Rgba::Hex(0xfff3c9, 0.9f));
    const float qs = br * 1.45f;
    const Affine qm = Affine::Translate(bx - qs / 2, by - qs / 2) * Affine::Scale(qs / 100.0f);
    b.Fill(CardBackArt::Quill().Transformed(qm).Rasterize(side, side), Rgba::Hex(0x5a3a0c));
    if (width == side && height == side) return b;
    // Any other rectangle gets the square icon in its middle.
    Bitmap out(std::max(1, width), std::max(1, height));
    // For 100 x 60 the icon is 60 wide and starts at x = 20, with empty margins on both sides.
    out.Draw(b, (out.width() - side) / 2, (out.height() - side) / 2);
    return out;
}

}  // namespace art
