#pragma once
#include "engine/Component.h"

namespace quillory {

// Spaces the children of its object 88 units apart along x when it starts, from x = -528.
class AlignX : public engine::Component {
public:
    const char* TypeName() const override { return "AlignX"; }
    void Start() override;
};

}  // namespace quillory
