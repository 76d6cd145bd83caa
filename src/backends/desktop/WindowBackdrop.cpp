#include "backends/desktop/WindowBackdrop.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace desktop {

namespace {

// Rows are compared whole against a row of the one colour (memcmp runs several pixels a step):
// the scan of a 1280 x 720 frame is a fraction of a millisecond.
bool RowIsFlat(const uint32_t* row, const std::vector<uint32_t>& flat) {
    return std::memcmp(row, flat.data(), flat.size() * sizeof(uint32_t)) == 0;
}

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
bool X11Window(SDL_Window* window, Display*& display, Window& xwindow) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
    return display != nullptr && xwindow != 0;
}
#endif

}  // namespace

SDL_Rect ContentBounds(const SDL_Surface& surface, uint32_t& border) {
    const SDL_Rect whole{0, 0, std::max(0, surface.w), std::max(0, surface.h)};
    border = 0;
    if (!surface.pixels || !surface.format || surface.format->BytesPerPixel != 4 || surface.w <= 0 || surface.h <= 0 ||
        surface.pitch < surface.w * 4)
        return whole;
    const auto* base = static_cast<const uint8_t*>(surface.pixels);
    auto row = [&](int y) { return reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * surface.pitch); };
    border = row(0)[0];
    const std::vector<uint32_t> flat(static_cast<size_t>(surface.w), border);
    int top = 0;
    while (top < surface.h && RowIsFlat(row(top), flat)) ++top;
    if (top == surface.h) return SDL_Rect{0, 0, 0, 0};
    int bottom = surface.h - 1;
    while (RowIsFlat(row(bottom), flat)) --bottom;
    int left = surface.w, right = -1;
    for (int y = top; y <= bottom; ++y) {
        const uint32_t* r = row(y);
        for (int x = 0; x < left; ++x)
            if (r[x] != border) {
                left = x;
                break;
            }
        for (int x = surface.w - 1; x > right; --x)
            if (r[x] != border) {
                right = x;
                break;
            }
    }
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

bool CanShowOverBackdrop(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
    Display* display = nullptr;
    Window xwindow = 0;
    return X11Window(window, display, xwindow);
#else
    (void)window;
    return false;
#endif
}

bool ShowOverBackdrop(SDL_Window* window, uint32_t border, const SDL_Rect& content) {
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
    Display* display = nullptr;
    Window xwindow = 0;
    if (!X11Window(window, display, xwindow)) return false;
    XSetWindowBackground(display, xwindow, border);
    // The server takes a connection's requests in order: mapped first, the window then takes the
    // rectangle, and it shows after one round trip instead of SDL's four (the map waited for,
    // a sync, the focus, the copy's sync). SDL_ShowWindow then finds it mapped. Under a window
    // manager the map waits for it (SDL_ShowWindow waits too, so the background is still the
    // colour when it comes), the rectangle can land before, and the exposure that follows the map
    // has the game draw the frame again.
    XMapRaised(display, xwindow);
    const bool sent = content.w <= 0 || content.h <= 0 || SDL_UpdateWindowSurfaceRects(window, &content, 1) == 0;
    SDL_ShowWindow(window);
    XSetWindowBackgroundPixmap(display, xwindow, None);
    XFlush(display);
    return sent;
#else
    (void)window;
    (void)border;
    (void)content;
    return false;
#endif
}

bool ShowOverBackdrop(SDL_Window* window, SDL_Surface& surface) {
    uint32_t border = 0;
    const SDL_Rect content = ContentBounds(surface, border);
    // Below half the window the server's fill and the smaller copy cost less than the whole copy.
    if (static_cast<long>(content.w) * content.h >= static_cast<long>(surface.w) * surface.h / 2) return false;
    return ShowOverBackdrop(window, border, content);
}

}  // namespace desktop
