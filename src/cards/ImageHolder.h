#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Ui.h"

namespace quillory {

// The layered picture of a card: shadow, base, the override layer showing the side that is up,
// and the glow used by hints; plus the lift and fade-in effects.
class ImageHolder : public engine::Component {
public:
    const char* TypeName() const override { return "ImageHolder"; }
    void Start() override;

    void ShowGlow();
    void HideGlow();
    void HideCard();
    void SetAlphaOne();
    void Effects_LiftCard(bool increaseScale);
    bool IsLifted() const { return _isEnlarged; }

    engine::Image* shadow = nullptr;
    engine::Image* baseImage = nullptr;
    engine::Image* overrideImage = nullptr;
    engine::Image* glowImage = nullptr;

private:
    engine::Routine AlphaOne();
    float _transformScale = 1.3f;
    bool _isEnlarged = false;
    engine::Vec2 _shadowOffset{10, -30};

public:
    engine::Color opaque = engine::Color::Rgb255(255, 255, 255, 255);
    engine::Color transparent = engine::Color::Rgb255(255, 255, 255, 0);
    engine::Color dark = engine::Color::Rgb255(85, 85, 85, 255);
    engine::Color fade = engine::Color::Rgb255(200, 200, 200, 255);
};

}  // namespace quillory
