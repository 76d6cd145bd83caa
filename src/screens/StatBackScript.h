#pragma once
#include "engine/Component.h"

namespace quillory {

// Back key on the statistics panel: hides the panel, without a sound. The handlers of the
// screens it can lie over (home, settings) stand still while it is shown, so one press closes
// only what the player sees on top.
class StatBackScript : public engine::Component {
public:
    const char* TypeName() const override { return "StatBackScript"; }
    void Update(float dt) override;
    void MoveBack();
};

}  // namespace quillory
