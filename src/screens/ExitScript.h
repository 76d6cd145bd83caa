#pragma once
#include "engine/Component.h"

namespace quillory {

// The buttons of the in-game quit popup: 1 back to play, 2 home (the course stays stored).
class ExitScript : public engine::Component {
public:
    const char* TypeName() const override { return "ExitScript"; }
    void BtnListener(int i);
};

}  // namespace quillory
