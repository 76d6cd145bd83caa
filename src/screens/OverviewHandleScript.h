#pragma once
#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace quillory {

// Shows and hides the main panels. Two base screens (home, game) replace each other; five
// exclusive popups are shown one at a time over them; three stacked panels open over anything.
class OverviewHandleScript : public engine::Component {
public:
    const char* TypeName() const override { return "OverviewHandleScript"; }

    void HideAllPanels();
    void ShowHolePanel();
    void ShowEndPanel();
    void ShowQuitPanel();
    void ShowRestartPanel();
    void ShowGameSelectionPanel();
    void ShowGamePanel();
    void ShowHomePanel();
    void ShowSettingPanel();
    void ShowHelpPanel();
    void ShowThemePanel(bool status);

    engine::Ref<engine::SceneObject> settingPopup;
    engine::Ref<engine::SceneObject> helpPopup;
    engine::Ref<engine::SceneObject> holePopup;
    engine::Ref<engine::SceneObject> quitPopup;
    engine::Ref<engine::SceneObject> gamePopup;
    engine::Ref<engine::SceneObject> gameSelectionPopup;
    engine::Ref<engine::SceneObject> homePopup;
    engine::Ref<engine::SceneObject> restartPopup;
    engine::Ref<engine::SceneObject> themePopup;
    engine::Ref<engine::SceneObject> endPopup;
};

}  // namespace quillory
