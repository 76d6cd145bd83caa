#pragma once
#include "engine/Component.h"

namespace quillory {

// Back key on the course selection panel: hides the panel, without a sound.
class GameSelBackScript : public engine::Component {
public:
    const char* TypeName() const override { return "GameSelBackScript"; }
    void Update(float dt) override;
    void MoveBack();
};

}  // namespace quillory
