#include "backends/desktop/SceneRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "art/TableArt.h"
#include "engine/Ui.h"

namespace desktop {

namespace {

// Rasters are drawn at the object's size times its scale rounded to a quarter octave, so a steady
// scale (a popup at 0.82) stays sharp and an animated one rebuilds its picture only a few times.
float QuantizedScale(float s) {
    s = std::fabs(s);
    if (s < 1e-4f) return 0;
    const float q = std::exp2(std::round(std::log2(s) * 4) / 4);
    return std::clamp(q, 0.25f, 4.0f);
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

const engine::Image* ImageOf(const engine::SceneObject& o) {
    for (const auto& c : o.components())
        if (!c->IsDestroyed())
            if (auto* i = dynamic_cast<const engine::Image*>(c.get())) return i;
    return nullptr;
}

template <class T>
const T* Find(const engine::SceneObject& o) {
    for (const auto& c : o.components())
        if (!c->IsDestroyed())
            if (auto* t = dynamic_cast<const T*>(c.get())) return t;
    return nullptr;
}

// The theme of the first table background on show, or -1.
int ShownTheme(const engine::SceneObject& o) {
    if (!o.activeSelf()) return -1;
    if (const engine::Image* img = ImageOf(o))
        if (img->sprite.rfind("bg/", 0) == 0 && img->color.a > 0) return img->sprite == "bg/1" ? 1 : 0;
    for (const auto& c : o.children()) {
        const int t = ShownTheme(*c);
        if (t >= 0) return t;
    }
    return -1;
}

struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void F(float v) { Bytes(&v, sizeof v); }
    void V(const engine::Vec3& v) { F(v.x), F(v.y), F(v.z); }
    void C(const engine::Color& c) { F(c.r), F(c.g), F(c.b), F(c.a); }
    void S(const std::string& s) {
        const size_t n = s.size();
        Bytes(&n, sizeof n);
        Bytes(s.data(), n);
    }
};

void HashObject(Hasher& hs, const engine::SceneObject& o) {
    if (!o.activeSelf()) return;
    const void* p = &o;
    hs.Bytes(&p, sizeof p);
    hs.V(o.localPosition), hs.V(o.localScale), hs.V(o.localEulerAngles);
    hs.F(o.size.x), hs.F(o.size.y);
    for (const auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        if (auto* img = dynamic_cast<const engine::Image*>(c.get())) {
            hs.S(img->sprite), hs.C(img->color);
        } else if (auto* t = dynamic_cast<const engine::Text*>(c.get())) {
            hs.S(t->text), hs.C(t->color), hs.F(t->fontSize);
            const int flags = (t->bold ? 1 : 0) | (t->wrap ? 2 : 0) | (static_cast<int>(t->align) << 2);
            hs.Bytes(&flags, sizeof flags);
        } else if (auto* sv = dynamic_cast<const engine::ScrollView*>(c.get())) {
            hs.F(static_cast<float>(sv->verticalNormalizedPosition)), hs.F(sv->lineSpacing);
        }
    }
    const int n = o.childCount();
    hs.Bytes(&n, sizeof n);
    for (const auto& ch : o.children()) HashObject(hs, *ch);
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, TextureCache& textures, TextRenderer& texts)
    : renderer_(renderer), textures_(textures), texts_(texts) {}

uint64_t SceneRenderer::Signature(const engine::Scene& scene, int width, int height) {
    Hasher hs;
    hs.Bytes(&width, sizeof width);
    hs.Bytes(&height, sizeof height);
    for (const auto& c : const_cast<engine::Scene&>(scene).root()->children()) {
        if (const auto* canvas = Find<engine::Canvas>(*c)) hs.F(canvas->matchWidthOrHeight);
        HashObject(hs, *c);
    }
    return hs.h;
}

bool SceneRenderer::CoversCanvas(const engine::SceneObject& o, const State& s) const {
    if (std::fabs(std::fmod(s.angle, 360.0f)) > 0.01f) return false;
    const float w = std::fabs(o.size.x * s.scale.x), h = std::fabs(o.size.y * s.scale.y);
    return w >= map_.referenceSize.x - 0.5f && h >= map_.referenceSize.y - 0.5f && std::fabs(s.position.x) < 0.5f &&
           std::fabs(s.position.y) < 0.5f;
}

void SceneRenderer::Render(const engine::Scene& scene, int width, int height, double now, FrameReport* report) {
    report_ = report;
    const engine::SceneObject* root = const_cast<engine::Scene&>(scene).root();
    map_ = CanvasMap::ForScene(scene, static_cast<float>(width), static_cast<float>(height));
    int theme = -1;
    for (const auto& c : root->children())
        if (theme < 0) theme = ShownTheme(*c);
    const art::Rgba table = art::TableArt::TableColor(theme < 0 ? 0 : theme);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, Byte(table.r), Byte(table.g), Byte(table.b), 255);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    if (report_) {
        report_->map = map_;
        report_->clearColor = (static_cast<uint32_t>(Byte(table.r)) << 16) | (static_cast<uint32_t>(Byte(table.g)) << 8) | Byte(table.b);
    }
    textures_.BeginFrame(now, map_.scale);
    texts_.BeginFrame(now);
    for (const auto& c : root->children()) {
        if (const auto* canvas = Find<engine::Canvas>(*c)) map_ = CanvasMap::For(canvas, static_cast<float>(width), static_cast<float>(height));
        DrawObject(*c, State{}, nullptr);
    }
    textures_.EndFrame();
    texts_.EndFrame();
    report_ = nullptr;
}

void SceneRenderer::DrawObject(const engine::SceneObject& o, const State& parent, const engine::Vec3* overridePosition) {
    if (!o.activeSelf()) return;
    const engine::Vec3 local = overridePosition ? *overridePosition : o.localPosition;
    State s;
    s.position = {parent.position.x + local.x * parent.scale.x, parent.position.y + local.y * parent.scale.y,
                  parent.position.z + local.z * parent.scale.z};
    s.scale = {parent.scale.x * o.localScale.x, parent.scale.y * o.localScale.y, parent.scale.z * o.localScale.z};
    s.angle = parent.angle + o.localEulerAngles.z;
    s.clipped = parent.clipped;
    const engine::ScrollView* scroll = nullptr;
    for (const auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        if (auto* img = dynamic_cast<const engine::Image*>(c.get()))
            DrawImage(o, *img, s);
        else if (auto* txt = dynamic_cast<const engine::Text*>(c.get()))
            DrawText(o, *txt, s);
        else if (auto* sv = dynamic_cast<const engine::ScrollView*>(c.get()))
            scroll = sv;
    }
    if (scroll) {
        DrawScrollContent(o, *scroll, s);
        return;
    }
    for (const auto& ch : o.children()) DrawObject(*ch, s, nullptr);
}

void SceneRenderer::DrawImage(const engine::SceneObject& o, const engine::Image& img, const State& s) {
    const float alpha = std::clamp(img.color.a, 0.0f, 1.0f);
    if (alpha <= 0.002f) return;
    const float k = map_.scale;
    const float qx = QuantizedScale(s.scale.x), qy = QuantizedScale(s.scale.y);
    if (qx == 0 || qy == 0 || o.size.x <= 0 || o.size.y <= 0) return;
    SDL_FRect dst;
    int rasterW = 0, rasterH = 0;
    const bool cover = CoversCanvas(o, s);
    if (cover) {
        dst = {0, 0, map_.windowWidth, map_.windowHeight};
        rasterW = static_cast<int>(std::lround(map_.windowWidth));
        rasterH = static_cast<int>(std::lround(map_.windowHeight));
    } else {
        const float w = std::fabs(o.size.x * s.scale.x) * k, h = std::fabs(o.size.y * s.scale.y) * k;
        dst = {map_.PixelX(s.position.x) - w / 2, map_.PixelY(s.position.y) - h / 2, w, h};
        rasterW = std::max(1, static_cast<int>(std::lround(o.size.x * k * qx)));
        rasterH = std::max(1, static_cast<int>(std::lround(o.size.y * k * qy)));
    }
    if (dst.x > map_.windowWidth || dst.y > map_.windowHeight || dst.x + dst.w < 0 || dst.y + dst.h < 0) {
        if (std::fabs(std::fmod(s.angle, 360.0f)) < 0.01f) return;
    }
    const uint8_t r = Byte(img.color.r), g = Byte(img.color.g), b = Byte(img.color.b), a = Byte(alpha);
    const double angle = -s.angle;  // the scene turns counter-clockwise, SDL clockwise
    if (img.sprite.empty()) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        if (std::fabs(std::fmod(s.angle, 360.0f)) < 0.01f) {
            SDL_SetRenderDrawColor(renderer_, r, g, b, a);
            SDL_RenderFillRectF(renderer_, &dst);
        } else {
            const float cx = dst.x + dst.w / 2, cy = dst.y + dst.h / 2;
            const float rad = static_cast<float>(angle * 3.14159265358979 / 180.0);
            const float cs = std::cos(rad), sn = std::sin(rad);
            SDL_Vertex v[4];
            const float hx[4] = {-1, 1, 1, -1}, hy[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                const float x = hx[i] * dst.w / 2, y = hy[i] * dst.h / 2;
                v[i].position = {cx + x * cs - y * sn, cy + x * sn + y * cs};
                v[i].color = {r, g, b, a};
                v[i].tex_coord = {0, 0};
            }
            const int idx[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(renderer_, nullptr, v, 4, idx, 6);
        }
    } else {
        SDL_Texture* tex = textures_.Get(img.sprite, rasterW, rasterH, k * std::min(qx, qy));
        if (!tex) return;
        SDL_SetTextureColorMod(tex, r, g, b);
        SDL_SetTextureAlphaMod(tex, a);
        const SDL_RendererFlip flip = static_cast<SDL_RendererFlip>((s.scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) |
                                                                    (s.scale.y < 0 ? SDL_FLIP_VERTICAL : 0));
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, nullptr, flip);
    }
    if (report_) report_->images.push_back({o.Path(), img.sprite, {dst.x, dst.y, dst.w, dst.h}, s.angle, alpha});
}

void SceneRenderer::DrawText(const engine::SceneObject& o, const engine::Text& txt, const State& s) {
    if (txt.text.empty() || txt.color.a <= 0.002f) return;
    const float k = map_.scale;
    const float qx = QuantizedScale(s.scale.x), qy = QuantizedScale(s.scale.y);
    if (qx == 0 || qy == 0) return;
    const int boxW = o.size.x > 0 ? static_cast<int>(std::floor(o.size.x * k * qx)) : 0;
    const int boxH = o.size.y > 0 ? static_cast<int>(std::floor(o.size.y * k * qy)) : 0;
    TextFit fit;
    SDL_Texture* tex = texts_.Get(txt.text, txt.fontSize * k * qy, txt.bold, txt.wrap, txt.align, boxW, boxH, fit);
    if (!tex) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    // From raster pixels to window pixels.
    const float fx = std::fabs(s.scale.x) / qx, fy = std::fabs(s.scale.y) / qy;
    const float cx = map_.PixelX(s.position.x), cy = map_.PixelY(s.position.y);
    const float bw = boxW * fx, bh = boxH * fy;
    const float w = tw * fx, h = th * fy;
    float x = cx - w / 2;
    if (boxW > 0 && txt.align == engine::TextAlign::Left) x = cx - bw / 2;
    if (boxW > 0 && txt.align == engine::TextAlign::Right) x = cx + bw / 2 - w;
    const SDL_FRect dst{x, cy - h / 2, w, h};
    SDL_SetTextureColorMod(tex, Byte(txt.color.r), Byte(txt.color.g), Byte(txt.color.b));
    SDL_SetTextureAlphaMod(tex, Byte(txt.color.a));
    // Turned texts turn about their object's centre.
    const SDL_FPoint centre{cx - dst.x, cy - dst.y};
    SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, -s.angle, &centre, SDL_FLIP_NONE);
    if (report_)
        report_->texts.push_back({o.Path(), txt.text, {cx - bw / 2, cy - bh / 2, bw, bh}, {dst.x, dst.y, dst.w, dst.h}, fit, s.clipped});
}

void SceneRenderer::DrawScrollContent(const engine::SceneObject& view, const engine::ScrollView& sv, const State& s) {
    const float k = map_.scale;
    const float w = std::fabs(view.size.x * s.scale.x) * k, h = std::fabs(view.size.y * s.scale.y) * k;
    SDL_Rect clip{static_cast<int>(std::floor(map_.PixelX(s.position.x) - w / 2)), static_cast<int>(std::floor(map_.PixelY(s.position.y) - h / 2)),
                  static_cast<int>(std::ceil(w)), static_cast<int>(std::ceil(h))};
    SDL_Rect previous;
    const bool hadClip = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &previous);
    if (hadClip) SDL_IntersectRect(&clip, &previous, &clip);
    SDL_RenderSetClipRect(renderer_, &clip);
    State inner = s;
    inner.clipped = true;
    const engine::SceneObject* content = sv.content.get();
    for (const auto& ch : view.children()) {
        if (ch.get() != content || sv.lineSpacing <= 0) {
            DrawObject(*ch, inner, nullptr);
            continue;
        }
        // The content's children stacked from the top, the whole scrolled by the position.
        if (!content->activeSelf()) continue;
        State cs;
        cs.position = {s.position.x + content->localPosition.x * s.scale.x, s.position.y + content->localPosition.y * s.scale.y,
                       s.position.z + content->localPosition.z * s.scale.z};
        cs.scale = {s.scale.x * content->localScale.x, s.scale.y * content->localScale.y, s.scale.z * content->localScale.z};
        cs.angle = s.angle + content->localEulerAngles.z;
        cs.clipped = true;
        for (const auto& c : content->components()) {
            if (c->IsDestroyed()) continue;
            if (auto* img = dynamic_cast<const engine::Image*>(c.get())) DrawImage(*content, *img, cs);
        }
        int n = 0;
        for (const auto& line : content->children())
            if (line->activeSelf()) ++n;
        const float total = n * sv.lineSpacing, viewH = view.size.y;
        const float shift = static_cast<float>(1.0 - std::clamp(sv.verticalNormalizedPosition, 0.0, 1.0)) * std::max(0.0f, total - viewH);
        const float top = viewH / 2 - content->localPosition.y;
        int i = 0;
        for (const auto& line : content->children()) {
            if (!line->activeSelf()) continue;
            const engine::Vec3 at{line->localPosition.x, top - (i + 0.5f) * sv.lineSpacing + shift, line->localPosition.z};
            // Lines wholly outside the view are skipped.
            if (at.y - sv.lineSpacing < -viewH / 2 - content->localPosition.y - sv.lineSpacing * 2 ||
                at.y > top + sv.lineSpacing * 2) {
                ++i;
                continue;
            }
            DrawObject(*line, cs, &at);
            ++i;
        }
    }
    if (hadClip)
        SDL_RenderSetClipRect(renderer_, &previous);
    else
        SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace desktop
