#pragma once
#include "engine/Component.h"

namespace quillory {

// Back key on the quit popup: the popup's resume button (ExitScript on the same object).
class ExitBackScript : public engine::Component {
public:
    const char* TypeName() const override { return "ExitBackScript"; }
    void Update(float dt) override;
    void MoveBack();
};

}  // namespace quillory
