/*
 * Draws a scene into an SDL surface in memory through a software renderer and hands the picture
 * back as bytes, single pixels or a PNG. The constructor builds a chain of surface, renderer,
 * caches and scene renderer, and stops at the first SDL call that fails, leaving the later members
 * null. Check ok() before using the accessors that dereference them. The reading methods take
 * pixels straight from the surface, so they show what the last Render left there.
 */
#include "backends/desktop/OffscreenFrame.h"

#include <SDL.h>

#include "art/PngWriter.h"

namespace desktop {

OffscreenFrame::OffscreenFrame(int width, int height, const art::SpriteLibrary& library, const art::ArtFonts& fonts)
    : width_(width), height_(height) {
    // The layout of an X11 window's surface (XRGB), so the software renderer takes the same paths
    // as on screen.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface_) return;
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) return;
    textures_ = std::make_unique<TextureCache>(renderer_, library, true);
    texts_ = std::make_unique<TextRenderer>(renderer_, fonts, true);
    // Holds references to both caches, so they are built before it and destroyed after it.
    scene_ = std::make_unique<SceneRenderer>(renderer_, *textures_, *texts_, true);
}

OffscreenFrame::~OffscreenFrame() {
    // Textures belong to the renderer: they go first.
    scene_.reset();
    texts_.reset();
    textures_.reset();
    // The software renderer draws into the surface without owning it, so the surface is freed
    // separately, and last.
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenFrame::Render(engine::Scene& scene, double now, bool force, bool report) {
    if (!renderer_) return;
    scene.input().screenWidth = static_cast<float>(width_);
    scene.input().screenHeight = static_cast<float>(height_);
    scene_->Render(scene, width_, height_, now, report ? &report_ : nullptr, force);
    // SDL may queue drawing commands; without the flush, Pixels and PixelAt could read the surface
    // before they have run.
    SDL_RenderFlush(renderer_);
}

std::vector<uint8_t> OffscreenFrame::Pixels() const {
    std::vector<uint8_t> out;
    if (!surface_) return out;
    out.resize(static_cast<size_t>(width_) * height_ * 4);
    SDL_LockSurface(surface_);
    for (int y = 0; y < height_; ++y) {
        // Rows are pitch bytes apart, which may exceed width * 4, so the step is made on a byte
        // pointer.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                            static_cast<size_t>(y) * surface_->pitch);
        for (int x = 0; x < width_; ++x) {
            uint8_t* o = &out[(static_cast<size_t>(y) * width_ + x) * 4];
            // For example, 0x336699 gives the bytes 0x33, 0x66, 0x99.
            o[0] = static_cast<uint8_t>(row[x] >> 16), o[1] = static_cast<uint8_t>(row[x] >> 8),
            o[2] = static_cast<uint8_t>(row[x]);
            // The window is opaque: whatever alpha the blending left, the picture is not see-through.
            o[3] = 255;
        }
    }
    SDL_UnlockSurface(surface_);
    return out;
}

uint32_t OffscreenFrame::PixelAt(int x, int y) const {
    // A point outside the frame reads as 0, the same as a black pixel.
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                        static_cast<size_t>(y) * surface_->pitch);
    return row[x] & 0xffffff;
}

bool OffscreenFrame::WritePng(const std::string& path, std::string* error) const {
    return art::PngWriter::Write(path, width_, height_, Pixels(), error);
}

}  // namespace desktop
