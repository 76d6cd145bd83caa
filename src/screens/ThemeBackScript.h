#pragma once
#include "engine/Component.h"

namespace quillory {

// Back key on the theme panel: hides the panel, without a sound.
class ThemeBackScript : public engine::Component {
public:
    const char* TypeName() const override { return "ThemeBackScript"; }
    void Update(float dt) override;
    void MoveBack();
};

}  // namespace quillory
