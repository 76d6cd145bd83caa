/*
 * Paints advertisement pictures from shapes, cards and text, and returns them as bitmaps.
 * Interstitial works in layers (background, sparkles, hero, text), so a later layer covers an
 * earlier one. It and Text both call LayoutFor with the picture's size, which is how the hero and
 * the text agree on their places. Rewarded and Banner work out their own positions. For text,
 * CommonSize picks an ink height and Headline draws at it, returning the height that came out so
 * that the next line can go below it. The class holds references, so the fonts and faces must
 * outlive it.
 */
#include "art/AdArt.h"

#include <algorithm>
#include <cmath>

#include "art/ArtKit.h"
#include "art/CardBackArt.h"
#include "art/IconArt.h"
#include "art/Path.h"
#include "art/TableArt.h"
#include "art/UiArt.h"
#include "content/GameContent.h"

namespace art {

namespace {
struct Box {
    float x0, y0, x1, y1;
    // Tests the square of half-side r round the point, not the circle, and a shared edge does not
    // count: with r 3, a star at x 10 clears a box that starts at 13.
    bool Touches(float x, float y, float r) const { return x + r > x0 && x - r < x1 && y + r > y0 && y - r < y1; }
};

// Four-pointed stars scattered over the picture, none touching a box of `keepOut` (the text, the
// hero, the corners where the badge and the close button sit).
void Sparkles(Bitmap& b, int count, uint32_t seed, float size, const std::vector<Box>& keepOut) {
    Path p;
    for (int i = 0; i < count; ++i) {
        // Noise runs from -1 to 1, and * 0.5 + 0.5 brings that to 0 to 1. The same seed gives the
        // same stars on each call; a star that touches a box is dropped, not moved, so fewer than
        // `count` may appear.
        const float x = (ArtKit::Noise(i, 1, seed) * 0.5f + 0.5f) * b.width();
        const float y = (ArtKit::Noise(i, 2, seed) * 0.5f + 0.5f) * b.height();
        const float r = size * (0.5f + 0.5f * (ArtKit::Noise(i, 3, seed) * 0.5f + 0.5f));
        bool clear = true;
        for (const Box& k : keepOut) clear = clear && !k.Touches(x, y, r);
        if (clear) p.AddStar(x, y, r, r * 0.25f, 4);
    }
    b.Fill(p.Rasterize(b.width(), b.height()), Rgba::Hex(0xffffff, 0.55f));
}

Bitmap Radial(int w, int h, uint32_t inner, uint32_t outer) {
    Bitmap b(w, h);
    Mask all(w, h);
    all.data().assign(all.data().size(), 1.0f);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    ArtKit::FillRadial(b, all, Rgba::Hex(inner), Rgba::Hex(outer), W * 0.35f, H * 0.45f, std::hypot(W, H) * 0.65f);
    return b;
}

// Where the text goes: beside the hero in a wide picture, below it in an upright one. `big` is
// the headline's ink height; the rest is measured in it.
struct Layout {
    bool wide;
    float heroX, heroY;  // the hero's centre
    Box hero;
    float tx, tw, top, big, height;
};
// Must keep pace with the steps in Text, which come to about 6.3 when nothing shrinks and no
// letter descends; the rest is room for descenders. LayoutFor centres a wide picture's block by
// it, and Interstitial keeps the sparkles off that area.
constexpr float kTextHeight = 6.6f;  // the block's height in headline heights

// A square picture counts as wide. There the hero's box ends at 0.52 W and the text column starts
// at 0.55 W, so the two do not overlap.
Layout LayoutFor(float W, float H) {
    Layout l{};
    l.wide = W >= H;
    l.heroX = l.wide ? W * 0.28f : W * 0.5f;
    l.heroY = l.wide ? H * 0.5f : H * 0.28f;
    l.hero = l.wide ? Box{W * 0.04f, H * 0.16f, W * 0.52f, H * 0.86f} : Box{W * 0.06f, H * 0.1f, W * 0.94f, H * 0.48f};
    l.tx = l.wide ? W * 0.55f : W * 0.08f;
    l.tw = l.wide ? W * 0.40f : W * 0.84f;
    // The lesser of two limits, one from the height and one from the column. At 1280 x 720 they
    // are 56.2 and 53.8, so big is 53.8, height 354.8 and top (720 - 354.8) / 2 = 182.6.
    l.big = std::min(H * (l.wide ? 0.078f : 0.046f), l.tw * 0.105f);
    l.height = l.big * kTextHeight;
    l.top = l.wide ? (H - l.height) / 2 : H * 0.54f;
    return l;
}

// Does not wrap round: with n 4, both 4 and -1 give 0. n must be at least 1 for the result to be a
// valid index.
int Wrap(int i, int n) { return i >= 0 && i < n ? i : 0; }
}  // namespace

// A negative value shows the back numbered `back`; the others are faces from `faceSet`. Cards are
// drawn from left to right, each over the last, and `values` must hold `count` entries.
void AdArt::CardFan(Bitmap& b, float cx, float cy, float cardW, const int* values, int count, int faceSet,
                    int back) const {
    const int cw = std::max(4, static_cast<int>(cardW)), ch = static_cast<int>(cw * 1.4f);
    for (int i = 0; i < count; ++i) {
        // The turns spread evenly over one radian: five cards get -0.5, -0.25, 0, 0.25 and 0.5. A
        // lone card stands upright, and the test avoids dividing by zero.
        const float t = count > 1 ? static_cast<float>(i) / (count - 1) - 0.5f : 0;
        const float turn = t * 1.0f;
        Bitmap card = values[i] < 0 ? CardBackArt::Back(back, cw, ch) : faces_.Face(faceSet, values[i], cw, ch);
        int ox = 0, oy = 0;
        const Bitmap rc = card.Rotated(turn, ox, oy);
        // Cards pivot about a point below the fan, as a hand of cards does.
        const float px = cx + std::sin(turn) * ch * 1.1f, py = cy + (1 - std::cos(turn)) * ch * 1.1f;
        Mask sh(rc.width(), rc.height());
        for (int y = 0; y < rc.height(); ++y)
            for (int x = 0; x < rc.width(); ++x) sh.Cell(x, y) = rc.Pixel(x, y).a;
        // The margin gives the blur room to spread past the card's edge. The fill below takes the
        // same 12 back off the position, so the two must change together.
        sh = sh.Padded(12);
        sh.Blur(cw * 0.04f);
        // Rotation changes the bitmap's size, so the card is placed by its centre, not its corner.
        // With five cards of ch 200 the outermost centres lie 105 pixels to the side of the middle
        // one and 27 lower.
        const int dx = static_cast<int>(std::lround(px - rc.width() / 2.0f)),
                  dy = static_cast<int>(std::lround(py - rc.height() / 2.0f));
        b.Fill(sh, Rgba::Hex(0x000000, 0.4f), dx - 12, dy - 12 + static_cast<int>(cw * 0.03f));
        b.Draw(rc, dx, dy);
    }
}

float AdArt::CommonSize(const std::vector<std::string>& lines, float inkH, float maxW) const {
    float size = inkH;
    for (const std::string& l : lines) {
        const Mask m = ArtKit::Label(fonts_, l, inkH, true);
        if (!m.empty() && m.width() > maxW) size = std::min(size, inkH * maxW / m.width() * 0.97f);
    }
    return size;
}

float AdArt::Headline(Bitmap& b, const std::string& text, float x, float y, float w, float inkH, Rgba c,
                      bool centred) const {
    const Mask m = ArtKit::FitLabel(fonts_, text, inkH, true, w);
    const float left = centred ? x + (w - m.width()) / 2 : x;
    Mask sh = m.Padded(6);
    sh.Blur(std::max(1.0f, inkH * 0.06f));
    // The - 6 undoes the padding; what remains is a shadow slightly below the letters. It goes in
    // first so that the text covers it.
    ArtKit::FillAt(b, sh, left - 6, y - 6 + inkH * 0.06f, Rgba::Hex(0x000000, 0.45f));
    ArtKit::FillAt(b, m, left, y, c);
    return static_cast<float>(m.height());
}

AdArt::TextBlock AdArt::Text(Bitmap& b, const Copy& copy, float scale, Rgba headline, Rgba subline, Rgba body) const {
    const float W = static_cast<float>(b.width()), H = static_cast<float>(b.height());
    const Layout l = LayoutFor(W, H);
    const float big = l.big, tx = l.tx, tw = l.tw;
    const bool centred = !l.wide;
    float ty = l.top;
    // The two headline lines sit together; the body follows after a gap.
    // A long headline is made smaller to fit; its second line stays the smaller of the two.
    const float head = CommonSize({copy.headline}, big, tw);
    // With big 50 the second line could be 31, but a first line shrunk to 38.8 caps it at 27.9.
    const float second = std::min(CommonSize({copy.subline}, big * 0.62f, tw), head * 0.72f);
    // Each line goes below the ink of the one before (descenders included).
    ty += Headline(b, copy.headline, tx, ty, tw, head, headline, centred) + head * 0.2f;
    ty += Headline(b, copy.subline, tx, ty, tw, second, subline, centred) + big * 0.75f;
    // The body lines share one size so that they match, yet the steps down stay in `big`, so a
    // smaller size does not move the button.
    const float line = CommonSize({copy.body1, copy.body2}, big * 0.4f, tw);
    Headline(b, copy.body1, tx, ty, tw, line, body, centred);
    ty += big * 0.78f;
    Headline(b, copy.body2, tx, ty, tw, line, body, centred);
    ty += big * 0.4f + big * 0.75f;
    // The call to action as a primary button.
    const int bw = static_cast<int>(std::min(tw, big * 7.5f)), bh = static_cast<int>(big * 1.8f);
    const float bx = l.wide ? tx : (W - bw) / 2;
    Bitmap btn = UiArt::Button(bw, bh, scale, true);
    const Mask label = ArtKit::FitLabel(fonts_, copy.button, bh * 0.32f, true, bw * 0.84f);
    // The label is centred in the height less max(1.5, 5 * scale), so it sits above the middle:
    // with bh 96 and scale 1, at 45.5, not 48.
    ArtKit::FillCentered(btn, label, bw / 2.0f, (bh - std::max(1.5f, 5 * scale)) / 2.0f, Rgba::Hex(0x5a2a00));
    b.Draw(btn, static_cast<int>(bx), static_cast<int>(ty));
    return {tx, l.top, tw, ty + bh - l.top};
}

void AdArt::Calendar(Bitmap& b, float cx, float cy, float size) const {
    // A calendar page with a golf flag: a course for the day.
    const int w = b.width(), h = b.height();
    const float pw = size, ph = size * 1.1f, x = cx - pw / 2, y = cy - ph / 2, r = size * 0.08f;
    Mask shadow = ArtKit::RoundRect(w, h, x, y + size * 0.04f, pw, ph, r);
    shadow.Blur(size * 0.04f);
    b.Fill(shadow, Rgba::Hex(0x000000, 0.4f));
    b.Fill(ArtKit::RoundRect(w, h, x, y, pw, ph, r), Rgba::Hex(0xfbf7ee));
    Path band;
    band.AddRoundRect(x, y, pw, ph * 0.26f, r);
    // Squares off the band's lower corners and leaves the upper ones round. At size 300 the radius
    // is 24 and this strip is 39.6 tall, enough to cover the rounding.
    band.AddRect(x, y + ph * 0.14f, pw, ph * 0.12f);
    b.Fill(band.Rasterize(w, h), Rgba::Hex(0xc8332f));
    const Mask title = ArtKit::FitLabel(fonts_, "DAILY", ph * 0.11f, true, pw * 0.7f);
    ArtKit::FillCentered(b, title, cx, y + ph * 0.13f, Rgba::Hex(0xffffff));
    // Two rings that hold the page.
    for (float fx : {0.28f, 0.72f}) {
        Path ring;
        ring.AddCircle(x + pw * fx, y + ph * 0.02f, size * 0.035f);
        b.Fill(ring.Rasterize(w, h), Rgba::Hex(0x5b5b5b));
    }
    // The green with its hole and flag.
    Path green;
    green.AddEllipse(cx, y + ph * 0.8f, pw * 0.36f, ph * 0.09f);
    b.Fill(green.Rasterize(w, h), Rgba::Hex(0x3f9a52));
    Path hole;
    hole.AddEllipse(cx + pw * 0.06f, y + ph * 0.8f, pw * 0.05f, ph * 0.018f);
    b.Fill(hole.Rasterize(w, h), Rgba::Hex(0x1d3b22));
    Path pole;
    // The pole ends at the hole's centre line, 0.8 down the page, and its right edge, 0.05 + 0.022
    // = 0.072, is where the flag begins; move them together.
    pole.AddRect(cx + pw * 0.05f, y + ph * 0.36f, pw * 0.022f, ph * 0.44f);
    b.Fill(pole.Rasterize(w, h), Rgba::Hex(0x6b6b6b));
    Path flag;
    flag.AddPolygon(
        {{cx + pw * 0.072f, y + ph * 0.36f}, {cx + pw * 0.34f, y + ph * 0.44f}, {cx + pw * 0.072f, y + ph * 0.52f}});
    b.Fill(flag.Rasterize(w, h), Rgba::Hex(0xe8453c));
    const Mask nine = ArtKit::FitLabel(fonts_, "9", ph * 0.2f, true, pw * 0.3f);
    ArtKit::FillCentered(b, nine, cx - pw * 0.2f, y + ph * 0.5f, Rgba::Hex(0x2b2b2b));
}

void AdArt::Chart(Bitmap& b, float cx, float cy, float size) const {
    // A scorecard with a rising bar chart and a star for a best.
    const int w = b.width(), h = b.height();
    const float pw = size * 1.2f, ph = size, x = cx - pw / 2, y = cy - ph / 2, r = size * 0.07f;
    Mask shadow = ArtKit::RoundRect(w, h, x, y + size * 0.04f, pw, ph, r);
    shadow.Blur(size * 0.04f);
    b.Fill(shadow, Rgba::Hex(0x000000, 0.4f));
    b.Fill(ArtKit::RoundRect(w, h, x, y, pw, ph, r), Rgba::Hex(0xf7f4ec));
    const float base = y + ph * 0.84f, left = x + pw * 0.14f, slot = pw * 0.18f;
    const float heights[] = {0.28f, 0.42f, 0.36f, 0.62f};
    const uint32_t colours[] = {0x7fa7d6, 0x5b8fd0, 0x7fa7d6, 0xf0a23a};
    for (int i = 0; i < 4; ++i) {
        const float bh = ph * heights[i];
        b.Fill(ArtKit::RoundRect(w, h, left + i * slot, base - bh, slot * 0.7f, bh, slot * 0.12f),
               Rgba::Hex(colours[i]));
    }
    Path axis;
    axis.AddRect(x + pw * 0.1f, base, pw * 0.8f, ph * 0.015f);
    b.Fill(axis.Rasterize(w, h), Rgba::Hex(0x8a8a8a));
    Path star;
    // Centred over the fourth bar, which is 0.7 of a slot wide. At size 300 the star's centre is
    // 30 above the bar and its radius 24, which leaves a gap of 6. Its tip is then 0.04 of the
    // height below the page's top, so a much taller bar would push it out.
    const float sx = left + 3 * slot + slot * 0.35f, sy = base - ph * heights[3] - ph * 0.1f;
    star.AddStar(sx, sy, ph * 0.08f, ph * 0.035f, 5);
    b.Fill(star.Rasterize(w, h), Rgba::Hex(0xf0a23a));
}

Bitmap AdArt::Interstitial(Promo promo, int index, int width, int height, float scale) const {
    const int w = std::max(1, width), h = std::max(1, height);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const Layout l = LayoutFor(W, H);
    const float cardW = l.wide ? std::min(W * 0.12f, H * 0.28f) : std::min(W * 0.22f, H * 0.15f);
    Bitmap b;
    Copy copy;
    Rgba sub = Rgba::Hex(0xffe3a6), body = Rgba::Hex(0xe4eaf4);
    uint32_t seed = 5u;
    // This pass picks the background, the copy and the sparkle seed; the hero waits for a second
    // switch because the sparkles go between the two. `b` is empty until a case sets it, so a new
    // Promo needs a case in both.
    switch (promo) {
        case Promo::Theme: {
            const int t = Wrap(index, content::kThemeCount);
            b = TableArt::Background(t, w, h);
            copy = {std::string("Try ") + content::kThemes[t].name,
                    t == 0 ? "the table where it all began" : "a calm table for the evening",
                    t == 0 ? "Green felt, red lattice backs." : "Deep blue felt, ivory card backs.",
                    "Pick it on the theme panel.", "TRY THE THEME"};
            break;
        }
        case Promo::FaceSet: {
            const int f = Wrap(index, content::kFaceSetCount);
            b = Radial(w, h, 0x24807a, 0x0a2c2a);
            static const char* const kWhat[] = {"Red and black suits, as at the club.",
                                                "Each suit in a colour of its own.",
                                                "Big corner ranks, read at a glance.", "Dark cards with bright suits."};
            // kWhat has four entries, so a fifth set or later takes the general line instead of
            // reading past the end.
            copy = {"New faces for your cards", std::string("the ") + content::kFaceSets[f].name + " set",
                    f < 4 ? kWhat[f] : "A new look for every card.", "Choose it on the theme panel.", "SEE THE CARDS"};
            seed = 7u;
            break;
        }
        case Promo::Back: {
            const int k = Wrap(index, content::kBackCount);
            b = Radial(w, h, 0x8a2c4c, 0x2a0a17);
            copy = {"A new back for your deck", std::string("the ") + content::kBacks[k].name + " back",
                    "Turn the stock over in style.", "Choose it on the theme panel.", "SEE THE BACKS"};
            seed = 11u;
            break;
        }
        case Promo::Daily:
            b = Radial(w, h, 0xb0602a, 0x3a1530);
            copy = {"A new course every day", "nine holes dealt for today", "One daily course for each date.",
                    "Come back tomorrow for new holes.", "PLAY TODAY'S COURSE"};
            seed = 13u;
            break;
        case Promo::Statistics:
            b = Radial(w, h, 0x3a5f8c, 0x101e33);
            copy = {"How is your game going?", "your statistics keep count", "Best score, time and moves,",
                    "beside the course you play now.", "SEE MY STATISTICS"};
            seed = 17u;
            break;
    }
    const float corner = std::min(W, H) * 0.2f;
    const Box text{l.tx - l.big * 0.5f, l.top - l.big * 0.5f, l.tx + l.tw + l.big * 0.5f,
                   l.top + l.height + l.big * 0.5f};
    Sparkles(b, 34, seed, std::min(W, H) * 0.018f,
             {text, l.hero, Box{0, 0, corner * 1.2f, corner * 0.7f}, Box{W - corner, 0, W, corner * 0.7f}});

    switch (promo) {
        case Promo::Theme: {
            const int t = Wrap(index, content::kThemeCount);
            // The theme's number also picks the back, so the face-down card matches the theme only
            // while both lists keep the same order.
            const int values[] = {-1, 13, 25, 39, 37};
            CardFan(b, l.heroX, l.heroY, cardW, values, 5, 0, t);
            break;
        }
        case Promo::FaceSet: {
            const int values[] = {0, 14, 37, 51, 52};
            CardFan(b, l.heroX, l.heroY, cardW, values, 5, Wrap(index, content::kFaceSetCount), 0);
            break;
        }
        case Promo::Back: {
            const int values[] = {-1, -1, -1, 12};
            CardFan(b, l.heroX, l.heroY, cardW, values, 4, 0, Wrap(index, content::kBackCount));
            break;
        }
        case Promo::Daily: Calendar(b, l.heroX, l.heroY, cardW * 2.0f); break;
        case Promo::Statistics: Chart(b, l.heroX, l.heroY, cardW * 1.9f); break;
    }
    Text(b, copy, scale, Rgba::Hex(0xffffff), sub, body);
    return b;
}

Bitmap AdArt::Rewarded(int width, int height, float scale) const {
    const int w = std::max(1, width), h = std::max(1, height);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    Bitmap b(w, h);
    {
        // A full-window mask: gone before the glow's takes its place.
        Mask all(w, h);
        all.data().assign(all.data().size(), 1.0f);
        ArtKit::FillRadial(b, all, Rgba::Hex(0x5a3391), Rgba::Hex(0x1b0c36), W * 0.5f, H * 0.4f,
                           std::hypot(W, H) * 0.6f);
    }
    Sparkles(b, 30, 9u, std::min(W, H) * 0.02f, {});
    const bool wide = W >= H;
    // A hint's glow round a card: what the reward gives.
    const float cardW = wide ? std::min(W * 0.16f, H * 0.38f) : std::min(W * 0.36f, H * 0.2f);
    const float cx = wide ? W * 0.28f : W * 0.5f, cy = wide ? H * 0.5f : H * 0.3f;
    const int cw = static_cast<int>(cardW), ch = static_cast<int>(cardW * 1.4f);
    // The glow's shape reaches 0.08 cw past the card on each side, top and bottom included, so its
    // rim is even: 16 pixels for a card 200 wide. It is drawn before the card, which leaves just
    // the rim in sight.
    Mask glow = ArtKit::RoundRect(w, h, cx - cw / 2.0f - cw * 0.08f, cy - ch / 2.0f - cw * 0.08f, cw * 1.16f,
                                  ch + cw * 0.16f, cw * 0.12f);
    glow.Blur(cw * 0.08f);
    glow.Multiply(1.4f);
    b.Fill(glow, Rgba::Hex(0xffd35a, 0.9f));
    b.Draw(faces_.Face(0, 13 + 0, cw, ch), static_cast<int>(cx - cw / 2.0f), static_cast<int>(cy - ch / 2.0f));
    IconArt icons(fonts_);
    const int is = static_cast<int>(cw * 0.55f);
    Bitmap bulbDisc(is, is);
    Path disc;
    disc.AddCircle(is / 2.0f, is / 2.0f, is / 2.0f);
    ArtKit::FillVertical(bulbDisc, disc.Rasterize(is, is), Rgba::Hex(0xffd35a), Rgba::Hex(0xf0951c), 0,
                         static_cast<float>(is));
    // 0.19 + 0.62 + 0.19 makes 1, which centres the glyph on the disc.
    bulbDisc.Fill(icons.Glyph("hint", static_cast<int>(is * 0.62f), static_cast<int>(is * 0.62f)), Rgba::Hex(0xffffff),
                  static_cast<int>(is * 0.19f), static_cast<int>(is * 0.19f));
    // Overlaps the card's upper right corner: for cw 200 the 110-pixel disc runs from 60 to 170
    // right of the centre, and the card's edge is at 100.
    b.Draw(bulbDisc, static_cast<int>(cx + cw * 0.3f), static_cast<int>(cy - ch * 0.62f));
    const float tx = wide ? W * 0.5f : W * 0.08f, tw = wide ? W * 0.44f : W * 0.84f;
    float ty = wide ? H * 0.28f : H * 0.58f;
    const float big = std::min(H * (wide ? 0.08f : 0.048f), tw * 0.12f);
    Headline(b, "Stuck on a hole?", tx, ty, tw, big, Rgba::Hex(0xffffff), !wide);
    ty += big * 1.8f;
    const float line =
        CommonSize({"A hint lights up a playable card.", "Follow the glow, finish the hole."}, big * 0.42f, tw);
    Headline(b, "A hint lights up a playable card.", tx, ty, tw, line, Rgba::Hex(0xe6dcff), !wide);
    ty += big * 0.9f;
    Headline(b, "Follow the glow, finish the hole.", tx, ty, tw, line, Rgba::Hex(0xe6dcff), !wide);
    ty += big * 1.5f;
    const int bw = static_cast<int>(std::min(tw, big * 6.5f)), bh = static_cast<int>(big * 1.8f);
    Bitmap btn = UiArt::Button(bw, bh, scale, true);
    ArtKit::FillCentered(btn, ArtKit::FitLabel(fonts_, "PLAY ON", bh * 0.32f, true, bw * 0.8f), bw / 2.0f,
                         (bh - std::max(1.5f, 5 * scale)) / 2.0f, Rgba::Hex(0x5a2a00));
    b.Draw(btn, static_cast<int>(wide ? tx : (W - bw) / 2), static_cast<int>(ty));
    return b;
}

Bitmap AdArt::Banner(int width, int height, float scale) const {
    const int w = std::max(1, width), h = std::max(1, height);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    Bitmap b(w, h);
    const Mask body = ArtKit::RoundRect(w, h, 0, 0, W, H, std::min(H * 0.2f, 10 * scale));
    ArtKit::FillVertical(b, body, Rgba::Hex(0x2f8f57), Rgba::Hex(0x145a33), 0, H);
    // Three small cards at the left, then the line, then a pill; a banner too short for the
    // cards keeps the line and the pill.
    const bool roomy = W >= H * 5;
    const float cardH = H * 0.8f, cardW = roomy ? cardH / 1.4f : 0;
    for (int i = 0; roomy && i < 3; ++i) {
        const int v[] = {12, 25, 52};
        Bitmap c = faces_.Face(0, v[i], static_cast<int>(cardW), static_cast<int>(cardH));
        b.Draw(c, static_cast<int>(H * 0.2f + i * cardW * 0.45f), static_cast<int>(H * 0.1f));
    }
    // Three cards, each 0.45 of a width further along, span 2 * 0.45 + 1 = 1.9 widths. At 320 x 50
    // cardW is 28.6, so textX is 10 + 54.3 + 10 = 74.3.
    const float textX = roomy ? H * 0.2f + cardW * 1.9f + H * 0.2f : H * 0.3f;
    const float pillW = std::min(W * 0.22f, H * 2.6f), pillH = H * 0.56f;
    // The 0.5 H is the gap before the pill and the margin after it, 0.25 H each. At 320 x 50 the
    // text gets 320 - 74.3 - 70.4 - 25 = 150.3.
    const float textW = W - textX - pillW - H * 0.5f;
    const Mask line = ArtKit::FitLabel(fonts_, "Quillory: a 9-hole course in minutes", H * 0.26f, true, textW);
    ArtKit::FillAt(b, line, textX, H * 0.5f - line.height() / 2.0f, Rgba::Hex(0xffffff));
    const int pw = static_cast<int>(pillW), ph = static_cast<int>(pillH);
    Bitmap pill = UiArt::Button(pw, ph, scale * 0.6f, true);
    ArtKit::FillCentered(pill, ArtKit::FitLabel(fonts_, "PLAY", ph * 0.34f, true, pw * 0.8f), pw / 2.0f, ph * 0.46f,
                         Rgba::Hex(0x5a2a00));
    b.Draw(pill, static_cast<int>(W - pillW - H * 0.25f), static_cast<int>((H - pillH) / 2));
    return b;
}

}  // namespace art
