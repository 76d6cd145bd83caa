#include "backends/desktop/TextureCache.h"

#include <SDL.h>

#include <cmath>
#include <vector>

namespace desktop {

TextureCache::TextureCache(SDL_Renderer* renderer, const art::SpriteLibrary& library) : renderer_(renderer), library_(library) {}

TextureCache::~TextureCache() { Clear(); }

void TextureCache::Clear() {
    for (auto& [key, e] : entries_)
        if (e.texture) SDL_DestroyTexture(e.texture);
    entries_.clear();
    bytes_ = 0;
}

void TextureCache::Drop(std::map<std::string, Entry>::iterator it) {
    if (it->second.texture) SDL_DestroyTexture(it->second.texture);
    bytes_ -= it->second.bytes;
    entries_.erase(it);
}

void TextureCache::BeginFrame(double now, float pixelScale) {
    now_ = now;
    builtThisFrame_ = 0;
    // A new pixel density: everything is redrawn at its new size.
    if (scale_ != 0 && std::fabs(pixelScale - scale_) > 1e-4f) Clear();
    scale_ = pixelScale;
    for (auto& [key, e] : entries_) e.usedThisFrame = false;
}

SDL_Texture* TextureCache::Get(const std::string& id, int width, int height, float pixelScale) {
    if (width <= 0 || height <= 0 || id.empty()) return nullptr;
    const std::string key = id + "@" + std::to_string(width) + "x" + std::to_string(height);
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        if (unknown_.count(id)) return nullptr;
        const art::Bitmap bitmap = library_.Build(id, width, height, pixelScale);
        if (bitmap.empty()) {
            unknown_.insert(id);
            SDL_Log("quillory: no art for sprite \"%s\"", id.c_str());
            return nullptr;
        }
        SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, bitmap.width(), bitmap.height());
        if (!tex) return nullptr;
        const std::vector<uint8_t> rgba = bitmap.StraightRgba();
        SDL_UpdateTexture(tex, nullptr, rgba.data(), bitmap.width() * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        Entry e;
        e.texture = tex;
        e.id = id;
        e.group = art::SpriteLibrary::Group(id);
        e.bytes = rgba.size();
        bytes_ += e.bytes;
        ++builtThisFrame_;
        it = entries_.emplace(key, std::move(e)).first;
    }
    it->second.usedThisFrame = true;
    it->second.lastUsed = now_;
    return it->second.texture;
}

void TextureCache::EndFrame() {
    std::set<std::string> faceSetsUsed;
    bool backsUsed = false;
    for (const auto& [key, e] : entries_) {
        if (!e.usedThisFrame) continue;
        if (e.group.rfind("face/", 0) == 0) faceSetsUsed.insert(e.group);
        if (e.group == "back") backsUsed = true;
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        const Entry& e = it->second;
        bool drop = false;
        if (!e.usedThisFrame) {
            if (e.group.rfind("face/", 0) == 0)
                drop = !faceSetsUsed.empty() && !faceSetsUsed.count(e.group);
            else if (e.group == "back")
                drop = backsUsed;
            if (now_ - e.lastUsed > kIdleSeconds) drop = true;
        }
        if (drop)
            Drop(it++);
        else
            ++it;
    }
}

std::set<std::string> TextureCache::Held() const {
    std::set<std::string> out;
    for (const auto& [key, e] : entries_) out.insert(key);
    return out;
}

}  // namespace desktop
