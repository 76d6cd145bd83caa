#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "backends/desktop/WindowBackdrop.h"

namespace {

constexpr uint32_t kFelt = 0xff0e3a26u;
constexpr uint32_t kInk = 0xfff5eddcu;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// A 32-bit surface over `pixels`, rows `pitchPixels` apart: the pixels past the width are padding.
Surface Over(std::vector<uint32_t>& pixels, int w, int h, int pitchPixels) {
    return Surface(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, pitchPixels * 4, SDL_PIXELFORMAT_RGB888));
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST(WindowBackdrop, ContentBoundsHoldEveryPixelUnlikeTheBorder) {
    constexpr int kW = 12, kH = 9, kPitch = 14;
    struct Dot {
        int x, y;
    };
    struct Case {
        const char* what;
        std::vector<Dot> dots;
        SDL_Rect bounds;
    } cases[] = {
        {"one colour", {}, {0, 0, 0, 0}},
        {"one pixel in the middle", {{5, 4}}, {5, 4, 1, 1}},
        {"a logo and a line of text apart", {{3, 2}, {8, 3}, {4, 7}}, {3, 2, 6, 6}},
        {"touching the right and bottom edges", {{11, 8}, {6, 5}}, {6, 5, 6, 4}},
        {"the first row and column", {{0, 3}, {4, 0}}, {0, 0, 5, 4}},
    };
    for (const Case& c : cases) {
        // The padding past each row's width holds other colours, which must not count.
        std::vector<uint32_t> pixels(static_cast<size_t>(kPitch) * kH, kFelt);
        for (int y = 0; y < kH; ++y) pixels[static_cast<size_t>(y) * kPitch + kW] = kInk;
        for (const Dot& d : c.dots) pixels[static_cast<size_t>(d.y) * kPitch + d.x] = kInk;
        Surface s = Over(pixels, kW, kH, kPitch);
        ASSERT_TRUE(s) << SDL_GetError();
        uint32_t border = 0;
        const SDL_Rect got = desktop::ContentBounds(*s, border);
        EXPECT_TRUE(SameRect(got, c.bounds)) << c.what << ": " << got.x << "," << got.y << " " << got.w << "x" << got.h;
        EXPECT_EQ(border, kFelt) << c.what;
    }
}

TEST(WindowBackdrop, ATopLeftPixelOfContentIsTheBorderAndTheRestIsSent) {
    // The server paints the top-left pixel's colour everywhere: whatever differs from it is sent.
    std::vector<uint32_t> pixels(6 * 4, kFelt);
    pixels[0] = kInk;
    Surface s = Over(pixels, 6, 4, 6);
    ASSERT_TRUE(s);
    uint32_t border = 0;
    EXPECT_TRUE(SameRect(desktop::ContentBounds(*s, border), SDL_Rect{0, 0, 6, 4}));
    EXPECT_EQ(border, kInk);
}

TEST(WindowBackdrop, SurfacesItCannotReadAreSentWhole) {
    Surface rgb565(SDL_CreateRGBSurfaceWithFormat(0, 8, 5, 16, SDL_PIXELFORMAT_RGB565));
    ASSERT_TRUE(rgb565);
    uint32_t border = 7;
    EXPECT_TRUE(SameRect(desktop::ContentBounds(*rgb565, border), SDL_Rect{0, 0, 8, 5}));
    EXPECT_EQ(border, 0u);

    SDL_Surface empty{};
    empty.w = 4, empty.h = 3;
    EXPECT_TRUE(SameRect(desktop::ContentBounds(empty, border), SDL_Rect{0, 0, 4, 3}));
}

// On an X11 display (the tests run under Xvfb) the window shows the whole frame, the part the
// server painted as the background included, and later exposures are left to the game again.
TEST(WindowBackdrop, TheMappedWindowShowsTheWholeFrame) {
    // The window surface as the game has it without a graphics device: SDL's own X11 framebuffer,
    // which sends just the rectangles asked for.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no display: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("backdrop", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    ASSERT_EQ(surface->format->BytesPerPixel, 4);
    const uint32_t felt = SDL_MapRGB(surface->format, 0x0e, 0x3a, 0x26);
    const uint32_t ink = SDL_MapRGB(surface->format, 0xf5, 0xed, 0xdc);
    SDL_FillRect(surface, nullptr, felt);
    const SDL_Rect logo{20, 10, 16, 12};
    SDL_FillRect(surface, &logo, ink);

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    const bool onX11 = SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
    ASSERT_EQ(desktop::ShowOverBackdrop(window, *surface), onX11);
    if (onX11) {
        Display* display = info.info.x11.display;
        const Window xwindow = info.info.x11.window;
        XSync(display, False);
        XImage* shown = XGetImage(display, xwindow, 0, 0, 64, 48, AllPlanes, ZPixmap);
        ASSERT_NE(shown, nullptr);
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const bool inLogo = x >= logo.x && x < logo.x + logo.w && y >= logo.y && y < logo.y + logo.h;
                if (XGetPixel(shown, x, y) != (inLogo ? ink : felt)) ++wrong;
            }
        XDestroyImage(shown);
        EXPECT_EQ(wrong, 0);
        // The background is none again: clearing the window leaves the logo where it is.
        XClearWindow(display, xwindow);
        XSync(display, False);
        XImage* cleared = XGetImage(display, xwindow, logo.x, logo.y, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(cleared, nullptr);
        EXPECT_EQ(XGetPixel(cleared, 0, 0), ink);
        XDestroyImage(cleared);
    }
    // A frame mostly unlike its border is left to the caller, shown whole.
    SDL_FillRect(surface, nullptr, ink);
    SDL_Window* other = SDL_CreateWindow("whole", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
    ASSERT_NE(other, nullptr);
    SDL_Surface* busy = SDL_GetWindowSurface(other);
    ASSERT_NE(busy, nullptr);
    for (int y = 0; y < 48; ++y) {
        const SDL_Rect stripe{0, y, 64, 1};
        SDL_FillRect(busy, &stripe, (y % 2) ? ink : felt);
    }
    EXPECT_FALSE(desktop::ShowOverBackdrop(other, *busy));
    EXPECT_FALSE(SDL_GetWindowFlags(other) & SDL_WINDOW_SHOWN);
    // No window to show: nothing done, even for a flat frame.
    SDL_FillRect(busy, nullptr, felt);
    EXPECT_FALSE(desktop::ShowOverBackdrop(nullptr, *busy));
    SDL_DestroyWindow(other);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
