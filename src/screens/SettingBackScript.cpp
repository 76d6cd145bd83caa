#include "screens/SettingBackScript.h"

#include "game/GameScript.h"
#include "screens/BackKey.h"

namespace quillory {

void SettingBackScript::Update(float) {
    if (BackKeyHeld(*this)) MoveBack();
}

void SettingBackScript::MoveBack() {
    object()->SetActive(false);
    if (IsShown(GP.get()) && GameScript::Instance) GameScript::Instance->ResumeTimer();
}

}  // namespace quillory
