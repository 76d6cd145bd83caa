#pragma once
#include "engine/Math.h"

namespace engine {
class Scene;
class Canvas;
}  // namespace engine

namespace desktop {

// Where the canvas's reference units land in the window: its centre at the window's centre, one
// unit `scale` pixels, y up in the scene and down on screen.
struct CanvasMap {
    float scale = 1;
    float originX = 0, originY = 0;  // pixel of the reference origin
    float windowWidth = 0, windowHeight = 0;
    engine::Vec2 referenceSize{1280, 720};

    static CanvasMap For(const engine::Canvas* canvas, float windowWidth, float windowHeight);
    // The map of the scene's first canvas (a plain 1:1 map when there is none).
    static CanvasMap ForScene(const engine::Scene& scene, float windowWidth, float windowHeight);

    float PixelX(float x) const { return originX + x * scale; }
    float PixelY(float y) const { return originY - y * scale; }
    engine::Vec2 ToReference(float px, float py) const { return {(px - originX) / scale, (originY - py) / scale}; }
};

}  // namespace desktop
