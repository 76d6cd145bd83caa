/*
 * Lets a held back key close the panel it sits on.
 */
#include "screens/HelpBackScript.h"

#include "game/GameScript.h"
#include "screens/BackKey.h"

namespace quillory {

void HelpBackScript::Update(float) {
    if (BackKeyHeld(*this)) MoveBack();
}

void HelpBackScript::MoveBack() {
    object()->SetActive(false);
    // With the game panel hidden or unset, the flag stays untouched.
    if (IsShown(GP.get()) && GameScript::Instance) GameScript::Instance->isPopupActive = false;
}

}  // namespace quillory
