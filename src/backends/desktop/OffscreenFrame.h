#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "art/SpriteLibrary.h"
#include "backends/desktop/SceneRenderer.h"
#include "engine/Scene.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace desktop {

// A frame of the scene drawn with SDL's software renderer into memory: no window, no display.
// Used for --screenshot, the screenshot tests and the pictures in docs/.
class OffscreenFrame {
public:
    OffscreenFrame(int width, int height, const art::SpriteLibrary& library, const art::ArtFonts& fonts);
    ~OffscreenFrame();
    OffscreenFrame(const OffscreenFrame&) = delete;
    OffscreenFrame& operator=(const OffscreenFrame&) = delete;

    bool ok() const { return renderer_ != nullptr; }
    // Draws the scene (its input's screen size is set to this frame's size first). Later frames
    // redraw only what changed, as the window does; `force` draws everything. Without `report`
    // the frame is drawn as the window draws it, with no report() made (for measuring).
    void Render(engine::Scene& scene, double now = 0, bool force = false, bool report = true);
    const FrameReport& report() const { return report_; }
    SceneRenderer& renderer() { return *scene_; }
    const SceneRenderer& renderer() const { return *scene_; }
    TextureCache& textures() { return *textures_; }
    TextRenderer& texts() { return *texts_; }
    // Straight RGBA bytes of the last frame.
    std::vector<uint8_t> Pixels() const;
    // 0xRRGGBB of one pixel of the last frame.
    uint32_t PixelAt(int x, int y) const;
    bool WritePng(const std::string& path, std::string* error = nullptr) const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextRenderer> texts_;
    std::unique_ptr<SceneRenderer> scene_;
    FrameReport report_;
};

}  // namespace desktop
