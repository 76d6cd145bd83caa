/*
 * Checks the JSON text the page probe gives about a running game. One test plays a headless game
 * to a dealt table, reads the card rectangles out of the text and sends each exposed card's centre
 * back through the same canvas map to a hit test. The other asks for single objects by path: one
 * shown, one hidden and one that does not exist.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "backends/desktop/CanvasMap.h"
#include "backends/desktop/PageProbe.h"
#include "backends/headless/HeadlessApp.h"
#include "cards/Card.h"
#include "engine/Scene.h"
#include "game/DeckManager.h"

namespace {

struct Rect {
    float x, y, w, h;
};

// The rectangle the probe gives for each card, by card index: each card's "sequence" comes before
// its "rect" in the probe's text.
std::map<int, Rect> CardRects(const std::string& json) {
    std::map<int, Rect> rects;
    const std::string seq = "\"sequence\":", rect = "\"rect\":[";
    // A plain text search, not a JSON parse: it relies on the probe writing both keys without
    // spaces. A card listed twice would overwrite its first entry and leave the map smaller than
    // the deck.
    for (size_t at = json.find(seq); at != std::string::npos; at = json.find(seq, at + 1)) {
        const size_t r = json.find(rect, at);
        if (r == std::string::npos) break;
        const char* p = json.c_str() + r + rect.size();
        char* end = nullptr;
        Rect out{};
        float* fields[] = {&out.x, &out.y, &out.w, &out.h};
        for (float* f : fields) {
            *f = std::strtof(p, &end);
            p = end + 1;  // past the comma
        }
        // atoi stops at the first character that is not a digit, so the rest of the text does no
        // harm.
        rects[std::atoi(json.c_str() + at + seq.size())] = out;
    }
    return rects;
}

// The browser test taps the centre of the rectangle the probe gives: at every window shape, that
// pixel has to reach the card itself (the exposed card of each column, the stock's top card), or
// the test would tap a neighbour or the table.
TEST(PageProbe, ACardsRectangleCentreIsWhereATapReachesThatCard) {
    struct Case {
        const char* name;
        float width, height;
    };
    const Case cases[] = {
        {"desktop window", 1280, 720},
        {"phone in landscape at 3x", 2532, 1170},
        {"four by three", 1024, 768},
        {"phone held upright", 1170, 2532},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each window shape gets a new game, so no state carries over from the shape before.
        headless::HeadlessApp app;
        app.SetScreenSize(c.width, c.height);
        // The waits matter: the splash has to pass before Play is tapped, the selection panel has
        // to open before its button is, and the deal has to finish before front() and back() are
        // read below.
        app.platform().Advance(1.6);
        quillory::WiringContext& ctx = app.ctx();
        app.scene().TapNow(app.scene().Find("Canvas/Base/HomePanel/PlayBtn"));
        app.platform().Advance(0.5);
        app.scene().TapNow(app.scene().Find("Canvas/Popups/GameSelectionPanel/Window/Holes9Btn"));
        app.platform().Advance(4);

        const desktop::CanvasMap map = desktop::CanvasMap::ForScene(app.scene(), c.width, c.height);
        const std::map<int, Rect> rects = CardRects(desktop::PageProbe(ctx, map, ""));
        // The probe must list the whole deck, covered cards included, though only exposed ones are
        // tapped.
        ASSERT_EQ(rects.size(), ctx.deck->cardsList.size());

        std::vector<int> exposed{ctx.deck->dealerDeckArray.front()};
        for (const auto& column : ctx.deck->tableauDeckArray) exposed.push_back(column.back());
        for (int index : exposed) {
            // at() throws for a card the probe left out, where a default rectangle would test the
            // wrong spot.
            const Rect r = rects.at(index);
            EXPECT_GE(r.x, 0) << "card " << index;
            EXPECT_LE(r.x + r.w, c.width) << "card " << index;
            // The probe speaks in window pixels and the hit test in canvas units, so the centre is
            // converted first.
            const engine::Vec2 centre = map.ToReference(r.x + r.w / 2, r.y + r.h / 2);
            const engine::SceneObject* hit = app.scene().HitTest(centre);
            // This has to stop the test on null, because the message of the next check reads the
            // hit object's name.
            ASSERT_NE(hit, nullptr) << "card " << index;
            EXPECT_EQ(hit, ctx.deck->CardAt(index)->object()) << "card " << index << " hit " << hit->name();
        }
    }
}

TEST(PageProbe, AnObjectIsFoundByItsPathWithItsTextOrSaysItIsMissing) {
    headless::HeadlessApp app;
    app.platform().Advance(1.6);
    const desktop::CanvasMap map = desktop::CanvasMap::ForScene(app.scene(), 1280, 720);
    const std::string play = desktop::PageProbe(app.ctx(), map, "Canvas/Base/HomePanel/PlayBtn");
    EXPECT_NE(play.find(R"("found":true,"shown":true)"), std::string::npos) << play;
    EXPECT_NE(play.find(R"("text":"Play")"), std::string::npos) << play;
    // A hidden object still counts as found; only its shown flag differs.
    const std::string hidden = desktop::PageProbe(app.ctx(), map, "Canvas/Base/HomePanel/ContinueBtn");
    EXPECT_NE(hidden.find(R"("found":true,"shown":false)"), std::string::npos) << hidden;
    // The whole text is compared here, so a missing object may carry no field besides its path and
    // the found flag.
    EXPECT_EQ(desktop::PageProbe(app.ctx(), map, "Canvas/NoSuchThing"),
              R"({"path":"Canvas/NoSuchThing","found":false})");
}

}  // namespace
