#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

// Back key and close button of the settings panel: hides the panel and, when it was opened
// during play, resumes the clock and the game's buttons. The key is left to the statistics
// panel while that is open over the settings.
class SettingBackScript : public engine::Component {
public:
    const char* TypeName() const override { return "SettingBackScript"; }
    void Update(float dt) override;
    void MoveBack();

    engine::Ref<engine::SceneObject> GP;          // the game panel
    engine::Ref<engine::SceneObject> statsPanel;  // the statistics panel, opened from here
};

}  // namespace quillory
