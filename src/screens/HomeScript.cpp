#include "screens/HomeScript.h"

#include <optional>
#include <string>

#include "ads/AdManagerScript.h"
#include "cards/SoundManagerScript.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"
#include "screens/BackKey.h"
#include "screens/GameSelectionScript.h"
#include "screens/OverviewHandleScript.h"

namespace quillory {

void HomeScript::OnEnable() {
    ShowThemeHighlight();
    SetContinueVisibility();
    SetDailyTexts();
}

void HomeScript::SetDailyTexts() {
    const bool underWay = GameSelectionScript::IsTodaysDailyCourseInProgress(Services());
    if (dailyCaption) dailyCaption->text = underWay ? "Continue daily" : "Daily course";
    if (!dailyNote) return;
    platform::Preferences& prefs = *Services().prefs;
    const platform::LocalDateTime now = Services().app->Now();
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const int month = now.month >= 1 && now.month <= 12 ? now.month : 1;
    std::string note = "9 holes for " + std::to_string(now.day) + " " + kMonths[month - 1];
    if (const std::optional<int32_t> best = keys::DailyHighScore.ReadValid(prefs);
        best && keys::DailyHighScore.IsStored(prefs))
        note += " - daily best " + std::to_string(*best);
    dailyNote->text = note;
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
    const bool daily = dailyAsked_;
    dailyAsked_ = false;
    if (i == 0) {
        ContinueBtn();
    } else if (i == 1) {
        Click();
        if (daily)
            StartDailyCourse();
        else if (_overview)
            _overview->ShowGameSelectionPanel();
    }
}

void HomeScript::DailyCourseBtn() {
    Click();
    dailyAsked_ = false;
    if (GameSelectionScript::IsTodaysDailyCourseInProgress(Services())) {
        // Going back to a course, as Continue does: no full-screen ad.
        if (AdManagerScript::instance) AdManagerScript::instance->SkipNextInterstitial();
        if (_overview) _overview->ShowGamePanel();
    } else if (IsCourseInProgress() && newCoursePopup) {
        // Another course, or a daily course of an earlier day, would end: ask first.
        dailyAsked_ = true;
        SetShown(newCoursePopup.get(), true);
    } else {
        StartDailyCourse();
    }
}

void HomeScript::StartDailyCourse() {
    if (_gameSelection) _gameSelection->SetDailyCourse();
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
    if (address.empty() || Services().app->OpenURL(address)) return;
    // The log alone would leave the player tapping a button that does nothing.
    engine::SceneObject* note = urlNote.get();
    if (!note) return;
    note->SetActive(true);
    StopRoutines("HideUrlNote");
    StartRoutine("HideUrlNote", HideUrlNote());
}

engine::Routine HomeScript::HideUrlNote() {
    co_await engine::WaitSeconds(kUrlNoteSeconds);
    SetShown(urlNote.get(), false);
}

}  // namespace quillory
