#include "screens/SettingsBtnListener.h"

#include "ads/AdManagerScript.h"
#include "cards/SoundManagerScript.h"
#include "game/StoredKeys.h"
#include "leaderboard/GPGSScript.h"
#include "platform/Services.h"
#include "screens/BackKey.h"

namespace quillory {

namespace {
// By toggle index. Music is the one setting that starts off.
constexpr const StoredKey* kSettings[] = {&keys::Sound, &keys::Music, &keys::Vib,
                                          &keys::Notif, &keys::Par,   &keys::ShowAds};
constexpr int kSettingCount = 6;
constexpr int kShowAdsToggle = 5;
}  // namespace

void SettingsBtnListener::OnEnable() { SetVisibility(); }

void SettingsBtnListener::SetVisibility() {
    LayOutRows();
    platform::Preferences& prefs = *Services().prefs;
    for (int i = 0; i < kSettingCount && i < static_cast<int>(toggleBtn.size()); ++i) {
        engine::SceneObject* btn = toggleBtn[i].get();
        if (!btn) continue;
        SetShown(btn->GetChild(0), kSettings[i]->Read(prefs) == 1);
    }
}

void SettingsBtnListener::ToggleBtnFn(int id) {
    if (id >= 0 && id < kSettingCount) {
        platform::Preferences& prefs = *Services().prefs;
        const StoredKey& s = *kSettings[id];
        s.Write(prefs, s.Read(prefs) == 1 ? 0 : 1);
        if (id == 1 && _soundManager) _soundManager->HandleBgMusic();
        // Ads off: the banner goes at once; interstitials stop as each request reads the setting.
        if (id == kShowAdsToggle && s.Read(prefs) != 1 && AdManagerScript::instance)
            AdManagerScript::instance->RemoveADS();
    }
    // After the store, so switching sound effects off is silent and switching them on clicks.
    if (_soundManager) _soundManager->PlayClickSound();
    SetVisibility();
}

void SettingsBtnListener::LayOutRows() {
    // Row i is "Icon<i>", "Caption<i>" and its toggle, side by side. The rows shown take the
    // places of the first rows in order, so a hidden row leaves no gap.
    if (rowY_.empty())
        for (const auto& t : toggleBtn) rowY_.push_back(t ? t->localPosition.y : 0);
    size_t place = 0;
    for (size_t i = 0; i < toggleBtn.size(); ++i) {
        engine::SceneObject* toggle = toggleBtn[i].get();
        engine::SceneObject* window = toggle ? toggle->parent() : nullptr;
        if (!window) continue;
        // Nothing to vibrate: no vibration setting.
        const bool shown = i != kVibrationRow || Services().vibration == nullptr || Services().vibration->HasVibrator();
        for (const std::string& name : {"Icon" + std::to_string(i), "Caption" + std::to_string(i), toggle->name()}) {
            engine::SceneObject* part = window->FindChild(name);
            if (!part) continue;
            part->SetActive(shown);
            if (shown) part->localPosition.y = rowY_[place];
        }
        if (shown) ++place;
    }
}

void SettingsBtnListener::ShowLB() {
    if (_gpgsHandle) _gpgsHandle->ShowLeaderboard();
}

}  // namespace quillory
