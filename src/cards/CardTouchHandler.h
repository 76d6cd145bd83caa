#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace quillory {

class Card;
class ImageHolder;

// Turns a tap on a card into a move: a stock card draws, an exposed column card is played when
// the rank rule allows. A tap on any other card, or on a column card that does not fit, is
// refused with the click sound and a short shake.
class CardTouchHandler : public engine::Component {
public:
    // The shake: kShakeCycles swings of at most kShakeAmplitude units that die away over
    // kShakeSeconds, after which the card is back exactly where it was.
    static constexpr double kShakeSeconds = 0.3;
    static constexpr float kShakeAmplitude = 9.0f;
    static constexpr int kShakeCycles = 3;

    const char* TypeName() const override { return "CardTouchHandler"; }
    bool ReceivesTaps() const override { return true; }
    void Start() override;
    void OnDisable() override;
    void OnPointerClick() override;
    // The keys reach the cards a tap plays: the top card of each column and of the stock; N
    // draws from the stock.
    bool TakesFocus() const override;
    char ShortcutKey() const override;
    bool FocusAnchor(engine::Vec2& at) const override;

    // How far the card's pictures stand off their places now (0 at rest).
    float shakeOffset() const { return shakeOffset_; }

private:
    void Cache();
    void Refuse();
    engine::Routine Shake();
    // Moves the card's pictures, not the card: a flight or deal tween on the card itself never
    // meets the shake.
    void SetShakeOffset(float offset);

    const Card* CardOf() const;
    bool IsStockTop() const;
    ImageHolder* _imageHolder = nullptr;
    engine::Vec3 _newPosition;
    engine::SceneObject* _layoutRect = nullptr;
    Card* _card = nullptr;
    float shakeOffset_ = 0;
    std::vector<float> restX_;  // the pictures' places at rest
};

}  // namespace quillory
