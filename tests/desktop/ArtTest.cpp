/*
 * Checks the drawn card faces, sprites and card layers by building bitmaps in memory and measuring
 * their pixels. InkMask marks the pixels that stand out from a card's body colour, Blobs finds the
 * separate marks in that mask, and InkColour averages their colour. The tests turn these
 * measurements into rules such as pip counts, suit colours and minimum amounts of ink, and compare
 * whole pixel buffers where two pictures must be equal or different. The face and sprite tests
 * share one set of opened fonts. The last test also leaves PNG files on disk.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DesktopTestSupport.h"
#include "art/CardFaceArt.h"
#include "art/CardLayerArt.h"
#include "art/PngWriter.h"
#include "art/SpriteLibrary.h"
#include "content/GameContent.h"

namespace {

using art::Bitmap;
using art::Rgba;

// The weights add up to 1, so white gives 1 and black gives 0. Pure red gives 0.299, so the limit
// of 0.25 used below for dark ink still keeps pure red out.
float Luma(const Rgba& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// Pixels that differ clearly from the card's body colour.
std::vector<uint8_t> InkMask(const Bitmap& b, Rgba body, int x0, int y0, int x1, int y1) {
    // The mask covers the whole bitmap although only the rectangle is scanned. Its indexes
    // therefore match the bitmap's, and Blobs can take it with the full card size. Pixels outside
    // the rectangle stay 0.
    std::vector<uint8_t> ink(static_cast<size_t>(b.width()) * b.height(), 0);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgba c = b.Pixel(x, y);
            // The three channel distances are added, so d runs from 0 to 3. Pure red on white
            // gives 0 + 1 + 1 = 2 and is ink; a grey of 0.9 on white gives about 0.3 and is not.
            const float d = std::fabs(c.r - body.r) + std::fabs(c.g - body.g) + std::fabs(c.b - body.b);
            ink[static_cast<size_t>(y) * b.width() + x] = (c.a > 0.9f && d > 0.6f) ? 1 : 0;
        }
    return ink;
}

// Connected groups of ink (4-neighbour), ignoring specks of under `minArea` pixels.
std::vector<int> Blobs(const std::vector<uint8_t>& ink, int w, int h, int minArea) {
    std::vector<uint8_t> seen(ink.size(), 0);
    std::vector<int> areas;
    std::vector<int> stack;
    // A flood fill with its own stack: each ink pixel not yet seen starts a new group. The scan
    // runs to w * h, so w and h must be the size the mask was made for.
    for (int start = 0; start < w * h; ++start) {
        if (!ink[static_cast<size_t>(start)] || seen[static_cast<size_t>(start)]) continue;
        int area = 0;
        stack.push_back(start);
        // Marked when pushed, not when popped. Otherwise a pixel with several ink neighbours could
        // be pushed more than once and be counted twice in the area.
        seen[static_cast<size_t>(start)] = 1;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            ++area;
            const int x = p % w, y = p / w;
            // -1 stands for a neighbour off the bitmap. The x checks stop a step from wrapping
            // into the next row: with w = 150, pixel 150 starts row 1 and must not be joined to
            // pixel 149, the end of row 0.
            const int nb[4] = {x > 0 ? p - 1 : -1, x < w - 1 ? p + 1 : -1, y > 0 ? p - w : -1, y < h - 1 ? p + w : -1};
            for (int q : nb)
                if (q >= 0 && ink[static_cast<size_t>(q)] && !seen[static_cast<size_t>(q)]) {
                    seen[static_cast<size_t>(q)] = 1;
                    stack.push_back(q);
                }
        }
        if (area >= minArea) areas.push_back(area);
    }
    return areas;
}

// Mean colour of the ink inside a rectangle.
Rgba InkColour(const Bitmap& b, Rgba body, int x0, int y0, int x1, int y1) {
    const auto ink = InkMask(b, body, x0, y0, x1, y1);
    Rgba sum{0, 0, 0, 0};
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (ink[static_cast<size_t>(y) * b.width() + x]) {
                const Rgba c = b.Pixel(x, y);
                sum.r += c.r, sum.g += c.g, sum.b += c.b, ++n;
            }
    // With no ink at all the result is all zeros, which avoids a division by zero.
    return n ? Rgba{sum.r / n, sum.g / n, sum.b / n, 1} : Rgba{0, 0, 0, 0};
}

constexpr int kW = 150, kH = 210;  // a card at 1920 x 1080

TEST(CardFaces, NumberCardsShowAsManyPipsAsTheirRankInEveryClassicSet) {
    const art::CardFaceArt faces(desktoptest::Fonts());
    // Set 2 is left out here; its large index has a test of its own below.
    for (int set : {0, 1, 3}) {
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 1; rank <= 10; ++rank) {
                if (rank == 1 && suit == 1) continue;  // the ace of spades has its ring
                // A card's number is suit * 13 + rank - 1, so suit 2 with rank 5 is card 30.
                const Bitmap b = faces.Face(set, suit * 13 + rank - 1, kW, kH);
                // The body colour is read from the card itself, near the top edge and midway
                // across, so the same check works on light and dark sets.
                const Rgba body = b.Pixel(kW / 2, 4);
                // The pip field, clear of the corner indexes.
                const auto ink = InkMask(b, body, kW * 20 / 100, kH * 13 / 140, kW * 80 / 100, kH * 127 / 140);
                // One blob per pip holds only while pips neither touch each other nor break into
                // pieces of 30 pixels or more. The field is columns 30 to 119 and rows 19 to 189.
                EXPECT_EQ(Blobs(ink, kW, kH, 30).size(), static_cast<size_t>(rank))
                    << "set " << set << " suit " << suit << " rank " << rank;
            }
    }
}

TEST(CardFaces, SuitsCarryTheColoursOfTheirSet) {
    const art::CardFaceArt faces(desktoptest::Fonts());
    struct Case {
        int set, suit;
        const char* want;
    };
    const Case cases[] = {{0, 0, "dark"},  {0, 1, "dark"},  {0, 2, "red"}, {0, 3, "red"},  {1, 0, "green"},
                          {1, 1, "dark"},  {1, 2, "blue"},  {1, 3, "red"}, {2, 0, "dark"}, {2, 2, "red"},
                          {3, 0, "light"}, {3, 1, "light"}, {3, 2, "red"}, {3, 3, "red"}};
    for (const Case& c : cases) {
        const Bitmap b = faces.Face(c.set, c.suit * 13 + 4, kW, kH);  // the five
        const Rgba body = b.Pixel(kW / 2, 4);
        // The rectangle starts at row 60, lower than the field in the pip test, which starts at
        // row 19. The mean is taken over ink pixels only, so the body colour does not dilute it.
        const Rgba ink = InkColour(b, body, kW * 20 / 100, kH * 40 / 140, kW * 80 / 100, kH * 127 / 140);
        const std::string what = std::string("set ") + std::to_string(c.set) + " suit " + std::to_string(c.suit);
        const std::string want = c.want;
        if (want == "dark") {
            EXPECT_LT(Luma(ink), 0.25f) << what;
        } else if (want == "light") {
            EXPECT_GT(Luma(ink), 0.8f) << what;
        } else if (want == "red") {
            EXPECT_TRUE(ink.r > 0.6f && ink.g < 0.45f && ink.b < 0.5f) << what;
        } else if (want == "green") {
            // Green and blue are judged by their lead over the other channels, not by fixed
            // levels, so a darker or lighter shade still passes.
            EXPECT_TRUE(ink.g > ink.r + 0.2f && ink.g > ink.b + 0.1f) << what;
        } else {
            EXPECT_TRUE(ink.b > ink.r + 0.3f && ink.b > ink.g + 0.1f) << what;
        }
    }
}

TEST(CardFaces, TheDarkDeckIsDarkAndTheOthersWhite) {
    const art::CardFaceArt faces(desktoptest::Fonts());
    for (int set = 0; set < 4; ++set) {
        // Card 20 is 1 * 13 + 7, the eight of suit 1.
        const Bitmap b = faces.Face(set, 20, kW, kH);
        const float body = Luma(b.Pixel(kW / 2, 6));  // above the pips, between the indexes
        if (set == 3)
            EXPECT_LT(body, 0.25f);
        else
            EXPECT_GT(body, 0.9f) << "set " << set;
    }
}

TEST(CardFaces, TheLargeIndexFitsInTheStripAColumnShows) {
    // A covered card shows its top 65 of 140 units: rank and suit must both be there, large.
    const art::CardFaceArt faces(desktoptest::Fonts());
    // These cards are an ace, a ten, a jack and two kings, and between them they cover the four
    // suits.
    for (int d : {0, 9, 23, 38, 51}) {
        const Bitmap b = faces.Face(2, d, kW, kH);
        // The body colour is sampled near the bottom here, because the large index may fill the
        // top of the card.
        const Rgba body = b.Pixel(kW / 2, kH - 6);
        const int strip = kH * 65 / 140;
        const auto ink = InkMask(b, body, 4, 4, kW - 4, strip);
        const auto blobs = Blobs(ink, kW, kH, 30);
        // At least two blobs means that rank and suit are drawn apart. More are allowed, since a
        // ten can have two digits.
        ASSERT_GE(blobs.size(), 2u) << d;
        int total = 0;
        // The areas are summed because the ink is split over several blobs. The strip is 97 rows
        // high, so the limit is 150 * 97 / 10 = 1455 pixels.
        for (int a : blobs) total += a;
        // Much more ink than the classic corner index carries.
        EXPECT_GT(total, kW * strip / 10) << d;
    }
}

TEST(CardFaces, OutOfRangeNumbersFallBackToTheFirstSetAndTheJoker) {
    const art::CardFaceArt faces(desktoptest::Fonts());
    // Whole pixel buffers are compared, so this also needs the same card to be drawn identically
    // each time.
    EXPECT_EQ(faces.Face(7, 5, 60, 84).Premultiplied(), faces.Face(0, 5, 60, 84).Premultiplied());
    EXPECT_EQ(faces.Face(-1, 5, 60, 84).Premultiplied(), faces.Face(0, 5, 60, 84).Premultiplied());
    EXPECT_EQ(faces.Face(1, 99, 60, 84).Premultiplied(), faces.Face(1, 52, 60, 84).Premultiplied());
}

TEST(SpriteLibrary, EverySpriteIdDrawsAtSeveralSizes) {
    const art::SpriteLibrary lib(desktoptest::Fonts());
    for (const std::string& id : art::SpriteLibrary::AllIds()) {
        ASSERT_TRUE(art::SpriteLibrary::Known(id)) << id;
        // Width, height and scale go together: both sizes are close to a 100 x 140 card times the
        // scale, 0.64 and 1.5.
        for (const auto& [w, h, s] : {std::tuple{64, 90, 0.64f}, std::tuple{150, 210, 1.5f}}) {
            const Bitmap b = lib.Build(id, w, h, s);
            ASSERT_EQ(b.width(), w) << id;
            ASSERT_EQ(b.height(), h) << id;
            int painted = 0;
            // Starts at 3 and steps by 4 to read just the alpha of each pixel. Values up to 16
            // count as unpainted; a 64 x 90 sprite needs more than 115 painted pixels.
            for (size_t i = 3; i < b.Premultiplied().size(); i += 4) painted += b.Premultiplied()[i] > 16;
            EXPECT_GT(painted, w * h / 50) << id << " is nearly empty at " << w << "x" << h;
        }
    }
}

TEST(SpriteLibrary, UnknownIdsDrawNothingAndNumbersOutOfRangeFallBack) {
    const art::SpriteLibrary lib(desktoptest::Fonts());
    for (const char* id :
         {"face/0", "face/x/1", "face//3", "back/", "back/one", "icon/nope", "ui/nothing", "card/front", "bg/-1"}) {
        // An id with a missing, empty, negative or non-numeric part is unknown and gives an empty
        // bitmap. A well-formed number that is merely too high, as in the back/9 and bg/5 checks
        // below, draws entry 0 instead.
        EXPECT_FALSE(art::SpriteLibrary::Known(id)) << id;
        EXPECT_TRUE(lib.Build(id, 50, 50, 1).empty()) << id;
    }
    EXPECT_TRUE(lib.Build("face/0/1", 0, 10, 1).empty());
    EXPECT_EQ(lib.Build("back/9", 50, 70, 1).Premultiplied(), lib.Build("back/0", 50, 70, 1).Premultiplied());
    EXPECT_EQ(lib.Build("bg/5", 64, 36, 1).Premultiplied(), lib.Build("bg/0", 64, 36, 1).Premultiplied());
    // Faces are grouped by set and backs all together, while an icon is a group of its own.
    EXPECT_EQ(art::SpriteLibrary::Group("face/2/17"), "face/2");
    EXPECT_EQ(art::SpriteLibrary::Group("back/3"), "back");
    EXPECT_EQ(art::SpriteLibrary::Group("icon/undo"), "icon/undo");
}

// Each listed theme, face set and back is drawn by art of its own: an entry added to the content
// catalogue without its drawing falls back to entry 0 and shows up here.
TEST(SpriteLibrary, EveryListedThemeFaceSetAndBackHasArtOfItsOwn) {
    const art::SpriteLibrary lib(desktoptest::Fonts());
    // Compares each pair once. Two entries that both fell back to entry 0 are caught as well,
    // since they equal each other.
    const auto distinct = [&lib](const std::vector<std::string>& ids, int w, int h) {
        for (size_t a = 0; a < ids.size(); ++a)
            for (size_t b = a + 1; b < ids.size(); ++b)
                EXPECT_NE(lib.Build(ids[a], w, h, 1).Premultiplied(), lib.Build(ids[b], w, h, 1).Premultiplied())
                    << ids[a] << " and " << ids[b] << " draw the same picture";
    };
    std::vector<std::string> backs, themes, kings;
    for (int b = 0; b < content::kBackCount; ++b) backs.push_back(content::BackSprite(b));
    for (int t = 0; t < content::kThemeCount; ++t) themes.push_back(content::BackgroundSprite(t));
    // Number 12 is the king of suit 0, so each set is compared by the same card.
    for (int s = 0; s < content::kFaceSetCount; ++s) kings.push_back(content::FaceSprite(s, 12));
    distinct(backs, 50, 70);
    distinct(themes, 64, 36);
    distinct(kings, 50, 70);
}

TEST(CardLayers, GlowAndShadowLeaveTheMarginTheWiringGives) {
    // The card template puts a 100 x 140 card in a 124 x 164 glow: a margin of 12.
    EXPECT_FLOAT_EQ(art::CardLayerArt::CardMargin(124, 164), 12);
    EXPECT_FLOAT_EQ(art::CardLayerArt::CardMargin(100, 140), 0);
    // With a margin of 12, the point (12, 82) lies on the card's left edge at half height, and
    // (62, 82) is the card's centre.
    const Bitmap glow = art::CardLayerArt::Glow(124, 164);
    // Bright round the card's edge, clear in the middle of the card and at the far corners.
    EXPECT_GT(glow.Pixel(12, 82).a, 0.8f);
    EXPECT_LT(glow.Pixel(62, 82).a, 0.05f);
    EXPECT_LT(glow.Pixel(0, 0).a, 0.05f);
    // A card-sized shadow keeps its soft edge inside its own rectangle.
    const Bitmap shadow = art::CardLayerArt::Shadow(100, 140);
    // The shadow has the card's own size and so no margin to fade into: column 0 must already be
    // nearly clear.
    EXPECT_LT(shadow.Pixel(0, 70).a, 0.1f);
    EXPECT_GT(shadow.Pixel(50, 70).a, 0.8f);
}

// Contact sheets of all the art, for people to look at: written next to the test program.
TEST(SpriteLibrary, WritesContactSheets) {
    const art::SpriteLibrary lib(desktoptest::Fonts());
    std::filesystem::create_directories("art-sheets");
    for (int set = 0; set < 4; ++set) {
        const int w = 110, h = 154, pad = 8;
        // Thirteen columns by five rows: cards 0 to 51 fill four rows, one per suit, and card 52
        // stands alone in the fifth because 52 / 13 = 4.
        Bitmap sheet(13 * (w + pad) + pad, 5 * (h + pad) + pad);
        sheet.Clear(Rgba::Hex(0x1f6b3f));
        for (int d = 0; d < 53; ++d)
            sheet.Draw(lib.Build("face/" + std::to_string(set) + "/" + std::to_string(d), w, h, 1.1f),
                       pad + (d % 13) * (w + pad), pad + (d / 13) * (h + pad));
        EXPECT_TRUE(art::PngWriter::Write("art-sheets/faces-" + std::to_string(set) + ".png", sheet.width(),
                                          sheet.height(), sheet.StraightRgba()));
    }
    Bitmap misc(1100, 700);
    misc.Clear(Rgba::Hex(0x2b4f7a));
    int x = 10, y = 10;
    for (const std::string& id : art::SpriteLibrary::AllIds()) {
        // rfind with position 0 tests only the start of the id, so this skips the faces, which
        // have sheets of their own.
        if (id.rfind("face/", 0) == 0) continue;
        const bool wide = id.rfind("bg/", 0) == 0 || id.rfind("ad/", 0) == 0 || id == "ui/logo" ||
                          id.rfind("ui/button", 0) == 0 || id == "ui/pill" || id == "ui/panel";
        const int w = wide ? 200 : 72,
                  h = wide ? 112 : (id.rfind("back/", 0) == 0 || id.rfind("card/", 0) == 0 ? 100 : 72);
        // A new row starts when the sprite would cross the right margin of 10. The step of 122 is
        // the tallest sprite, 112, plus a gap of 10.
        if (x + w > misc.width() - 10) x = 10, y += 122;
        misc.Draw(lib.Build(id, w, h, 0.9f), x, y);
        x += w + 10;
    }
    EXPECT_TRUE(art::PngWriter::Write("art-sheets/other.png", misc.width(), misc.height(), misc.StraightRgba()));
}

}  // namespace
