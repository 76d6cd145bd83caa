/*
 * Switches panels by activating and deactivating their scene objects, keeping no record of what is
 * open. Showing a base screen or an exclusive popup first clears the exclusive popups, so at most
 * one of those is left up by these methods.
 */
#include "screens/OverviewHandleScript.h"

namespace quillory {

namespace {
// An empty reference is skipped, so a panel that is not set does not stop the others from
// switching.
void Show(const engine::Ref<engine::SceneObject>& panel, bool shown) {
    if (engine::SceneObject* p = panel.get()) p->SetActive(shown);
}
}  // namespace

// Settings, help and theme stay as they are, as do both base screens.
void OverviewHandleScript::HideAllPanels() {
    Show(gameSelectionPopup, false);
    Show(holePopup, false);
    Show(endPopup, false);
    Show(quitPopup, false);
    Show(restartPopup, false);
}

void OverviewHandleScript::ShowHolePanel() {
    HideAllPanels();
    Show(holePopup, true);
}

void OverviewHandleScript::ShowEndPanel() {
    HideAllPanels();
    Show(endPopup, true);
}

void OverviewHandleScript::ShowQuitPanel() {
    HideAllPanels();
    Show(quitPopup, true);
}

void OverviewHandleScript::ShowRestartPanel() {
    HideAllPanels();
    Show(restartPopup, true);
}

void OverviewHandleScript::ShowGameSelectionPanel() {
    HideAllPanels();
    Show(gameSelectionPopup, true);
}

void OverviewHandleScript::ShowGamePanel() {
    HideAllPanels();
    Show(homePopup, false);
    Show(gamePopup, true);
}

void OverviewHandleScript::ShowHomePanel() {
    HideAllPanels();
    Show(gamePopup, false);
    Show(homePopup, true);
}

void OverviewHandleScript::ShowSettingPanel() { Show(settingPopup, true); }

void OverviewHandleScript::ShowHelpPanel() { Show(helpPopup, true); }

void OverviewHandleScript::ShowThemePanel(bool status) { Show(themePopup, status); }

}  // namespace quillory
