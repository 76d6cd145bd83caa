#include "screens/HomeBackScript.h"

#include "platform/Services.h"
#include "screens/BackKey.h"

namespace quillory {

void HomeBackScript::Update(float) {
    if (!BackKeyHeld(*this)) return;
    // A panel over the home screen takes the key with its own handler.
    if (IsShown(settingPanel.get()) || IsShown(helpPanel.get()) || IsShown(themePanel.get()) ||
        IsShown(GameSelPanel.get()) || IsShown(statsPanel.get()) || IsShown(storeNoticePanel.get()))
        return;
    // Closing a popup holds the flag for a moment, so a held key does not open the exit popup next.
    if (IsShown(exitPanel.get()) || IsShown(newCoursePanel.get())) {
        SetShown(newCoursePanel.get(), false);
        isPopupActive = true;
        BtnListener(0);
        return;
    }
    if (isPopupActive) return;
    isPopupActive = true;
    StartRoutine("ShowExitPopup", ShowExitPopup());
}

void HomeBackScript::OnDisable() {
    // Leaving the home screen stops the pending step; a flag it would have cleared (or a popup it
    // would have shown) must not lock the back key once the home screen is back.
    if (isPopupActive && !IsShown(exitPanel.get())) isPopupActive = false;
}

void HomeBackScript::BtnListener(int i) {
    if (i == 0) {
        SetShown(exitPanel.get(), false);
        if (!StartRoutine("ResetPopupFlag", ResetPopupFlag())) isPopupActive = false;
    } else if (i == 1) {
        Services().app->Quit();
    }
}

engine::Routine HomeBackScript::ShowExitPopup() {
    co_await engine::WaitSeconds(0.1);
    SetShown(exitPanel.get(), true);
}

engine::Routine HomeBackScript::ResetPopupFlag() {
    co_await engine::WaitSeconds(0.1);
    isPopupActive = false;
}

}  // namespace quillory
