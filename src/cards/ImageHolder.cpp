/*
 * Drives the visible layers of a card by changing alpha, and lifts the card by scaling its object
 * and shifting the shadow. The glow starts hidden; the fade-in runs as a routine over several
 * frames, while the other effects apply at once.
 */
#include "cards/ImageHolder.h"

#include "engine/SceneObject.h"

namespace quillory {

namespace {
void SetAlpha(engine::Image* image, float alpha) {
    if (image) image->color.a = alpha;
}
}  // namespace

void ImageHolder::Start() { HideGlow(); }

void ImageHolder::ShowGlow() { SetAlpha(glowImage, 1); }

void ImageHolder::HideGlow() { SetAlpha(glowImage, 0); }

void ImageHolder::HideCard() { SetAlpha(overrideImage, 0); }

void ImageHolder::SetAlphaOne() {
    SetAlpha(overrideImage, 0);
    StartRoutine("AlphaOne", AlphaOne());
}

engine::Routine ImageHolder::AlphaOne() {
    engine::Color working = overrideImage ? overrideImage->color : engine::Color{1, 1, 1, 0};
    while (working.a < 1) {
        co_await engine::WaitSeconds(0.05);
        // From 0 the alpha passes 1 on the thirteenth step (13 x 0.08 = 1.04), so the fade takes
        // about 0.65 seconds.
        working.a += 0.08f;
        if (overrideImage) overrideImage->color = working;
    }
}

void ImageHolder::Effects_LiftCard(bool increaseScale) {
    engine::SceneObject* self = object();
    // The flag makes repeated calls harmless: a second lift would otherwise scale 1.3 to 1.69, and
    // one lowering would not undo it.
    if (increaseScale && !_isEnlarged) {
        self->localScale = self->localScale * _transformScale;
        if (shadow) shadow->object()->localPosition = {_shadowOffset.x, _shadowOffset.y, 0};
        _isEnlarged = true;
    } else if (!increaseScale && _isEnlarged) {
        self->localScale = {self->localScale.x / _transformScale, self->localScale.y / _transformScale,
                            self->localScale.z / _transformScale};
        if (shadow) shadow->object()->localPosition = {0, 0, 0};
        _isEnlarged = false;
    }
}

}  // namespace quillory
