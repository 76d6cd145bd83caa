#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "backends/desktop/CanvasMap.h"
#include "backends/desktop/TextRenderer.h"
#include "backends/desktop/TextureCache.h"
#include "engine/Scene.h"

struct SDL_Renderer;

namespace desktop {

// What one frame drew, in window pixels; filled only when asked for (tests, screenshots).
struct FrameReport {
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
    };
    struct Image {
        std::string path, sprite;
        Rect rect;
        float angle = 0;
        float alpha = 1;
    };
    struct Text {
        std::string path, text;
        Rect box;   // the object's rectangle
        Rect block;  // where the laid-out text went
        TextFit fit;
        bool clipped = false;  // drawn inside a scroll view's clip
    };
    std::vector<Image> images;
    std::vector<Text> texts;
    CanvasMap map;
    uint32_t clearColor = 0;  // 0xRRGGBB
};

// Draws the scene tree with the SDL renderer: active objects only, children in sibling order,
// images (sprite, colour, alpha) and texts in their rectangles, with scale and rotation. Each
// canvas maps its reference units to the window with its scale factor; a picture that covers the
// whole canvas (table, dimmer, splash) covers the whole window, and the window's clear colour is
// the table colour of the theme on show.
class SceneRenderer {
public:
    SceneRenderer(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& texts);

    void Render(const engine::Scene& scene, int width, int height, double now, FrameReport* report = nullptr);
    // A digest of everything that decides what a frame shows; equal digests draw equal frames.
    static uint64_t Signature(const engine::Scene& scene, int width, int height);

private:
    struct State {
        engine::Vec3 position;  // world, reference units
        engine::Vec3 scale{1, 1, 1};
        float angle = 0;  // degrees, counter-clockwise
        bool clipped = false;
    };
    void DrawObject(const engine::SceneObject& o, const State& parent, const engine::Vec3* overridePosition);
    void DrawImage(const engine::SceneObject& o, const engine::Image& img, const State& s);
    void DrawText(const engine::SceneObject& o, const engine::Text& txt, const State& s);
    void DrawScrollContent(const engine::SceneObject& view, const engine::ScrollView& sv, const State& s);
    bool CoversCanvas(const engine::SceneObject& o, const State& s) const;

    SDL_Renderer* renderer_;
    TextureCache& textures_;
    TextRenderer& texts_;
    CanvasMap map_;
    FrameReport* report_ = nullptr;
};

}  // namespace desktop
