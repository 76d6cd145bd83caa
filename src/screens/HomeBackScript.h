#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/SceneObject.h"

namespace quillory {

// Back key on the home screen, and the buttons of its exit popup (0 stay, 1 leave the app). The
// key also closes the new-course question, leaving the course in progress as it is.
// The exit popup goes Closed -> Opening -> Open -> Closing -> Closed; the home popup flag is set
// from Opening to Closing, and the back key only acts in Closed and Open.
class HomeBackScript : public engine::Component {
public:
    const char* TypeName() const override { return "HomeBackScript"; }
    void Update(float dt) override;
    void OnDisable() override;
    void BtnListener(int i);

    bool isPopupActive = false;
    engine::Ref<engine::SceneObject> exitPanel;
    engine::Ref<engine::SceneObject> settingPanel;
    engine::Ref<engine::SceneObject> helpPanel;
    engine::Ref<engine::SceneObject> themePanel;
    engine::Ref<engine::SceneObject> GameSelPanel;
    engine::Ref<engine::SceneObject> statsPanel;
    engine::Ref<engine::SceneObject> storeNoticePanel;
    engine::Ref<engine::SceneObject> newCoursePanel;  // the question before a new course

private:
    engine::Routine ShowExitPopup();
    engine::Routine ResetPopupFlag();
};

}  // namespace quillory
