#pragma once
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

// The end-of-course panel: the win or lost image by the stored verdict, an image that keeps
// turning clockwise, and the home button.
class PanelEndScript : public engine::Component {
public:
    const char* TypeName() const override { return "PanelEndScript"; }
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

    void HomeBtnListener();

    engine::Ref<engine::SceneObject> lostImg;
    engine::Ref<engine::SceneObject> winImg;
    engine::Ref<engine::SceneObject> rotateImg;
    engine::Vec3 rotationEuler;
    int speed = -60;  // degrees per second about the axis out of the screen
};

}  // namespace quillory
