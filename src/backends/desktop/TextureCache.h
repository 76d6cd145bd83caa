#pragma once
#include <cstddef>
#include <map>
#include <set>
#include <string>

#include "art/SpriteLibrary.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace desktop {

// Sprite textures, drawn by the art code on first use at the size they are shown at and kept
// while they are in use. Only the face set and the backs on screen stay: when a frame draws faces
// of one set, faces of the other sets go; when it draws backs, backs it did not draw go. Any
// other texture goes after it has not been drawn for a while. A change of pixel density drops
// everything, so the next frame draws it all afresh at the new size.
class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, const art::SpriteLibrary& library);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    void BeginFrame(double now, float pixelScale);
    // The texture of `id` drawn for `width` x `height` pixels, or nullptr for an unknown id.
    SDL_Texture* Get(const std::string& id, int width, int height, float pixelScale);
    void EndFrame();
    void Clear();

    size_t Count() const { return entries_.size(); }
    size_t Bytes() const { return bytes_; }
    int BuiltThisFrame() const { return builtThisFrame_; }
    // Ids (with their size) that are held now; for tests.
    std::set<std::string> Held() const;

    // Textures unused this long (seconds) are dropped.
    static constexpr double kIdleSeconds = 10.0;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::string id, group;
        size_t bytes = 0;
        double lastUsed = 0;
        bool usedThisFrame = false;
    };
    void Drop(std::map<std::string, Entry>::iterator it);

    SDL_Renderer* renderer_;
    const art::SpriteLibrary& library_;
    std::map<std::string, Entry> entries_;
    std::set<std::string> unknown_;  // ids already found unknown, so they are not built again
    size_t bytes_ = 0;
    double now_ = 0;
    float scale_ = 0;
    int builtThisFrame_ = 0;
};

}  // namespace desktop
