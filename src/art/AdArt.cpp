#include "art/AdArt.h"

#include <algorithm>
#include <cmath>

#include "art/ArtKit.h"
#include "art/CardBackArt.h"
#include "art/IconArt.h"
#include "art/Path.h"
#include "art/TableArt.h"
#include "art/UiArt.h"

namespace art {

namespace {
void Sparkles(Bitmap& b, int count, uint32_t seed, float size) {
    Path p;
    for (int i = 0; i < count; ++i) {
        const float x = (ArtKit::Noise(i, 1, seed) * 0.5f + 0.5f) * b.width();
        const float y = (ArtKit::Noise(i, 2, seed) * 0.5f + 0.5f) * b.height();
        const float r = size * (0.5f + 0.5f * (ArtKit::Noise(i, 3, seed) * 0.5f + 0.5f));
        p.AddStar(x, y, r, r * 0.25f, 4);
    }
    b.Fill(p.Rasterize(b.width(), b.height()), Rgba::Hex(0xffffff, 0.55f));
}
}  // namespace

void AdArt::CardFan(Bitmap& b, float cx, float cy, float cardW, const int* values, int count, int faceSet,
                    int back) const {
    const int cw = std::max(4, static_cast<int>(cardW)), ch = static_cast<int>(cw * 1.4f);
    for (int i = 0; i < count; ++i) {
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
        sh = sh.Padded(12);
        sh.Blur(cw * 0.04f);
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

void AdArt::Headline(Bitmap& b, const std::string& text, float x, float y, float w, float inkH, Rgba c,
                     bool centred) const {
    const Mask m = ArtKit::FitLabel(fonts_, text, inkH, true, w);
    const float left = centred ? x + (w - m.width()) / 2 : x;
    Mask sh = m.Padded(6);
    sh.Blur(std::max(1.0f, inkH * 0.06f));
    ArtKit::FillAt(b, sh, left - 6, y - 6 + inkH * 0.06f, Rgba::Hex(0x000000, 0.45f));
    ArtKit::FillAt(b, m, left, y, c);
}

Bitmap AdArt::Interstitial(int width, int height, float scale) const {
    const int w = std::max(1, width), h = std::max(1, height);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    // The midnight-blue table of the second theme is what this creative shows off.
    Bitmap b = TableArt::Background(1, w, h);
    Sparkles(b, 26, 5u, std::min(W, H) * 0.018f);
    const bool wide = W >= H;
    const int values[] = {52, 13, 25, 39, 37};
    const float cardW = wide ? std::min(W * 0.13f, H * 0.3f) : std::min(W * 0.24f, H * 0.16f);
    const float fanX = wide ? W * 0.3f : W * 0.5f, fanY = wide ? H * 0.5f : H * 0.3f;
    CardFan(b, fanX, fanY, cardW, values, 5, 0, 1);
    const float tx = wide ? W * 0.54f : W * 0.08f, tw = wide ? W * 0.42f : W * 0.84f;
    float ty = wide ? H * 0.24f : H * 0.56f;
    const float big = std::min(H * (wide ? 0.085f : 0.05f), tw * 0.12f);
    Headline(b, "The Midnight Table", tx, ty, tw, big, Rgba::Hex(0xffffff), !wide);
    ty += big * 1.9f;
    Headline(b, "is waiting for you", tx, ty, tw, big * 0.62f, Rgba::Hex(0xffe3a6), !wide);
    ty += big * 1.5f;
    const float line =
        CommonSize({"Deep blue felt, ivory card backs.", "Pick it on the theme screen."}, big * 0.4f, tw);
    Headline(b, "Deep blue felt, ivory card backs.", tx, ty, tw, line, Rgba::Hex(0xdde6f7), !wide);
    ty += big * 0.85f;
    Headline(b, "Pick it on the theme screen.", tx, ty, tw, line, Rgba::Hex(0xdde6f7), !wide);
    ty += big * 1.4f;
    // The call to action as a primary button.
    const int bw = static_cast<int>(std::min(tw, big * 7.0f)), bh = static_cast<int>(big * 1.9f);
    const float bx = wide ? tx : (W - bw) / 2;
    Bitmap btn = UiArt::Button(bw, bh, scale, true);
    const Mask label = ArtKit::FitLabel(fonts_, "TRY THE THEME", bh * 0.32f, true, bw * 0.8f);
    ArtKit::FillCentered(btn, label, bw / 2.0f, (bh - std::max(1.5f, 5 * scale)) / 2.0f, Rgba::Hex(0x5a2a00));
    b.Draw(btn, static_cast<int>(bx), static_cast<int>(ty));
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
    Sparkles(b, 30, 9u, std::min(W, H) * 0.02f);
    const bool wide = W >= H;
    // A hint's glow round a card: what the reward gives.
    const float cardW = wide ? std::min(W * 0.16f, H * 0.38f) : std::min(W * 0.36f, H * 0.2f);
    const float cx = wide ? W * 0.28f : W * 0.5f, cy = wide ? H * 0.5f : H * 0.3f;
    const int cw = static_cast<int>(cardW), ch = static_cast<int>(cardW * 1.4f);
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
    bulbDisc.Fill(icons.Glyph("hint", static_cast<int>(is * 0.62f), static_cast<int>(is * 0.62f)), Rgba::Hex(0xffffff),
                  static_cast<int>(is * 0.19f), static_cast<int>(is * 0.19f));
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
    const float textX = roomy ? H * 0.2f + cardW * 1.9f + H * 0.2f : H * 0.3f;
    const float pillW = std::min(W * 0.22f, H * 2.6f), pillH = H * 0.56f;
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
