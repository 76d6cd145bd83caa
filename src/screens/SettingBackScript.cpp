#include "screens/SettingBackScript.h"

#include "game/GameScript.h"
#include "screens/BackKey.h"

namespace quillory {

void SettingBackScript::Update(float) {
    // The statistics panel opened from here is on top and closes itself.
    if (BackKeyHeld(*this) && !IsShown(statsPanel.get())) MoveBack();
}

void SettingBackScript::MoveBack() {
    object()->SetActive(false);
    if (IsShown(GP.get()) && GameScript::Instance) GameScript::Instance->ResumeTimer();
}

}  // namespace quillory
