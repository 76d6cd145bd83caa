#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "DesktopTestSupport.h"
#include "art/PngWriter.h"
#include "backends/desktop/OffscreenFrame.h"
#include "backends/desktop/Rounding.h"
#include "backends/desktop/ScreenshotSession.h"
#include "backends/desktop/TextureCache.h"
#include "engine/Ui.h"

namespace {

using desktop::OffscreenFrame;
using desktop::ScreenshotSession;

const char* kToTable =
    "advance 2\n"
    "tap Canvas/Base/HomePanel/PlayBtn\n"
    "advance 0.5\n"
    "tap Canvas/Popups/GameSelectionPanel/Window/Holes9Btn\n"
    "advance 0.2\n"
    "tap Canvas/Services/HouseAds/HouseInterstitial/Close\n"
    "advance 2.5\n";

// Pixels that differ by more than a rounding step.
int Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(a[i + c] - b[i + c]) > 3) {
                ++n;
                break;
            }
    return n;
}

// Every pixel that differs between two frames lies in one of the rectangles sent to the display.
int OutsideDamage(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width,
                  const std::vector<SDL_Rect>& damage) {
    int n = 0;
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4) {
        if (a[i] == b[i] && a[i + 1] == b[i + 1] && a[i + 2] == b[i + 2]) continue;
        const SDL_Point p{static_cast<int>(i / 4) % width, static_cast<int>(i / 4) / width};
        bool inside = false;
        for (const SDL_Rect& r : damage) inside = inside || SDL_PointInRect(&p, &r);
        n += !inside;
    }
    return n;
}

// At 1280 x 720 a reference unit is one pixel; at 1366 x 768 pictures land between pixels.
class Redraw : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    Redraw() : session(desktoptest::FontDir(), desktoptest::UnpacedAds()), lib(desktoptest::Fonts()) {
        session.SetScreenSize(W(), H());
        EXPECT_EQ(session.RunScript(kToTable), 0);
    }
    int W() const { return GetParam().first; }
    int H() const { return GetParam().second; }
    // The same state drawn from scratch, everything at once.
    std::vector<uint8_t> Fresh() {
        OffscreenFrame f(W(), H(), lib, desktoptest::Fonts());
        f.Render(session.scene(), session.scene().time());
        return f.Pixels();
    }
    ScreenshotSession session;
    art::SpriteLibrary lib;
};

TEST_P(Redraw, DrawingOnlyWhatChangedGivesTheSamePictureAsDrawingAll) {
    OffscreenFrame window(W(), H(), lib, desktoptest::Fonts());
    engine::Scene& scene = session.scene();
    window.Render(scene, scene.time());
    struct Change {
        const char* what;
        const char* commands;
    };
    // Column tops are card indexes 28 to 34; tapping one that cannot be played changes nothing.
    const Change changes[] = {
        {"a draw from the stock", "tap card 36\nadvance 0.6\n"},
        {"plays from the columns",
         "tap card 28\nadvance 0.6\ntap card 29\nadvance 0.6\ntap card 30\nadvance 0.6\ntap card 31\n"
         "advance 0.6\ntap card 32\nadvance 0.6\ntap card 33\nadvance 0.6\ntap card 34\nadvance 0.6\n"},
        {"the clock's second", "advance 1\n"},
        {"a draw and its undo", "tap card 37\nadvance 0.6\ntap Canvas/Base/Game/BottomBar/UndoBtn\nadvance 0.6\n"},
        {"a hint glow", "call GameScript BottomBtnFn 2\nadvance 0.4\n"},
        {"the settings popup", "call OverviewHandleScript ShowSettingPanel\nadvance 0.5\n"},
        {"closing it", "call SettingBackScript MoveBack\nadvance 0.5\n"},
        {"the quit popup", "call OverviewHandleScript ShowQuitPanel\nadvance 0.5\n"},
    };
    int moved = 0;
    for (const Change& c : changes) {
        const auto before = window.Pixels();
        ASSERT_EQ(session.RunScript(c.commands), 0) << c.what;
        window.Render(scene, scene.time());
        moved += Differing(before, window.Pixels()) > 0;
        EXPECT_EQ(Differing(window.Pixels(), Fresh()), 0) << "after " << c.what;
        EXPECT_EQ(OutsideDamage(before, window.Pixels(), W(), window.renderer().damage()), 0) << "after " << c.what;
    }
    EXPECT_GE(moved, 6);  // the changes did change the picture
}

TEST_P(Redraw, AClockTickRedrawsAFewPixelsOnly) {
    ASSERT_EQ(session.RunScript("tap card 36\nadvance 1.2\n"), 0);  // the first draw starts the clock
    OffscreenFrame window(W(), H(), lib, desktoptest::Fonts());
    engine::Scene& scene = session.scene();
    window.Render(scene, scene.time());
    ASSERT_EQ(session.RunScript("advance 1\n"), 0);
    window.Render(scene, scene.time());
    EXPECT_FALSE(window.report().fullRedraw);
    EXPECT_GT(window.renderer().lastDrawnShare(), 0.0f);
    EXPECT_LT(window.renderer().lastDrawnShare(), 0.02f);
    // Only the clock's rectangle goes to the display.
    long sent = 0;
    for (const SDL_Rect& r : window.renderer().damage()) sent += static_cast<long>(r.w) * r.h;
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, W() * H() / 50);
    // Nothing changed: nothing is drawn, nothing is sent.
    window.Render(scene, scene.time());
    EXPECT_EQ(window.renderer().lastDrawnShare(), 0.0f);
    EXPECT_TRUE(window.renderer().damage().empty());
    // Drawn in full: the whole window is sent.
    window.Render(scene, scene.time(), true);
    ASSERT_EQ(window.renderer().damage().size(), 1u);
    EXPECT_EQ(window.renderer().damage()[0].w * window.renderer().damage()[0].h, W() * H());
}

TEST_P(Redraw, LeavingOutHiddenPicturesChangesNoPixel) {
    engine::Scene& scene = session.scene();
    for (const char* state : {"", "call OverviewHandleScript ShowRestartPanel\nadvance 0.5\n"}) {
        ASSERT_EQ(session.RunScript(state), 0);
        OffscreenFrame culled(W(), H(), lib, desktoptest::Fonts()), all(W(), H(), lib, desktoptest::Fonts());
        all.renderer().SetCullHidden(false);
        culled.Render(scene, scene.time());
        all.Render(scene, scene.time());
        EXPECT_EQ(Differing(culled.Pixels(), all.Pixels()), 0) << state;
    }
}

// The first frame over a backdrop: the splash is one colour but for its middle, so it is drawn
// there only and the window's background paints the rest. What the display shows (that colour,
// then what each frame sends) is, that frame and each after it, pixel for pixel what frames drawn
// whole show.
TEST(Backdrop, TheSplashDrawnInItsMiddleOnlyShowsWhatWholeFramesShow) {
    for (const auto& size : {std::pair{1280, 720}, std::pair{1366, 768}, std::pair{720, 1280}}) {
        const int w = size.first, h = size.second;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        ScreenshotSession session(desktoptest::FontDir(), desktoptest::UnpacedAds());
        session.SetScreenSize(w, h);
        ASSERT_EQ(session.RunScript("frames 1\n"), 0);
        art::SpriteLibrary lib(desktoptest::Fonts());
        engine::Scene& scene = session.scene();
        auto whole = [&] {
            OffscreenFrame f(w, h, lib, desktoptest::Fonts());
            f.Render(scene, scene.time());
            return f.Pixels();
        };
        OffscreenFrame window(w, h, lib, desktoptest::Fonts());
        std::vector<SDL_Rect> told;
        window.renderer().AllowBackdrop([&](const SDL_Rect& r) { told.push_back(r); });
        window.Render(scene, scene.time());
        const desktop::SceneRenderer::Backdrop* b = window.renderer().backdrop();
        ASSERT_NE(b, nullptr);
        const SDL_Rect content = b->content;
        ASSERT_EQ(told.size(), 1u);
        EXPECT_TRUE(SDL_RectEquals(&told[0], &content));
        ASSERT_EQ(window.renderer().damage().size(), 1u);
        EXPECT_TRUE(SDL_RectEquals(&window.renderer().damage()[0], &content));
        EXPECT_LT(2L * content.w * content.h, static_cast<long>(w) * h);
        std::vector<uint8_t> screen(static_cast<size_t>(w) * h * 4);
        for (size_t i = 0; i < screen.size(); i += 4) screen[i] = b->r, screen[i + 1] = b->g, screen[i + 2] = b->b;
        auto send = [&] {
            const std::vector<uint8_t> drawn = window.Pixels();
            for (const SDL_Rect& r : window.renderer().damage())
                for (int y = r.y; y < r.y + r.h; ++y) {
                    const size_t at = (static_cast<size_t>(y) * w + r.x) * 4;
                    std::copy(drawn.begin() + static_cast<long>(at), drawn.begin() + static_cast<long>(at) + r.w * 4,
                              screen.begin() + static_cast<long>(at));
                }
        };
        auto differing = [&](const std::vector<uint8_t>& a, const std::vector<uint8_t>& z) {
            int n = 0;
            for (size_t i = 0; i < a.size(); i += 4) n += a[i] != z[i] || a[i + 1] != z[i + 1] || a[i + 2] != z[i + 2];
            return n;
        };
        send();
        EXPECT_EQ(differing(screen, whole()), 0);
        // The splash's next frame, its fade and home: drawn as usual, in part.
        for (const char* next : {"frames 1\n", "advance 1.5\n", "advance 1.5\n"}) {
            ASSERT_EQ(session.RunScript(next), 0);
            window.Render(scene, scene.time());
            EXPECT_EQ(window.renderer().backdrop(), nullptr) << next;
            send();
            EXPECT_EQ(differing(screen, whole()), 0) << "after " << next;
        }
        EXPECT_EQ(told.size(), 1u);
    }
}

// A first frame that is not one colour at its edges is drawn whole.
TEST(Backdrop, AFrameNotFlatAtItsEdgesIsDrawnWhole) {
    ScreenshotSession session(desktoptest::FontDir(), desktoptest::UnpacedAds());
    session.SetScreenSize(1280, 720);
    ASSERT_EQ(session.RunScript("advance 3\n"), 0);  // home, on the table's felt
    art::SpriteLibrary lib(desktoptest::Fonts());
    OffscreenFrame window(1280, 720, lib, desktoptest::Fonts());
    int calls = 0;
    window.renderer().AllowBackdrop([&](const SDL_Rect&) { ++calls; });
    window.Render(session.scene(), session.scene().time());
    EXPECT_EQ(window.renderer().backdrop(), nullptr);
    ASSERT_EQ(window.renderer().damage().size(), 1u);
    EXPECT_EQ(window.renderer().damage()[0].w * window.renderer().damage()[0].h, 1280 * 720);
    EXPECT_EQ(calls, 0);
}

// Frame by frame, as the window shows them: the hole dealt behind the interstitial ad, then a
// card drawn from the stock and left to settle. No frame is sent whole, each sends a small part
// of the window, and every pixel that changed is in what was sent.
TEST(FrameByFrame, ADealBehindTheAdAndADrawSendOnlyWhatChanged) {
    constexpr int kW = 1280, kH = 720;
    ScreenshotSession session(desktoptest::FontDir(), desktoptest::UnpacedAds());
    session.SetScreenSize(kW, kH);
    art::SpriteLibrary lib(desktoptest::Fonts());
    OffscreenFrame window(kW, kH, lib, desktoptest::Fonts());
    engine::Scene& scene = session.scene();
    ASSERT_EQ(session.RunScript("advance 2\ntap Canvas/Base/HomePanel/PlayBtn\nadvance 0.5\n"), 0);
    window.Render(scene, scene.time());
    struct Stretch {
        const char* what;
        const char* start;
        int frames;
        float share;  // the most of the window one frame may send
    };
    const Stretch stretches[] = {
        {"the deal behind the ad", "tap Canvas/Popups/GameSelectionPanel/Window/Holes9Btn\n", 90, 0.0f},
        {"the table after the ad", "tap Canvas/Services/HouseAds/HouseInterstitial/Close\nadvance 2.5\n", 1, 1.0f},
        {"a draw from the stock and after", "tap card 36\n", 180, 0.15f},
    };
    for (const Stretch& st : stretches) {
        ASSERT_EQ(session.RunScript(st.start), 0) << st.what;
        for (int i = 0; i < st.frames; ++i) {
            const auto before = window.Pixels();
            if (i > 0) {
                ASSERT_EQ(session.RunScript("advance 0.0166667\n"), 0);
            }
            window.Render(scene, scene.time());
            const float share = window.renderer().lastDrawnShare();
            // The first frame of a stretch shows what started it (the ad opening, say).
            if (i > 0) {
                EXPECT_LE(share, st.share) << st.what << ", frame " << i;
            }
            ASSERT_EQ(OutsideDamage(before, window.Pixels(), kW, window.renderer().damage()), 0)
                << st.what << ", frame " << i;
        }
        EXPECT_EQ(Differing(window.Pixels(),
                            [&] {
                                OffscreenFrame f(kW, kH, lib, desktoptest::Fonts());
                                f.Render(scene, scene.time());
                                return f.Pixels();
                            }()),
                  0)
            << "after " << st.what;
    }
}

// A small hand-made scene: a canvas, a table, and pictures the test moves about.
class Handmade : public ::testing::Test {
protected:
    Handmade() : lib(desktoptest::Fonts()) {
        canvas = scene.CreateObject("Canvas");
        canvas->size = {1280, 720};
        canvas->AddComponent<engine::Canvas>();
        Picture("Table", {0, 0}, {1280, 720}, "bg/0");
        a = Picture("A", {-200, 0}, {100, 140}, "face/0/5");
        b = Picture("B", {-150, 30}, {100, 140}, "back/0");
        turned = Picture("Turned", {200, 0}, {120, 120}, "ui/panel");
        turned->localEulerAngles.z = 30;
        cover = Picture("Cover", {260, 40}, {100, 140}, "face/0/9");
        scene.Load();
    }
    engine::SceneObject* Picture(const char* name, engine::Vec2 at, engine::Vec2 size, const char* sprite) {
        engine::SceneObject* o = scene.CreateObject(name, canvas);
        o->localPosition = {at.x, at.y, 0};
        o->size = size;
        o->AddComponent<engine::Image>()->sprite = sprite;
        return o;
    }
    std::vector<uint8_t> Fresh(bool cull = true) {
        OffscreenFrame f(1366, 768, lib, desktoptest::Fonts());
        f.renderer().SetCullHidden(cull);
        f.Render(scene);
        return f.Pixels();
    }
    engine::Scene scene;
    art::SpriteLibrary lib;
    engine::SceneObject *canvas, *a, *b, *turned, *cover;
};

TEST_F(Handmade, MovesTurnsFadesAndReordersRepaintWhatTheyLeave) {
    OffscreenFrame window(1366, 768, lib, desktoptest::Fonts());
    window.Render(scene);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a move into open table", [&] { a->localPosition.y -= 200; }},
        {"a turn", [&] { turned->localEulerAngles.z += 25; }},
        {"a fade", [&] { b->GetComponent<engine::Image>()->color.a = 0.4f; }},
        {"an order change", [&] { a->SetAsLastSibling(); }},
        {"a picture hidden", [&] { cover->SetActive(false); }},
        {"a new sprite", [&] { a->GetComponent<engine::Image>()->sprite = "face/0/51"; }},
    };
    int n = 0;
    for (const Step& st : steps) {
        const auto before = window.Pixels();
        st.change();
        window.Render(scene);
        EXPECT_FALSE(window.report().fullRedraw) << st.what;
        const auto fresh = Fresh();
        EXPECT_EQ(Differing(window.Pixels(), fresh), 0) << "after " << st.what;
        EXPECT_EQ(OutsideDamage(before, window.Pixels(), 1366, window.renderer().damage()), 0) << "after " << st.what;
        if (Differing(window.Pixels(), fresh) > 0) {
            // Both pictures, to see what was left behind.
            window.WritePng("redraw-failure-" + std::to_string(n) + "-partial.png");
            art::PngWriter::Write("redraw-failure-" + std::to_string(n) + "-full.png", 1366, 768, fresh);
        }
        ++n;
    }
}

TEST_F(Handmade, AStepAskingForSomethingElseInPlaceIsNeverDrawnFromLastFramesLookup) {
    // A frame takes a step's texture from the last frame's lookup when the step asks the same:
    // every field the texture depends on, changed in place between two frames, must show.
    engine::SceneObject* label = scene.CreateObject("Label", canvas);
    label->localPosition = {0, -200, 0};
    label->size = {300, 60};
    auto* text = label->AddComponent<engine::Text>();
    text->text = "12";
    text->color = {1, 1, 1, 1};
    auto* img = a->GetComponent<engine::Image>();
    OffscreenFrame window(1366, 768, lib, desktoptest::Fonts());
    window.Render(scene);
    window.Render(scene);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"a sprite of the same length", [&] { img->sprite = "face/0/6"; }},
        {"the sprite back", [&] { img->sprite = "face/0/5"; }},
        {"a tint",
         [&] {
             img->color = {1, 0.5f, 0.5f, 1};
         }},
        {"a size",
         [&] {
             a->size = {110, 150};
         }},
        {"a text of the same length", [&] { text->text = "13"; }},
        {"a text colour",
         [&] {
             text->color = {1, 0.8f, 0, 1};
         }},
        {"a font size", [&] { text->fontSize = 40; }},
        {"bold", [&] { text->bold = true; }},
        {"an alignment", [&] { text->align = engine::TextAlign::Left; }},
        {"the caches emptied", [&] { window.textures().Clear(), window.texts().Clear(); }},
    };
    for (const Step& st : steps) {
        st.change();
        window.Render(scene);
        EXPECT_EQ(Differing(window.Pixels(), Fresh()), 0) << "after " << st.what;
        // And the frame after, which finds the new lookup.
        window.Render(scene);
        EXPECT_EQ(Differing(window.Pixels(), Fresh()), 0) << "the frame after " << st.what;
    }
}

TEST_F(Handmade, APictureAddedToAnObjectThatHeldNothingDrawnShowsAndChangesTheDigest) {
    // The walks skip the components of objects that hold nothing drawn (a card's own object).
    engine::SceneObject* holder = scene.CreateObject("Holder", canvas);
    holder->localPosition = {0, 150, 0};
    holder->size = {100, 140};
    holder->AddComponent<engine::Button>();
    OffscreenFrame window(1366, 768, lib, desktoptest::Fonts());
    window.Render(scene);
    const uint64_t before = desktop::SceneRenderer::Signature(scene, 1366, 768);
    holder->AddComponent<engine::Image>()->sprite = "face/0/7";
    EXPECT_NE(desktop::SceneRenderer::Signature(scene, 1366, 768), before);
    window.Render(scene);
    EXPECT_EQ(Differing(window.Pixels(), Fresh()), 0);
    const auto& images = window.report().images;
    EXPECT_TRUE(std::any_of(images.begin(), images.end(),
                            [](const desktop::FrameReport::Image& i) { return i.sprite == "face/0/7"; }));
}

TEST_F(Handmade, APictureHalfUnderAnotherIsStillDrawn) {
    // The turned panel is partly under the opaque card: only wholly hidden pictures go.
    EXPECT_EQ(Differing(Fresh(true), Fresh(false)), 0);
    cover->localPosition = turned->localPosition;
    EXPECT_EQ(Differing(Fresh(true), Fresh(false)), 0);
}

TEST_P(Redraw, EveryPictureAFrameDrawsIsAmongThoseMadeReadyAhead) {
    // The table, then a popup over it: each picture drawn was listed, at the size drawn.
    std::set<std::string> ready;
    for (const auto& p : desktop::SceneRenderer::Pictures(session.scene(), W(), H()))
        ready.insert(p.sprite + "@" + std::to_string(p.width) + "x" + std::to_string(p.height));
    EXPECT_GT(ready.size(), 40u);  // the home screen, popups and the ads, not only what shows
    engine::Scene& scene = session.scene();
    for (const char* state : {"", "call OverviewHandleScript ShowSettingPanel\nadvance 0.6\n"}) {
        ASSERT_EQ(session.RunScript(state), 0);
        OffscreenFrame f(W(), H(), lib, desktoptest::Fonts());
        f.Render(scene, scene.time());
        for (const std::string& held : f.textures().Held())
            if (held.rfind("face/", 0) != 0 && held.rfind("back/", 0) != 0) {
                EXPECT_TRUE(ready.count(held)) << held << " after " << state;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Redraw, ::testing::Values(std::pair{1280, 720}, std::pair{1366, 768}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

// A hidden panel, placed and scaled inside a scaled parent, as a screen waits to be shown.
class WarmUp : public ::testing::Test {
protected:
    static constexpr int kW = 1366, kH = 768;
    static constexpr long kMostPixels = 64 * 1024;
    WarmUp() : lib(desktoptest::Fonts()) {
        canvas = scene.CreateObject("Canvas");
        canvas->size = {1280, 720};
        canvas->AddComponent<engine::Canvas>();
        Add(canvas, "Felt", {0, 0}, {1280, 720})->AddComponent<engine::Image>()->sprite = "bg/0";
        engine::SceneObject* holder = Add(canvas, "Holder", {-100, 50}, {600, 400});
        holder->localScale = {1.5f, 1.5f, 1};
        panel = Add(holder, "Panel", {40, -20}, {400, 300});
        panel->localScale = {0.8f, 0.8f, 1};
        icon = Add(panel, "Icon", {-100, 60}, {44, 44});
        icon->AddComponent<engine::Image>()->sprite = "icon/undo";
        engine::SceneObject* label = Add(panel, "Label", {60, 60}, {220, 40});
        auto* text = label->AddComponent<engine::Text>();
        text->text = "Course moves";
        text->fontSize = 23;
        hiddenIcon = Add(panel, "Hint", {0, -60}, {44, 44});
        hiddenIcon->AddComponent<engine::Image>()->sprite = "icon/hint";
        hiddenIcon->SetActive(false);
        // Over the warm-up's limit (300 x 300 units scaled by 1.2 at this window's 1.07).
        Add(panel, "Board", {0, 0}, {300, 300})->AddComponent<engine::Image>()->sprite = "ui/panel";
        panel->SetActive(false);
        scene.Load();
    }
    engine::SceneObject* Add(engine::SceneObject* parent, const char* name, engine::Vec2 at, engine::Vec2 size) {
        engine::SceneObject* o = scene.CreateObject(name, parent);
        o->localPosition = {at.x, at.y, 0};
        o->size = size;
        return o;
    }
    static bool Holds(desktop::TextureCache& cache, const std::string& prefix) {
        for (const std::string& held : cache.Held())
            if (held.rfind(prefix, 0) == 0) return true;
        return false;
    }
    int Walk(OffscreenFrame& f, double now = 1.0) {
        f.renderer().StartWarmUp(scene, *panel, kW, kH, now, kMostPixels);
        int steps = 0;
        while (f.renderer().WarmUpStep()) ++steps;
        return steps;
    }
    engine::Scene scene;
    art::SpriteLibrary lib;
    engine::SceneObject *canvas, *panel, *icon, *hiddenIcon;
};

TEST_F(WarmUp, AWarmedPanelIsShownWithNothingLeftToMakeAndDrawsAsIfCold) {
    OffscreenFrame window(kW, kH, lib, desktoptest::Fonts());
    window.Render(scene, 1.0);
    const auto before = window.Pixels();
    const size_t textsBefore = window.texts().Count();
    // The panel, its icon, its label and the large board: the hidden hint is not walked.
    EXPECT_EQ(Walk(window), 4);
    EXPECT_EQ(Differing(before, window.Pixels()), 0);  // nothing was drawn
    EXPECT_TRUE(Holds(window.textures(), "icon/undo@"));
    EXPECT_FALSE(Holds(window.textures(), "icon/hint@"));
    EXPECT_FALSE(Holds(window.textures(), "ui/panel@"));
    EXPECT_EQ(window.texts().Count(), textsBefore + 1);

    panel->SetActive(true);
    window.Render(scene, 2.0);
    // Only the picture over the limit was made by the frame that showed the panel; the icon and
    // the label were made at the very sizes that frame asked for.
    EXPECT_EQ(window.textures().BuiltThisFrame(), 1);
    EXPECT_TRUE(Holds(window.textures(), "ui/panel@"));
    EXPECT_EQ(window.texts().Count(), textsBefore + 1);
    OffscreenFrame cold(kW, kH, lib, desktoptest::Fonts());
    cold.Render(scene, 2.0);
    EXPECT_EQ(Differing(cold.Pixels(), window.Pixels()), 0);
}

TEST_F(WarmUp, WhatItMakesCountsAsUsedWhenItRan) {
    // The caches drop texts no frame used for 5 s and pictures for 10 s. The last frame was at
    // 1 s and the warm-up ran at 4 s, while nothing was drawn.
    OffscreenFrame window(kW, kH, lib, desktoptest::Fonts());
    window.Render(scene, 1.0);
    Walk(window, 4.0);
    const size_t warmed = window.texts().Count();
    window.Render(scene, 7.0);
    EXPECT_EQ(window.texts().Count(), warmed);
    window.Render(scene, 12.0);
    EXPECT_TRUE(Holds(window.textures(), "icon/undo@"));
}

TEST_F(WarmUp, AnObjectDestroyedDuringTheWalkIsLeftOut) {
    OffscreenFrame window(kW, kH, lib, desktoptest::Fonts());
    window.Render(scene, 1.0);
    window.renderer().StartWarmUp(scene, *panel, kW, kH, 1.0, kMostPixels);
    ASSERT_TRUE(window.renderer().WarmUpStep());  // the panel: its children are queued
    scene.Destroy(icon);
    scene.Step(0);  // frees it
    while (window.renderer().WarmUpStep()) {
    }
    EXPECT_FALSE(Holds(window.textures(), "icon/undo@"));
    EXPECT_EQ(window.renderer().WarmUpStep(), false);
}

TEST(WarmUpGame, TheGamePanelWarmedOnHomeLeavesTheTablesFirstFrameOnlyTheCards) {
    // A session on home with the shipped pacing (no interstitial over the first hole): the game
    // panel is hidden.
    ScreenshotSession home(desktoptest::FontDir(), platform::AppSettings{});
    const art::SpriteLibrary lib(desktoptest::Fonts());
    constexpr int W = 1280, H = 720;
    ASSERT_EQ(home.RunScript("advance 2\n"), 0);
    engine::SceneObject* game = home.ctx().gamePopup;
    ASSERT_NE(game, nullptr);
    ASSERT_FALSE(game->activeInHierarchy());
    OffscreenFrame window(W, H, lib, desktoptest::Fonts());
    window.Render(home.scene(), home.scene().time());
    window.renderer().StartWarmUp(home.scene(), *game, W, H, home.scene().time(), 64 * 1024);
    while (window.renderer().WarmUpStep()) {
    }
    const std::set<std::string> warmed = window.textures().Held();
    ASSERT_EQ(home.RunScript("tap Canvas/Base/HomePanel/PlayBtn\nadvance 0.5\n"
                             "tap Canvas/Popups/GameSelectionPanel/Window/Holes9Btn\nadvance 0.05\n"),
              0);
    ASSERT_TRUE(game->activeInHierarchy());
    window.Render(home.scene(), home.scene().time());
    for (const std::string& held : window.textures().Held()) {
        if (warmed.count(held) || held.rfind("face/", 0) == 0 || held.rfind("back/", 0) == 0 ||
            held.rfind("card/", 0) == 0 || held.rfind("ad/", 0) == 0)
            continue;
        ADD_FAILURE() << held << " was made by the table's first frame";
    }
}

TEST(TextureCacheTest, KeepsOnlyTheFaceSetAndBacksInUse) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    const art::SpriteLibrary lib(desktoptest::Fonts());
    {
        desktop::TextureCache cache(r, lib, true);
        auto frame = [&](double t, std::initializer_list<const char*> ids) {
            cache.BeginFrame(t, 0.5f);
            for (const char* id : ids) EXPECT_NE(cache.Get(id, 50, 70, 0.5f, {}).texture, nullptr) << id;
            cache.EndFrame();
        };
        frame(0, {"face/0/1", "face/0/2", "face/1/1", "back/0", "back/1", "ui/panel"});
        EXPECT_TRUE(cache.Has("face/1/1", 50, 70));
        frame(1, {"face/0/1", "back/0"});
        EXPECT_FALSE(cache.Has("face/1/1", 50, 70));  // another set is in use now
        EXPECT_TRUE(cache.Has("face/0/2", 50, 70));   // same set: kept while off screen
        EXPECT_FALSE(cache.Has("back/1", 50, 70));
        EXPECT_TRUE(cache.Has("ui/panel", 50, 70));
        frame(1 + desktop::TextureCache::kIdleSeconds + 1, {"back/0"});
        EXPECT_FALSE(cache.Has("ui/panel", 50, 70));  // unused for a while
        EXPECT_TRUE(cache.Has("face/0/2", 50, 70));   // the face set stays however long
        // A new pixel density draws everything afresh.
        cache.BeginFrame(20, 0.75f);
        EXPECT_EQ(cache.Count(), 0u);
        cache.EndFrame();
        // Unknown ids give nothing.
        EXPECT_EQ(cache.Get("icon/nothing", 10, 10, 1, {}).texture, nullptr);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

TEST(TextureCacheTest, FramesThatDrawTheSameStillDropWhatGoesIdleOrIsMadeInBetween) {
    // A frame that used just what the last one did leaves out the look for what to drop: what
    // can go without a change of uses must still go.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    const art::SpriteLibrary lib(desktoptest::Fonts());
    {
        desktop::TextureCache cache(r, lib, true);
        double t = 0;
        auto frames = [&](double seconds, bool touch) {
            for (const double end = t + seconds; t < end; t += 0.1) {
                cache.BeginFrame(t, 0.5f);
                desktop::TextureCache::Handle h;
                EXPECT_NE(cache.Get("face/0/1", 50, 70, 0.5f, {}, &h).texture, nullptr);
                if (touch) cache.Touch(h);  // as a step that reuses its lookup
                cache.Get("back/0", 50, 70, 0.5f, {255, 255, 255, 128});
                cache.EndFrame();
            }
        };
        cache.BeginFrame(t, 0.5f);
        cache.Get("ui/panel", 50, 70, 0.5f, {});
        cache.EndFrame();
        frames(desktop::TextureCache::kIdleSeconds - 1, false);
        EXPECT_TRUE(cache.Has("ui/panel", 50, 70));
        frames(2, true);
        EXPECT_FALSE(cache.Has("ui/panel", 50, 70)) << "idle for longer than kIdleSeconds";
        // Made between two frames (as the prewarm does), another face set goes at the next frame.
        cache.Get("face/2/1", 50, 70, 0.5f, {});
        EXPECT_TRUE(cache.Has("face/2/1", 50, 70));
        frames(0.1, true);
        EXPECT_FALSE(cache.Has("face/2/1", 50, 70));
        EXPECT_TRUE(cache.Has("face/0/1", 50, 70));
        EXPECT_EQ(cache.Count(), 3u);  // face/0/1, back/0 and its one tint
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

TEST(TextureCacheTest, BakedTintsKeepOnlyTheCurrentStepOfAFade) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    const art::SpriteLibrary lib(desktoptest::Fonts());
    {
        desktop::TextureCache cache(r, lib, true);
        cache.BeginFrame(0, 1);
        const auto plain = cache.Get("card/glow", 62, 82, 1, {});
        EXPECT_FALSE(plain.baked);
        for (int step = 0; step < 5; ++step) {
            cache.BeginFrame(0.1 * step, 1);
            const auto t = cache.Get("card/glow", 62, 82, 1, {255, 204, 0, static_cast<uint8_t>(50 + step * 40)});
            EXPECT_TRUE(t.baked);
            EXPECT_NE(t.texture, plain.texture);
            cache.EndFrame();
            EXPECT_EQ(cache.Count(), 2u) << "step " << step;  // the picture and one tint
        }
        // A see-through tint hides nothing; an opaque one keeps the picture's opaque middle.
        cache.BeginFrame(1, 1);
        const auto face = cache.Get("face/0/3", 100, 140, 1, {});
        EXPECT_GT(face.opaqueW * face.opaqueH, 100 * 140 * 85 / 100);
        EXPECT_EQ(cache.Get("face/0/3", 100, 140, 1, {255, 255, 255, 128}).opaqueW, 0);
        cache.EndFrame();
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

TEST(Rounding, HalvesGoAwayFromZeroExactlyAsTheLibraryRoundsThem) {
    // Halves and their neighbours (0.49999997 + 0.5 rounds up to 1 in floats: adding a half and
    // truncating would be wrong there), both signs, the edge of whole floats, the far range, NaN.
    const float cases[] = {0,     -0.0f,  0.5f,       -0.5f,      0.49999997f, -0.49999997f, 1.5f,        2.5f,
                           -2.5f, 254.5f, 254.49998f, 8388607.5f, -8388607.5f, 8388608,      16777218.0f, 999999936,
                           1e9f,  -1e9f,  3e9f,       -7.3e18f,   1e30f,       std::nanf("")};
    for (const float v : cases) EXPECT_EQ(desktop::RoundHalfAway(v), std::lround(v)) << v;
    // Every 997th float from -2^25 to 2^25: each fraction, at each scale.
    for (const float sign : {1.0f, -1.0f})
        for (uint32_t bits = 0; bits <= 0x4c000000u; bits += 997) {
            float v = 0;
            std::memcpy(&v, &bits, sizeof v);
            v *= sign;
            ASSERT_EQ(desktop::RoundHalfAway(v), std::lround(v)) << v;
        }
}

TEST(TextLayout, TextsShrinkUntilTheyFitTheirBox) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        desktop::TextRenderer texts(r, desktoptest::Fonts(), true);
        struct Case {
            const char* text;
            float size;
            bool wrap;
            int boxW, boxH;
            bool shrinks;
        };
        const Case cases[] = {
            {"Continue course", 28, false, 400, 60, false},
            {"Continue course", 28, false, 120, 60, true},
            {"A very long line that cannot fit", 40, false, 200, 30, true},
            {"Two\nlines", 30, false, 300, 40, true},
            {"Words that wrap onto several lines inside a narrow box", 24, true, 180, 200, false},
            {"Words that wrap onto several lines inside a narrow box", 24, true, 180, 60, true},
            {"No limits", 30, false, 0, 0, false},
        };
        for (const Case& c : cases) {
            desktop::TextFit fit;
            const auto lines = texts.Layout(c.text, c.size, true, c.wrap, c.boxW, c.boxH, fit);
            EXPECT_TRUE(fit.fits) << c.text;
            if (c.boxW) {
                EXPECT_LE(fit.width, c.boxW) << c.text;
            }
            if (c.boxH) {
                EXPECT_LE(fit.height, c.boxH) << c.text;
            }
            EXPECT_EQ(fit.usedSize < c.size, c.shrinks) << c.text << " at " << fit.usedSize;
            if (c.wrap && c.boxH == 200) {
                EXPECT_GT(lines.size(), 2u);
            }
        }
        // Nothing fits a box one pixel high: the smallest size is used and said not to fit.
        desktop::TextFit fit;
        texts.Layout("Hopeless", 30, false, false, 100, 1, fit);
        EXPECT_FALSE(fit.fits);
        EXPECT_EQ(fit.usedSize, desktop::TextRenderer::kMinimumSize);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

}  // namespace

TEST(TextRendererTest, ABlockIdleForLongerThanTheLimitIsDroppedThoughMostFramesSkipTheLook) {
    // The end of a frame looks through the blocks only once one can have gone idle: each block
    // must still go as soon as it has been idle for longer than kIdleSeconds, and no sooner,
    // whatever order the uses and frame times come in.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    {
        desktop::TextRenderer texts(r, desktoptest::Fonts(), true);
        constexpr double kIdle = desktop::TextRenderer::kIdleSeconds;
        auto get = [&](const char* text, desktop::TextRenderer::Handle* h = nullptr) {
            desktop::TextFit fit;
            bool baked = false;
            EXPECT_NE(texts.Get(text, 20, false, false, engine::TextAlign::Center, 0, 0, {}, fit, baked, h), nullptr);
        };
        desktop::TextRenderer::Handle kept;
        double t = 0;
        // Frames every 0.1 s that use "kept" (through its handle, as a step reusing its lookup).
        auto frames = [&](double until) {
            for (; t < until - 1e-9; t += 0.1) {
                texts.BeginFrame(t);
                texts.Touch(kept);
                texts.EndFrame();
            }
        };
        texts.BeginFrame(t);
        get("kept", &kept);
        get("first");
        texts.EndFrame();
        frames(3);
        texts.BeginFrame(t);
        get("later");  // used at 3
        texts.EndFrame();
        frames(kIdle - 0.05);
        EXPECT_EQ(texts.Count(), 3u) << "nothing idle for longer than the limit yet";
        frames(kIdle + 0.25);
        EXPECT_EQ(texts.Count(), 2u) << "\"first\" idle since 0";
        frames(3 + kIdle - 0.05);
        EXPECT_EQ(texts.Count(), 2u) << "\"later\" used at 3";
        frames(3 + kIdle + 0.25);
        EXPECT_EQ(texts.Count(), 1u) << "\"later\" idle since 3";
        // A use at an earlier time than the frames before it (a warm-up's clock) still counts
        // from that time.
        const double back = t - 2;
        texts.BeginFrame(back);
        get("early");
        texts.EndFrame();
        const uint64_t generation = texts.generation();
        frames(back + kIdle - 0.05);
        EXPECT_EQ(texts.Count(), 2u);
        EXPECT_EQ(texts.generation(), generation);
        frames(back + kIdle + 0.25);
        EXPECT_EQ(texts.Count(), 1u) << "\"early\" idle since " << back;
        EXPECT_GT(texts.generation(), generation);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}
