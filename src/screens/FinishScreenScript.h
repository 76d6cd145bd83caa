#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

// The finish screen: the course score so far and the best course score, and closing it (or the
// back key) goes on with play.
class FinishScreenScript : public engine::Component {
public:
    const char* TypeName() const override { return "FinishScreenScript"; }
    void OnEnable() override;
    void Update(float dt) override;

    void RestartGame();

    engine::Ref<engine::SceneObject> scoreTxt;
    engine::Ref<engine::SceneObject> highScoreTxt;
};

}  // namespace quillory
