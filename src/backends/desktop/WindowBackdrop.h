#pragma once
#include <SDL.h>

#include <cstdint>

namespace desktop {

// The first frame of a window, sent in less. A fresh X11 window shows nothing of its own until
// the first picture reaches the server, and sending the whole 1280 x 720 frame costs the server
// a copy and a fault on each page of the shared memory it reads it from. The splash is one flat
// colour but for its middle: the window's background is set to that colour before it is mapped,
// so the server paints it as it maps the window, and only the rectangle that differs is sent.
// The background goes back to none once the frame is sent, so later exposures and resizes behave
// as before. The surface's pixel values are the server's: SDL makes the window surface's format
// from the window's visual.

// The smallest rectangle holding every pixel of a 32-bit surface that differs from its top-left
// pixel, whose value goes to `border`; {0, 0, 0, 0} if the surface is that one colour. A surface
// of another depth, or without pixels, gives the whole surface (nothing is known to be flat).
SDL_Rect ContentBounds(const SDL_Surface& surface, uint32_t& border);

// Maps a hidden window with the frame its software surface holds, through the backdrop: the
// background set to the frame's border colour, the window mapped, the part that differs sent,
// the background put back to none. False, with nothing done, where that would not pay or cannot
// be done: a frame mostly unlike its border, a window not on X11 (Wayland, the browser); false
// too, the window shown, when SDL could not send the rectangle. The caller then shows the window
// (if it is not yet) and sends the whole frame.
bool ShowOverBackdrop(SDL_Window* window, SDL_Surface& surface);

// The same for a frame whose border colour (a pixel value of the window surface's format) and
// middle are known, from the frame's steps (SceneRenderer::backdrop): nothing is scanned, and
// the surface need hold the frame only within `content`. False, with nothing done, for a window
// not on X11; false, the window shown, when SDL could not send the rectangle.
bool ShowOverBackdrop(SDL_Window* window, uint32_t border, const SDL_Rect& content);

// Whether ShowOverBackdrop can work for this window (an X11 one).
bool CanShowOverBackdrop(SDL_Window* window);

}  // namespace desktop
