#include "screens/HomeScript.h"

#include "ads/AdManagerScript.h"
#include "cards/SoundManagerScript.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"
#include "screens/BackKey.h"
#include "screens/OverviewHandleScript.h"

namespace quillory {

void HomeScript::OnEnable() {
    ShowThemeHighlight();
    SetContinueVisibility();
}

void HomeScript::ShowThemeHighlight() {
    platform::Preferences& prefs = *Services().prefs;
    const int shown = keys::RedThemeShowed.Read(prefs);
    if (shown == 1) {
        SetShown(themeBtnRed.get(), true);
        SetShown(themeBtn.get(), false);
        keys::RedThemeShowed.Write(prefs, 0);
    } else if (shown == 0) {
        SetShown(themeBtnRed.get(), false);
        SetShown(themeBtn.get(), true);
    }
}

bool HomeScript::IsCourseInProgress() const {
    platform::Preferences& prefs = *Services().prefs;
    // "IsNewGame" is written 1 when a course starts and 0 when its first hole begins.
    if (!keys::IsNewGame.IsStored(prefs) || keys::IsNewGame.Read(prefs) != 0) return false;
    // The course the game panel would play: counts it could not have written read as the defaults.
    return keys::CurrHoles.ReadChecked(prefs) < keys::TotalHoles.ReadChecked(prefs);
}

void HomeScript::SetContinueVisibility() { SetShown(continueBtn.get(), IsCourseInProgress()); }

void HomeScript::Click() {
    if (_soundHandle) _soundHandle->PlayClickSound();
}

void HomeScript::BtnListener(int i) {
    Click();
    if (i == 1) {
        // Choosing a length ends the course in progress, so the player is asked before it is lost.
        if (IsCourseInProgress() && newCoursePopup)
            SetShown(newCoursePopup.get(), true);
        else if (_overview)
            _overview->ShowGameSelectionPanel();
    } else if (i == 2) {
        if (_overview) SetShown(_overview->themePopup.get(), true);
    } else if (i == 5) {
        OpenURL(developerPageUrl);
    }
}

void HomeScript::NewCourseListener(int i) {
    SetShown(newCoursePopup.get(), false);
    if (i == 0) {
        ContinueBtn();
    } else if (i == 1) {
        Click();
        if (_overview) _overview->ShowGameSelectionPanel();
    }
}

void HomeScript::TermBtn() { OpenURL(url.size() > 0 ? url[0] : std::string()); }

void HomeScript::PPBtn() { OpenURL(url.size() > 1 ? url[1] : std::string()); }

void HomeScript::ContinueBtn() {
    if (!IsCourseInProgress()) return;
    Click();
    // Going back to a course is no moment for a full-screen ad: its hole start finds none.
    if (AdManagerScript::instance) AdManagerScript::instance->SkipNextInterstitial();
    if (_overview) _overview->ShowGamePanel();
}

void HomeScript::OpenURL(const std::string& address) {
    if (!address.empty()) Services().app->OpenURL(address);
}

}  // namespace quillory
