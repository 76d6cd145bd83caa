/*
 * Tells the player about trouble with stored data: a popup at the first sight of the home screen,
 * and toasts when writes are held back and when they later succeed. Update starts both, and a
 * routine repeats the writes in between.
 */
#include "screens/SaveNoticeScript.h"

#include "game/SavedHole.h"
#include "platform/Services.h"
#include "screens/BackKey.h"

namespace quillory {

void SaveNoticeScript::Update(float) {
    platform::Preferences& prefs = *Services().prefs;
    if (BackKeyHeld(*this) && IsShown(storeNotice.get())) CloseStoreNotice();
    if (!storeNoticeDone_ && IsShown(homePanel.get())) {
        // Set even when there turns out to be nothing to report, so the check runs once per
        // component and not on every frame at home.
        storeNoticeDone_ = true;
        std::string notice = prefs.Notice();
        // A saved hole that cannot be played on is set aside now, before Continue could reach it.
        const std::string hole = SetAsideUnusableSavedHole(prefs, *Services().log);
        if (!hole.empty()) notice = notice.empty() ? hole : notice + "\n\n" + hole;
        if (!notice.empty()) {
            if (auto* text = storeNoticeText.get()) text->text = notice;
            if (auto* popup = storeNotice.get()) {
                popup->SetAsLastSibling();
                popup->SetActive(true);
            }
        }
    }
    // The waiting state can last many frames; the flag keeps each of them from starting another
    // toast and routine.
    if (!retrying_ && prefs.GetSaveState() == platform::Preferences::SaveState::Waiting) {
        retrying_ = true;
        ShowToast(kCantSaveText);
        StartRoutine("RetryHeldWrites", RetryHeldWrites());
    }
}

void SaveNoticeScript::OnApplicationPause(bool paused) {
    // The app may be stopped while in the background: this may be the last chance to save.
    if (paused) Services().prefs->RetryHeldWrites(platform::Preferences::kLastChanceWaitMs);
}

void SaveNoticeScript::CloseStoreNotice() { SetShown(storeNotice.get(), false); }

engine::Routine SaveNoticeScript::RetryHeldWrites() {
    do {
        // The wait comes before the first attempt as well as between attempts.
        co_await engine::WaitSeconds(kRetrySeconds);
    } while (!Services().prefs->RetryHeldWrites(platform::Preferences::kFrameWaitMs));
    // Cleared only after success, so a later failure can start a new round.
    retrying_ = false;
    ShowToast(kSavedAgainText);
}

void SaveNoticeScript::ShowToast(const char* text) {
    auto* shown = toast.get();
    if (!shown) return;
    if (auto* t = toastText.get()) t->text = text;
    shown->SetAsLastSibling();
    shown->SetActive(true);
    // An earlier toast's countdown must end here, or it would hide the new text too soon.
    StopRoutines("HideToast");
    StartRoutine("HideToast", HideToast());
}

engine::Routine SaveNoticeScript::HideToast() {
    co_await engine::WaitSeconds(kToastSeconds);
    SetShown(toast.get(), false);
}

}  // namespace quillory
