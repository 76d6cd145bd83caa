#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

// The finish screen: two texts from stored keys, and closing it (or the back key) goes on with
// play. Two further lines show the course score so far and the best course score.
class FinishScreenScript : public engine::Component {
public:
    const char* TypeName() const override { return "FinishScreenScript"; }
    void OnEnable() override;
    void Update(float dt) override;

    void RestartGame();

    engine::Ref<engine::SceneObject> scoreTxt;
    engine::Ref<engine::SceneObject> highScoreTxt;
    engine::Ref<engine::SceneObject> courseScoreTxt;
    engine::Ref<engine::SceneObject> bestScoreTxt;
};

}  // namespace quillory
