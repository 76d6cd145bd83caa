#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

// Back key on the help panel: hides the panel and, when it was opened during play, gives the
// game its buttons back.
class HelpBackScript : public engine::Component {
public:
    const char* TypeName() const override { return "HelpBackScript"; }
    void Update(float dt) override;
    void MoveBack();

    engine::Ref<engine::SceneObject> GP;  // the game panel
};

}  // namespace quillory
