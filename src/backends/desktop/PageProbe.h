#pragma once
#include <functional>
#include <string>

#include "backends/desktop/CanvasMap.h"
#include "platform/wiring/WiringContext.h"

namespace desktop {

// A read-only look at the running game for the browser test (tests/web/), so it never guesses
// pixels: which panels are up, the header's texts, the table model, the stored settings, and
// where each card lies in the pixels the game draws into (top-left origin, y down). The test taps
// with real pointer and touch events at those places; nothing here changes the game.
//   path empty: {"frame", "canvas":[w,h], "panels", "game", "deck", "cards", "settings"}
//   path "Canvas/...": {"path", "found", "shown", "rect":[x,y,w,h], "text"} of that scene object
std::string PageProbe(const quillory::WiringContext& ctx, const CanvasMap& map, const std::string& path);

// In the web build, the page's exported quillory_probe() answers through `probe` for the path the
// page wrote at quillory_probe_path() (a no-op on the desktop).
void ExposePageProbe(std::function<std::string(const std::string& path)> probe);

}  // namespace desktop
