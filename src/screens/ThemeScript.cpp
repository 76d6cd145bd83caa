#include "screens/ThemeScript.h"

#include "cards/SoundManagerScript.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"
#include "screens/BackKey.h"

namespace quillory {

void ThemeScript::OnEnable() { SetVisibility(); }

void ThemeScript::SetVisibility() {
    // A theme past the art shows theme 0, as the table does.
    const bool second = keys::ThemeSelected.ReadChecked(*Services().prefs) != 0;
    SetShown(Img1.get(), !second);
    SetShown(Img2.get(), second);
}

void ThemeScript::ThemeBtnListener(int i) {
    // A theme without art of its own would leave the table without a background.
    if (i < 0 || i >= kThemeCount) return;
    platform::Preferences& prefs = *Services().prefs;
    if (keys::ThemeSelected.Read(prefs) == i) return;
    keys::ThemeSelected.Write(prefs, i);
    if (_soundHandle) _soundHandle->PlayClickSound();
    SetVisibility();
}

void ThemeScript::ThemeBackListener() {
    if (_soundHandle) _soundHandle->PlayClickSound();
    object()->SetActive(false);
}

}  // namespace quillory
