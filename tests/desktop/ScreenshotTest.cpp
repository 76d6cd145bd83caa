#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "DesktopTestSupport.h"
#include "backends/desktop/ScreenshotRun.h"
#include "backends/desktop/ScreenshotSession.h"
#include "cards/Card.h"
#include "cards/CardTouchHandler.h"
#include "cards/PlaceHolderManagerScript.h"
#include "game/DeckManager.h"

namespace {

using desktop::FrameReport;
using desktop::ScreenshotSession;

const std::string kToTable =
    "advance 2\n"
    "tap Canvas/Base/HomePanel/PlayBtn\n"
    "advance 0.5\n"
    "tap Canvas/Popups/GameSelectionPanel/Window/Holes9Btn\n"
    "advance 0.2\n"
    "tap Canvas/Services/HouseAds/HouseInterstitial/Close\n"
    "advance 2.5\n";

struct Panel {
    const char* name;
    std::string commands;
    bool table = false;  // the game table is on show, cards and all
};

const std::vector<Panel>& Panels() {
    static const std::vector<Panel> panels = {
        {"splash", "frames 1\n"},
        {"home", "advance 2\n"},
        {"new-course",
         "set TotalHoles 9\nset CurrHoles 3\nset IsNewGame 0\nadvance 2\ntap Canvas/Base/HomePanel/PlayBtn\nadvance "
         "0.5\n"},
        {"course-selection", "advance 2\ntap Canvas/Base/HomePanel/PlayBtn\nadvance 0.5\n"},
        {"interstitial",
         "advance 2\ntap Canvas/Base/HomePanel/PlayBtn\nadvance 0.5\ntap "
         "Canvas/Popups/GameSelectionPanel/Window/Holes9Btn\nadvance 0.3\n"},
        {"table", kToTable, true},
        {"table-midnight", "set ThemeSelected 1\n" + kToTable, true},
        {"table-dark-deck", kToTable + "call CardImageManager SetCardFace 3\nadvance 0.5\n", true},
        // The keyboard focus on both tables: the first key shows it, the second moves it.
        {"table-focus", kToTable + "key right\nkey right\nadvance 0.3\n"},
        {"table-midnight-focus", "set ThemeSelected 1\n" + kToTable + "key right\nkey right\nadvance 0.3\n"},
        {"settings", kToTable + "call OverviewHandleScript ShowSettingPanel\nadvance 1\n"},
        {"help", kToTable + "call OverviewHandleScript ShowHelpPanel\nadvance 1\n"},
        {"scorecard", kToTable + "call OverviewHandleScript ShowHolePanel\nadvance 1\n"},
        {"quit", kToTable + "call OverviewHandleScript ShowQuitPanel\nadvance 1\n"},
        {"restart", kToTable + "call OverviewHandleScript ShowRestartPanel\nadvance 1\n"},
        {"end", kToTable + "call OverviewHandleScript ShowEndPanel\nadvance 1\n"},
        {"theme", kToTable + "call OverviewHandleScript ShowThemePanel true\nadvance 1\n"},
        {"exit", "advance 2\nback 2\nadvance 0.5\n"},
        {"finish", kToTable + "call OverviewHandleScript ShowHolePanel\nadvance 1\ncall HolesPageScript "
                              "SummaryBtnListener\nadvance 1\n"},
        // The panels the home screen opens, whose windows must leave its top row in sight.
        {"home-settings", "advance 2\ntap Canvas/Base/HomePanel/SettingsBtn\nadvance 1\n"},
        {"home-theme", "advance 2\ntap Canvas/Base/HomePanel/ThemeBtnRed\nadvance 1\n"},
        {"home-help", "advance 2\ntap Canvas/Base/HomePanel/HelpBtn\nadvance 1\n"},
        {"settings-statistics", kToTable + "call OverviewHandleScript ShowSettingPanel\nadvance 1\ntap "
                                           "Canvas/Stacked/SettingPanel/Window/StatsBtn\nadvance 1\n"},
        {"statistics", "advance 2\ncall StatScript ShowPanel true\nadvance 0.5\n"},
        {"ad-test", kToTable + "call AdTestPanel Show\nadvance 0.5\n"},
        {"rewarded", kToTable + "advance 1\ncall AdManagerScript ShowRewardedVideo\nadvance 0.5\n"},
        {"banner", kToTable + "call AdManagerScript ShowBanner\nadvance 2\n", true},
        {"leaderboard", "advance 2\ncall GPGSScript ShowLeaderboard\nadvance 1\n"},
    };
    return panels;
}

struct Size {
    int w, h;
};
const Size kSizes[] = {{1280, 720}, {1920, 1080}, {2340, 1080}, {1024, 768}, {800, 600}, {720, 1280}};

bool Inside(const FrameReport::Rect& r, float w, float h, float slack) {
    return r.x >= -slack && r.y >= -slack && r.x + r.w <= w + slack && r.y + r.h <= h + slack;
}

// What the laid-out scene shows, in window pixels: every shown control (button, toggle, card,
// text) with the panel it belongs to (the object under its layer).
struct Piece {
    const engine::SceneObject* object;
    std::string panel;
    FrameReport::Rect rect;
    bool card = false;
};

FrameReport::Rect PixelRect(const desktop::CanvasMap& map, const engine::SceneObject& o) {
    const engine::Vec3 p = o.WorldPosition();
    const engine::Vec3 sc = o.WorldScale();
    const float w = std::fabs(o.size.x * sc.x) * map.scale, h = std::fabs(o.size.y * sc.y) * map.scale;
    return {map.PixelX(p.x) - w / 2, map.PixelY(p.y) - h / 2, w, h};
}

bool Overlap(const FrameReport::Rect& a, const FrameReport::Rect& b, float slack) {
    return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
}

// A text counts where its lines went (its box may run into a neighbour's, its lines may not).
std::vector<Piece> ShownPieces(const engine::Scene& scene, const FrameReport& report) {
    const desktop::CanvasMap& map = report.map;
    std::map<std::string, FrameReport::Rect> lines;
    for (const auto& t : report.texts) lines[t.path] = t.block;
    std::vector<Piece> pieces;
    std::function<void(const engine::SceneObject&, const std::string&)> walk = [&](const engine::SceneObject& o,
                                                                                   const std::string& panel) {
        if (!o.activeSelf()) return;
        const engine::Vec3 sc = o.WorldScale();
        if (std::fabs(sc.x) < 0.01f || std::fabs(sc.y) < 0.01f) return;  // a text shrinking away
        if (o.GetComponent<engine::ScrollView>()) return;                // its lines are clipped to it
        if (o.name() == "DigitsLayer") return;                           // floating texts rise past anything
        const auto* text = o.GetComponent<engine::Text>();
        const bool control = o.GetComponent<engine::Button>() || o.GetComponent<engine::Toggle>();
        const bool card = o.GetComponent<quillory::CardTouchHandler>() != nullptr;
        if (control || card) {
            pieces.push_back({&o, panel, PixelRect(map, o), card});
        } else if (text && !text->text.empty()) {
            const auto drawn = lines.find(o.Path());
            if (drawn != lines.end()) pieces.push_back({&o, panel, drawn->second, false});
        }
        for (const auto& c : o.children()) walk(*c, panel);
    };
    const engine::SceneObject* canvas = scene.Find("Canvas");
    for (const auto& layer : canvas->children())
        if (layer->activeSelf())
            for (const auto& panel : layer->children()) walk(*panel, panel->name());
    return pieces;
}

// A control as large as the whole reference canvas (a house ad's creative) is the backdrop the
// other controls of its screen lie on.
bool Backdrop(const Piece& p, const desktop::CanvasMap& map) {
    return p.rect.w >= map.referenceSize.x * map.scale - 1 && p.rect.h >= map.referenceSize.y * map.scale - 1;
}

// The shape checks of one frame: nothing shown is cut off, no two controls or texts of a panel
// overlap (a caption inside its button is its own), the game's header touches the top edge and
// its bar keeps to the bottom one, the cards are at least 64 pixels wide, popup windows are
// centred, and no window covers the home screen's top row.
void CheckShape(ScreenshotSession& session, const FrameReport& report, const Size& size, const std::string& where) {
    const desktop::CanvasMap& map = report.map;
    const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
    const std::vector<Piece> pieces = ShownPieces(session.scene(), report);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& a = pieces[i];
        EXPECT_TRUE(Inside(a.rect, w, h, 1)) << where << ": " << a.object->Path() << " is cut off at " << a.rect.x
                                             << "," << a.rect.y << " " << a.rect.w << "x" << a.rect.h;
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& b = pieces[j];
            if (a.panel != b.panel || (a.card && b.card)) continue;
            if (a.object->IsDescendantOf(b.object) || b.object->IsDescendantOf(a.object)) continue;
            if (Backdrop(a, map) || Backdrop(b, map)) continue;
            EXPECT_FALSE(Overlap(a.rect, b.rect, 1)) << where << ": " << a.object->Path() << " / " << b.object->Path();
        }
    }
    const quillory::WiringContext& ctx = session.ctx();
    if (ctx.gamePopup->activeInHierarchy()) {
        const FrameReport::Rect header = PixelRect(map, *ctx.gamePopup->FindChild("Header"));
        EXPECT_NEAR(header.y, 0, 1) << where;
        const FrameReport::Rect bar = PixelRect(map, *ctx.gamePopup->FindChild("BottomBar"));
        EXPECT_NEAR((h - bar.y - bar.h) / map.scale, 40, 1) << where << ": the bar keeps to the bottom edge";
        for (const Piece& p : pieces) {
            if (p.card) {
                EXPECT_GE(p.rect.w, 64) << where << ": " << p.object->Path();
            }
        }
    }
    // A banner lies on the bottom edge, clear of every control and text beneath it. (On a 16:9
    // screen the stock row's last 20 units lie under it, as they always have.)
    if (const engine::SceneObject* banner = session.ads().BannerView(); banner && banner->activeInHierarchy()) {
        const FrameReport::Rect r = PixelRect(map, *banner);
        EXPECT_NEAR(r.y + r.h, h, 1) << where << ": the banner keeps to the bottom edge";
        for (const Piece& p : pieces) {
            if (p.panel != "HouseAds" && !p.card) {
                EXPECT_FALSE(Overlap(r, p.rect, 1)) << where << ": the banner covers " << p.object->Path();
            }
        }
    }
    const bool home = ctx.homePopup->activeInHierarchy();
    const char* const topRow[] = {"TermsBtn", "PrivacyBtn", "MoreGamesBtn"};
    if (home) {
        for (const char* name : topRow) {  // 10 units below the top edge, as on the reference screen
            EXPECT_NEAR(PixelRect(map, *ctx.homePopup->FindChild(name)).y / map.scale, 10, 1) << where << ": " << name;
        }
    }
    std::vector<FrameReport::Rect> below;  // the windows shown so far, in drawing order
    for (const engine::SceneObject* layer : {ctx.popupLayer, ctx.stackedLayer, ctx.overlayLayer})
        for (const auto& popup : layer->children()) {
            const engine::SceneObject* window = popup->FindChild("Window");
            if (!window || !window->activeInHierarchy()) continue;
            const FrameReport::Rect r = PixelRect(map, *window);
            // A window over another hides it whole or leaves it alone.
            for (const FrameReport::Rect& under : below) {
                const bool covers = r.x <= under.x + 1 && r.y <= under.y + 1 && r.x + r.w >= under.x + under.w - 1 &&
                                    r.y + r.h >= under.y + under.h - 1;
                EXPECT_TRUE(covers || !Overlap(r, under, 1))
                    << where << ": " << popup->Path() << " half covers a window";
            }
            below.push_back(r);
            EXPECT_NEAR(r.x + r.w / 2, w / 2, 1) << where << ": " << popup->Path() << " is centred";
            EXPECT_NEAR(r.y + r.h / 2, h / 2, 1) << where << ": " << popup->Path() << " is centred";
            EXPECT_TRUE(Inside(r, w, h, 1)) << where << ": " << popup->Path();
            if (!home) continue;
            for (const char* name : topRow)
                EXPECT_FALSE(Overlap(r, PixelRect(map, *ctx.homePopup->FindChild(name)), 0))
                    << where << ": " << popup->Path() << " covers " << name;
        }
}

float Luma(uint32_t rgb) {
    return (0.299f * ((rgb >> 16) & 0xff) + 0.587f * ((rgb >> 8) & 0xff) + 0.114f * (rgb & 0xff)) / 255.0f;
}
float Red(uint32_t rgb) { return ((rgb >> 16) & 0xff) / 255.0f; }
float Green(uint32_t rgb) { return ((rgb >> 8) & 0xff) / 255.0f; }

class Screens : public ::testing::TestWithParam<Size> {};

TEST_P(Screens, EveryPanelFitsTheWindowWithEveryTextInsideItsBox) {
    const Size size = GetParam();
    std::filesystem::create_directories("screenshots");
    for (const Panel& p : Panels()) {
        ScreenshotSession session(desktoptest::FontDir(), desktoptest::UnpacedAds());
        session.SetScreenSize(size.w, size.h);
        ASSERT_EQ(session.RunScript(p.commands), 0) << p.name;
        const desktop::OffscreenFrame& frame = session.Render();
        const std::string where = std::string(p.name) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
        frame.WritePng("screenshots/" + std::string(p.name) + "-" + std::to_string(size.w) + "x" +
                       std::to_string(size.h) + ".png");
        const FrameReport& report = frame.report();
        ASSERT_FALSE(report.images.empty()) << where;
        CheckShape(session, report, size, where);
        // The focus ring is drawn after a key, and only then.
        const bool keyed = std::string(p.name).find("-focus") != std::string::npos;
        const bool ringDrawn = std::any_of(report.images.begin(), report.images.end(),
                                           [](const FrameReport::Image& i) { return i.sprite == "ui/focus"; });
        EXPECT_EQ(ringDrawn, keyed) << where;
        for (const auto& t : report.texts) {
            EXPECT_TRUE(t.fit.fits) << where << ": " << t.path << " \"" << t.text << "\"";
            if (t.box.w > 0 && t.box.h > 0) {
                EXPECT_TRUE(t.block.x >= t.box.x - 1.5f && t.block.y >= t.box.y - 1.5f &&
                            t.block.x + t.block.w <= t.box.x + t.box.w + 1.5f &&
                            t.block.y + t.block.h <= t.box.y + t.box.h + 1.5f)
                    << where << ": " << t.path << " \"" << t.text << "\" overflows its box";
            }
            // Texts shrunk to a fraction of their size would be a layout fault, not a fit.
            EXPECT_GE(t.fit.usedSize, t.fit.requestedSize * 0.5f) << where << ": " << t.path << " \"" << t.text << "\"";
            if (!t.clipped) {
                EXPECT_TRUE(Inside(t.block, static_cast<float>(size.w), static_cast<float>(size.h), 1))
                    << where << ": " << t.path;
            }
        }
        // Plain colour fills may bleed past the window on purpose (a header band reaching the
        // edges of a wide screen); pictures and texts may not.
        for (const auto& i : report.images) {
            if (i.sprite.empty()) continue;
            EXPECT_TRUE(Inside(i.rect, static_cast<float>(size.w), static_cast<float>(size.h), 1))
                << where << ": " << i.path << " (" << i.sprite << ") is cut off at " << i.rect.x << "," << i.rect.y
                << " " << i.rect.w << "x" << i.rect.h;
        }
    }
}

TEST_P(Screens, CardsLieOnTheirAnchors) {
    const Size size = GetParam();
    for (const Panel& p : Panels()) {
        if (!p.table) continue;
        ScreenshotSession session(desktoptest::FontDir(), desktoptest::UnpacedAds());
        session.SetScreenSize(size.w, size.h);
        ASSERT_EQ(session.RunScript(p.commands), 0) << p.name;
        const desktop::OffscreenFrame& frame = session.Render();
        const std::string where = std::string(p.name) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
        const FrameReport& report = frame.report();
        const desktop::CanvasMap& map = report.map;
        const quillory::DeckManager* deck = session.ctx().deck;
        const quillory::PlaceHolderManagerScript* anchors = session.ctx().placeHolders;
        ASSERT_TRUE(deck && anchors);
        auto drawnAt = [&](int card) -> const FrameReport::Image* {
            const quillory::Card* c = deck->CardAt(card);
            if (!c) return nullptr;
            const std::string path = c->object()->Path() + "/Override";
            for (const auto& i : report.images)
                if (i.path == path) return &i;
            return nullptr;
        };
        // `dy` in a card's own units: the table may be scaled to the screen's shape.
        const float cardScale = anchors->topPlaceGrp->WorldScale().y;
        auto pixelAt = [&](engine::Vec3 world, float dy) {
            return frame.PixelAt(static_cast<int>(map.PixelX(world.x)),
                                 static_cast<int>(map.PixelY(world.y + dy * cardScale)));
        };
        for (int c = 0; c < quillory::DeckManager::kColumns; ++c) {
            const std::vector<int>& column = deck->tableauDeckArray[static_cast<size_t>(c)];
            ASSERT_EQ(column.size(), 5u) << where;
            // The first card of the column lies on the column's anchor.
            const engine::Vec3 anchor = anchors->topPlaceGrp->GetChild(c)->WorldPosition();
            const FrameReport::Image* first = drawnAt(column.front());
            ASSERT_NE(first, nullptr) << where << " column " << c;
            EXPECT_NEAR(first->rect.x + first->rect.w / 2, map.PixelX(anchor.x), 1.0) << where << " column " << c;
            EXPECT_NEAR(first->rect.y + first->rect.h / 2, map.PixelY(anchor.y), 1.0) << where << " column " << c;
            // Its back shows in the strip the next card leaves: red, not the felt.
            const uint32_t strip = pixelAt(anchor, 50);
            if (p.name == std::string("table-midnight")) {
                EXPECT_GT(Luma(strip), 0.55f) << where << " column " << c;  // ivory backs
            } else {
                EXPECT_TRUE(Red(strip) > 0.45f && Red(strip) > Green(strip) + 0.2f) << where << " column " << c;
            }
            // The top card shows its face, whose top edge is the body colour.
            const engine::Vec3 top = deck->CardAt(column.back())->object()->WorldPosition();
            const uint32_t face = pixelAt(top, 62);
            if (p.name == std::string("table-dark-deck")) {
                EXPECT_LT(Luma(face), 0.3f) << where << " column " << c;
            } else {
                EXPECT_GT(Luma(face), 0.85f) << where << " column " << c;
            }
        }
        // The opening card lies on the waste anchor, face up.
        const engine::Vec3 waste = anchors->bottomPlaceGrp->GetChild(1)->WorldPosition();
        const FrameReport::Image* opening = drawnAt(deck->WasteTop());
        ASSERT_NE(opening, nullptr) << where;
        EXPECT_NEAR(opening->rect.x + opening->rect.w / 2, map.PixelX(waste.x), 1.0) << where;
        EXPECT_NEAR(opening->rect.y + opening->rect.h / 2, map.PixelY(waste.y), 1.0) << where;
        EXPECT_EQ(opening->sprite.rfind("face/", 0), 0u) << where;
        // The stock's next card lies on the stock anchor, face down.
        const engine::Vec3 stock = anchors->bottomPlaceGrp->GetChild(0)->WorldPosition();
        const FrameReport::Image* next = drawnAt(deck->dealerDeckArray.front());
        ASSERT_NE(next, nullptr) << where;
        EXPECT_NEAR(next->rect.x + next->rect.w / 2, map.PixelX(stock.x), 1.0) << where;
        EXPECT_EQ(next->sprite.rfind("back/", 0), 0u) << where;
    }
}

// --screenshot --script runs the script runner's own checks: a line that opens a double quote and
// never closes it is a bad line, one message and status 2, and no picture is written.
TEST(ScreenshotRunTest, AnOpenQuoteInTheScriptIsABadLine) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "quillory-screenshot-quote";
    std::filesystem::create_directories(dir);
    for (const char* line : {"\"", "advance 1\n\"frames 2", "tap \"Canvas/Base"}) {
        std::ofstream(dir / "s.txt", std::ios::binary | std::ios::trunc) << line << "\n";
        desktop::ScreenshotRun::Request request;
        request.png = (dir / "a.png").string();
        request.script = (dir / "s.txt").string();
        request.assets = std::string(QUILLORY_SOURCE_DIR) + "/assets";
        std::filesystem::remove(request.png);
        std::ostringstream out, err;
        EXPECT_EQ(desktop::ScreenshotRun::Run(request, out, err), 2) << line;
        const std::string message = err.str();
        EXPECT_NE(message.find("is never closed"), std::string::npos) << message;
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
        EXPECT_FALSE(std::filesystem::exists(request.png)) << line;
    }
    std::filesystem::remove_all(dir);
}

// The game as shipped, with the local services' own screens (house ads, their test suite, the
// leaderboard): every button and toggle of every panel calls a registered operation.
TEST(ScreensAsShipped, EveryButtonOfEveryPanelIsBound) {
    ScreenshotSession session(desktoptest::FontDir(), desktoptest::UnpacedAds());
    std::vector<std::string> unbound, seen;
    std::function<void(engine::SceneObject*)> walk = [&](engine::SceneObject* o) {
        if (auto* b = o->GetComponent<engine::Button>()) {
            seen.push_back(o->Path());
            if (!b->onClick) unbound.push_back(o->Path() + " " + b->binding);
        }
        if (auto* t = o->GetComponent<engine::Toggle>()) {
            seen.push_back(o->Path());
            if (!t->onValueChanged) unbound.push_back(o->Path() + " " + t->binding);
        }
        for (int i = 0; i < o->childCount(); ++i) walk(o->GetChild(i));
    };
    walk(session.scene().root());
    EXPECT_TRUE(unbound.empty()) << unbound.front();
    for (const char* path : {"Canvas/Base/HomePanel/PlayBtn", "Canvas/Services/HouseAds/HouseBanner",
                             "Canvas/Services/HouseAds/HouseInterstitial/Close",
                             "Canvas/Services/HouseAds/HouseTestSuite/Panel/ShowInterstitial",
                             "Canvas/Services/LocalGameServices/Leaderboard/Panel/This week"})
        EXPECT_NE(std::find(seen.begin(), seen.end(), path), seen.end()) << path;
}

INSTANTIATE_TEST_SUITE_P(Sizes, Screens, ::testing::ValuesIn(kSizes), [](const ::testing::TestParamInfo<Size>& info) {
    return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
});

}  // namespace
