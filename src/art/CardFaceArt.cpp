#include "art/CardFaceArt.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/ArtKit.h"
#include "art/SuitShapes.h"

namespace art {

namespace {
constexpr float kPi = 3.14159265358979f;

// Pip centres of the number cards in card units (100 x 140); pips below the middle stand upside down.
const std::vector<Pt>& PipLayout(int rank) {
    static const std::vector<std::vector<Pt>> layouts = [] {
        const float L = 30, M = 50, R = 70;
        const float t = 28, b = 112, mid = 70;
        const float r1 = t + (b - t) / 3, r2 = t + 2 * (b - t) / 3;
        std::vector<std::vector<Pt>> v(11);
        v[2] = {{M, t}, {M, b}};
        v[3] = {{M, t}, {M, mid}, {M, b}};
        v[4] = {{L, t}, {R, t}, {L, b}, {R, b}};
        v[5] = {{L, t}, {R, t}, {M, mid}, {L, b}, {R, b}};
        v[6] = {{L, t}, {R, t}, {L, mid}, {R, mid}, {L, b}, {R, b}};
        v[7] = {{L, t}, {R, t}, {M, (t + mid) / 2}, {L, mid}, {R, mid}, {L, b}, {R, b}};
        v[8] = {{L, t}, {R, t}, {M, (t + mid) / 2}, {L, mid}, {R, mid}, {M, (mid + b) / 2}, {L, b}, {R, b}};
        v[9] = {{L, t}, {R, t}, {L, r1}, {R, r1}, {M, mid}, {L, r2}, {R, r2}, {L, b}, {R, b}};
        v[10] = {{L, t},  {R, t},  {M, (t + r1) / 2}, {L, r1}, {R, r1},
                 {L, r2}, {R, r2}, {M, (r2 + b) / 2}, {L, b},  {R, b}};
        return v;
    }();
    static const std::vector<Pt> none;
    return (rank >= 2 && rank <= 10) ? layouts[static_cast<size_t>(rank)] : none;
}
}  // namespace

struct CardFaceArt::Palette {
    Rgba bodyTop, bodyBottom, border;
    Rgba suit[4];
    Rgba courtTop, courtBottom, gold, goldDark, line;
    Rgba jokerA, jokerB, jokerText;
    bool large = false;
    float borderWidth = 0.7f;  // in card units
    float ux = 1, uy = 1, s = 1;
    int w = 0, h = 0;
};

const char* CardFaceArt::RankLabel(int rank) {
    static const char* labels[] = {"?", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    return (rank >= 1 && rank <= 13) ? labels[rank] : labels[0];
}

Path CardFaceArt::CrownEmblem() {
    Path p;
    p.AddPolygon({{35, 39}, {33.5, 26.5}, {42.5, 32.5}, {50, 22.5}, {57.5, 32.5}, {66.5, 26.5}, {65, 39}});
    p.AddRoundRect(34.5, 38, 31, 6, 1.2f);
    p.AddCircle(33.5, 25.5, 2.4f);
    p.AddCircle(50, 21.5, 2.6f);
    p.AddCircle(66.5, 25.5, 2.4f);
    return p;
}

Path CardFaceArt::TiaraEmblem() {
    Path p;
    p.MoveTo(35, 43);
    p.LineTo(36, 34);
    p.CubicTo(39, 36, 41, 36.5, 43, 36);
    p.LineTo(45.5, 29.5);
    p.CubicTo(47, 31, 48.5, 31, 50, 25);
    p.CubicTo(51.5, 31, 53, 31, 54.5, 29.5);
    p.LineTo(57, 36);
    p.CubicTo(59, 36.5, 61, 36, 64, 34);
    p.LineTo(65, 43);
    p.QuadTo(50, 38.5, 35, 43);
    p.Close();
    p.AddCircle(36, 33, 1.8f);
    p.AddCircle(50, 24, 2.1f);
    p.AddCircle(64, 33, 1.8f);
    p.AddCircle(45.5, 28.8f, 1.5f);
    p.AddCircle(54.5, 28.8f, 1.5f);
    return p;
}

Path CardFaceArt::CapEmblem() {
    Path p;
    p.MoveTo(38, 41);
    p.CubicTo(38, 31, 43, 26.5, 50, 26.5);
    p.CubicTo(57, 26.5, 62, 31, 62, 41);
    p.Close();
    p.AddRoundRect(34.5, 39.5, 31, 5.5, 2.5f);
    return p;
}

Path CardFaceArt::CapFeather() {
    Path p;
    p.MoveTo(56, 29);
    p.CubicTo(58, 21, 64, 16.5, 72, 14.5);
    p.CubicTo(70.5, 21, 65.5, 27, 59, 31.5);
    p.Close();
    return p;
}

void CardFaceArt::DrawBody(Bitmap& b, const Palette& p) const {
    const float r = 7 * p.s;
    const Mask body = ArtKit::RoundRect(p.w, p.h, 0, 0, static_cast<float>(p.w), static_cast<float>(p.h), r);
    ArtKit::FillVertical(b, body, p.bodyTop, p.bodyBottom, 0, static_cast<float>(p.h));
    const float t = std::max(1.0f, p.borderWidth * p.s);
    b.Fill(ArtKit::RoundRectRing(p.w, p.h, 0, 0, static_cast<float>(p.w), static_cast<float>(p.h), r, t), p.border);
}

void CardFaceArt::DrawCourt(Bitmap& b, const Palette& p, int suit, int rank, const Affine& m, bool withLetter) const {
    const Rgba ink = p.suit[suit];
    // The emblem and the letter of the upper half; the lower half is the same turned.
    Bitmap half(p.w, p.h);
    const Path emblem = rank == 13 ? CrownEmblem() : (rank == 12 ? TiaraEmblem() : CapEmblem());
    const float unit = m.ScaleFactor();
    const Mask em = emblem.Transformed(m).Rasterize(p.w, p.h);
    const Pt top = m.Apply({50, 20}), bottom = m.Apply({50, 46});
    ArtKit::FillVertical(half, em, p.gold.Lighter(0.25f), p.goldDark, top.y, bottom.y);
    // Dark outline of the gold keeps the emblem crisp on the pale court panel.
    Mask outline(p.w, p.h);
    for (const auto& poly : emblem.Transformed(m).Flatten(0.3f))
        outline.StrokePolyline(poly, std::max(0.8f, 0.45f * unit), true);
    outline.Subtract(em);
    half.Fill(outline, p.goldDark.Darker(0.35f));
    if (rank == 11) {
        half.Fill(CapFeather().Transformed(m).Rasterize(p.w, p.h), ink);
    } else {
        // Jewels in the suit's colour.
        Path jewels;
        if (rank == 13) {
            for (float x : {42.5f, 50.0f, 57.5f}) jewels.AddCircle(x, 41, 1.5f);
        } else {
            jewels.Append(SuitShapes::Suit(suit),
                          Affine::Translate(50, 36.5f) * Affine::Scale(0.07f) * Affine::Translate(-50, -50));
        }
        half.Fill(jewels.Transformed(m).Rasterize(p.w, p.h), ink);
    }
    if (withLetter) {
        const Mask letter = ArtKit::Label(fonts_, RankLabel(rank), 18.5f * unit, true);
        const Pt c = m.Apply({50, 57.5f});
        ArtKit::FillCentered(half, letter, c.x, c.y, ink);
        // A small pip beside the figure, as on printed court cards.
        half.Fill(
            SuitShapes::Placed(suit, m.Apply({27.5f, 26}).x, m.Apply({27.5f, 26}).y, 9 * unit).Rasterize(p.w, p.h),
            ink);
    }
    b.Draw(half, 0, 0);
    b.Draw(half.Turned(), 0, 0);
}

void CardFaceArt::DrawClassic(Bitmap& b, const Palette& p, int suit, int rank) const {
    const float ux = p.ux, uy = p.uy, s = p.s;
    const Rgba ink = p.suit[suit];
    // Corner index: rank over a small suit, and the same turned in the opposite corner.
    Mask corner(p.w, p.h);
    const Mask label = ArtKit::Label(fonts_, RankLabel(rank), 16.5f * s, true, 15 * s);
    corner.Union(label, static_cast<int>(std::lround(10 * ux - label.width() * 0.5f)),
                 static_cast<int>(std::lround(6 * uy)));
    SuitShapes::Placed(suit, 10 * ux, 6 * uy + label.height() + 8.5f * s, 12 * s).FillInto(corner);
    corner.Union(ArtKit::Turned(corner));
    b.Fill(corner, ink);

    if (rank == 1) {
        const float size = suit == 1 ? 56.0f : 44.0f;
        b.Fill(SuitShapes::Placed(suit, 50 * ux, 70 * uy, size * s).Rasterize(p.w, p.h), ink);
        if (suit == 1) {
            // The ace of spades carries a fine ring, as the deck's showpiece.
            Mask ring(p.w, p.h);
            std::vector<Pt> circle;
            for (int i = 0; i <= 96; ++i)
                circle.push_back(
                    {50 * ux + 35 * s * std::cos(i * 2 * kPi / 96), 70 * uy + 35 * s * std::sin(i * 2 * kPi / 96)});
            ring.StrokePolyline(circle, std::max(0.8f, 0.6f * s));
            b.Fill(ring, p.gold);
        }
        return;
    }
    if (rank >= 11) {
        const float fx = 20.5f, fy = 16, fw = 59, fh = 108;
        const Mask panel = ArtKit::RoundRect(p.w, p.h, fx * ux, fy * uy, fw * ux, fh * uy, 3 * s);
        ArtKit::FillVertical(b, panel, p.courtTop, p.courtBottom, fy * uy, (fy + fh) * uy);
        b.Fill(ArtKit::RoundRectRing(p.w, p.h, fx * ux, fy * uy, fw * ux, fh * uy, 3 * s, std::max(1.0f, 1.1f * s)),
               ink);
        const float in = 2.4f;
        b.Fill(ArtKit::RoundRectRing(p.w, p.h, (fx + in) * ux, (fy + in) * uy, (fw - 2 * in) * ux, (fh - 2 * in) * uy,
                                     2 * s, std::max(0.7f, 0.5f * s)),
               p.gold);
        Mask split(p.w, p.h);
        split.StrokeSegment({(fx + in + 3) * ux, 70 * uy}, {(fx + fw - in - 3) * ux, 70 * uy},
                            std::max(0.7f, 0.5f * s));
        b.Fill(split, p.gold);
        DrawCourt(b, p, suit, rank, Affine::Scale(ux, uy), true);
        return;
    }
    Path pips;
    for (const Pt& c : PipLayout(rank))
        pips.Append(SuitShapes::Placed(suit, c.x * ux, c.y * uy, 19 * s, c.y > 70.5f ? kPi : 0));
    b.Fill(pips.Rasterize(p.w, p.h), ink);
}

void CardFaceArt::DrawLargeIndex(Bitmap& b, const Palette& p, int suit, int rank) const {
    const float ux = p.ux, uy = p.uy, s = p.s;
    const Rgba ink = p.suit[suit];
    // Rank and suit both fit in the strip a column shows of a covered card.
    const Mask label = ArtKit::Label(fonts_, RankLabel(rank), 36 * s, true, 46 * s);
    ArtKit::FillAt(b, label, 7 * ux, 8 * uy, ink);
    b.Fill(SuitShapes::Placed(suit, 77 * ux, 26 * uy, 32 * s).Rasterize(p.w, p.h), ink);
    if (rank >= 11) {
        // The court's emblem, enlarged, fills the lower part.
        const Affine m = Affine::Translate(50 * ux, 96 * uy) * Affine::Scale(1.9f * s) * Affine::Translate(-50, -33);
        const Path emblem = rank == 13 ? CrownEmblem() : (rank == 12 ? TiaraEmblem() : CapEmblem());
        const Mask em = emblem.Transformed(m).Rasterize(p.w, p.h);
        ArtKit::FillVertical(b, em, p.gold.Lighter(0.25f), p.goldDark, m.Apply({0, 20}).y, m.Apply({0, 46}).y);
        Mask outline(p.w, p.h);
        for (const auto& poly : emblem.Transformed(m).Flatten(0.3f))
            outline.StrokePolyline(poly, std::max(1.0f, 0.9f * s), true);
        outline.Subtract(em);
        b.Fill(outline, p.goldDark.Darker(0.35f));
        if (rank == 11)
            b.Fill(CapFeather().Transformed(m).Rasterize(p.w, p.h), ink);
        else
            b.Fill(SuitShapes::Placed(suit, m.Apply({50, 37}).x, m.Apply({50, 37}).y, 13 * s).Rasterize(p.w, p.h), ink);
        return;
    }
    b.Fill(SuitShapes::Placed(suit, 50 * ux, 98 * uy, 54 * s).Rasterize(p.w, p.h), ink);
}

void CardFaceArt::DrawJoker(Bitmap& b, const Palette& p, bool large) const {
    const float ux = p.ux, uy = p.uy, s = p.s;
    if (large) {
        ArtKit::FillCentered(b, ArtKit::Label(fonts_, "JOKER", 20 * s, true, 84 * s), 50 * ux, 20 * uy, p.jokerText);
    } else {
        Mask corner(p.w, p.h);
        const char* letters[] = {"J", "O", "K", "E", "R"};
        float y = 7 * uy;
        for (const char* l : letters) {
            const Mask m = ArtKit::Label(fonts_, l, 6.8f * s, true);
            corner.Union(m, static_cast<int>(std::lround(10 * ux - m.width() * 0.5f)),
                         static_cast<int>(std::lround(y)));
            y += 9.2f * s;
        }
        corner.Union(ArtKit::Turned(corner));
        b.Fill(corner, p.jokerText);
    }
    // The jester's hat: three horns with bells on a band.
    const float cy = large ? 84.0f : 64.0f, k = large ? 1.05f : 1.0f;
    const Affine m = Affine::Translate(50 * ux, cy * uy) * Affine::Scale(k * s) * Affine::Translate(-50, -62);
    auto fill = [&](const Path& path, Rgba top, Rgba bottom) {
        const Path t = path.Transformed(m);
        ArtKit::FillVertical(b, t.Rasterize(p.w, p.h), top, bottom, m.Apply({0, 36}).y, m.Apply({0, 88}).y);
    };
    Path mid, left, right, band, bells;
    mid.MoveTo(41, 81).CubicTo(42, 64, 46, 48, 50, 35).CubicTo(54, 48, 58, 64, 59, 81).Close();
    left.MoveTo(33, 84).CubicTo(26, 70, 22, 58, 19, 46).CubicTo(30, 51, 41, 62, 47, 81).Close();
    right.MoveTo(67, 84).CubicTo(74, 70, 78, 58, 81, 46).CubicTo(70, 51, 59, 62, 53, 81).Close();
    band.AddRoundRect(29, 79, 42, 10, 4);
    bells.AddCircle(19, 45, 4).AddCircle(50, 33.5f, 4).AddCircle(81, 45, 4);
    fill(mid, p.jokerB.Lighter(0.2f), p.jokerB.Darker(0.2f));
    fill(left, p.jokerA.Lighter(0.15f), p.jokerA.Darker(0.25f));
    fill(right, p.jokerA.Lighter(0.15f), p.jokerA.Darker(0.25f));
    fill(band, p.gold.Lighter(0.3f), p.goldDark);
    fill(bells, p.gold.Lighter(0.4f), p.goldDark);
    // Diamonds on the band.
    Path dots;
    for (float x : {38.0f, 50.0f, 62.0f})
        dots.Append(SuitShapes::Diamond(),
                    Affine::Translate(x, 84) * Affine::Scale(0.06f) * Affine::Translate(-50, -50));
    b.Fill(dots.Transformed(m).Rasterize(p.w, p.h), p.jokerB.Darker(0.1f));
    if (!large)
        ArtKit::FillCentered(b, ArtKit::Label(fonts_, "JOKER", 8.5f * s, true, 56 * s), 50 * ux, 106 * uy, p.jokerText);
}

Bitmap CardFaceArt::Face(int set, int deckValue, int width, int height) const {
    if (!content::IsFaceSet(set)) set = 0;
    if (deckValue < 0 || deckValue >= content::kFacesPerSet) deckValue = content::kFacesPerSet - 1;
    Palette p;
    p.w = std::max(1, width), p.h = std::max(1, height);
    p.ux = p.w / 100.0f, p.uy = p.h / 140.0f, p.s = std::min(p.ux, p.uy);
    const Rgba black = Rgba::Hex(0x1c1c22), red = Rgba::Hex(0xcf1030);
    p.bodyTop = Rgba::Hex(0xffffff), p.bodyBottom = Rgba::Hex(0xf3f2ee), p.border = Rgba::Hex(0xc9c9c4);
    p.suit[0] = p.suit[1] = black;
    p.suit[2] = p.suit[3] = red;
    p.courtTop = Rgba::Hex(0xfdf8ec), p.courtBottom = Rgba::Hex(0xf4ead2);
    p.gold = Rgba::Hex(0xd9a521), p.goldDark = Rgba::Hex(0xa8740f), p.line = Rgba::Hex(0xd6c7a2);
    p.jokerA = Rgba::Hex(0xd0243a), p.jokerB = Rgba::Hex(0x2a4fb8), p.jokerText = Rgba::Hex(0x6b2a8c);
    switch (set) {
        case 1:
            p.suit[0] = Rgba::Hex(0x12803c);
            p.suit[2] = Rgba::Hex(0x1760c4);
            break;
        case 2:
            p.large = true;
            p.suit[0] = p.suit[1] = Rgba::Hex(0x111114);
            p.suit[2] = p.suit[3] = Rgba::Hex(0xc8001e);
            p.border = Rgba::Hex(0xa9a9a4);
            break;
        case 3:
            // A light rim, wider than the white sets' grey one: the dark body alone would melt into
            // the midnight table and into the shadows of a full waste pile.
            p.bodyTop = Rgba::Hex(0x2c3038), p.bodyBottom = Rgba::Hex(0x1f2228), p.border = Rgba::Hex(0x9aa3b4);
            p.borderWidth = 1.6f;
            p.suit[0] = p.suit[1] = Rgba::Hex(0xe9ebf0);
            p.suit[2] = p.suit[3] = Rgba::Hex(0xff6b6e);
            p.courtTop = Rgba::Hex(0x353a44), p.courtBottom = Rgba::Hex(0x2a2e36);
            p.gold = Rgba::Hex(0xe8bc4e), p.goldDark = Rgba::Hex(0xb3862a);
            p.jokerA = Rgba::Hex(0xff5a66), p.jokerB = Rgba::Hex(0x6f8cff), p.jokerText = Rgba::Hex(0xd7b0ff);
            break;
        default: break;
    }
    Bitmap b(p.w, p.h);
    DrawBody(b, p);
    if (deckValue == 52) {
        DrawJoker(b, p, p.large);
        return b;
    }
    const int suit = deckValue / 13, rank = deckValue % 13 + 1;
    if (p.large)
        DrawLargeIndex(b, p, suit, rank);
    else
        DrawClassic(b, p, suit, rank);
    return b;
}

}  // namespace art
