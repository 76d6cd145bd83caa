#pragma once
#include "engine/Component.h"

namespace quillory {

// Back key on the restart popup: the popup's "back to play" answer.
class RestartBackScript : public engine::Component {
public:
    const char* TypeName() const override { return "RestartBackScript"; }
    void Update(float dt) override;
    void MoveBack();
};

}  // namespace quillory
