#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace quillory {

class Card;
class ImageHolder;

// Turns a tap on a card into a move: a stock card draws, an exposed column card is played when
// the rank rule allows.
class CardTouchHandler : public engine::Component {
public:
    const char* TypeName() const override { return "CardTouchHandler"; }
    bool ReceivesTaps() const override { return true; }
    void Start() override;
    void OnPointerClick() override;

private:
    void Cache();
    ImageHolder* _imageHolder = nullptr;
    engine::Vec3 _newPosition;
    engine::SceneObject* _layoutRect = nullptr;
    Card* _card = nullptr;
};

}  // namespace quillory
