/*
 * Passes the back key to the running game as restart answer 1; without a game instance nothing
 * happens.
 */
#include "screens/RestartBackScript.h"

#include "game/GameScript.h"
#include "screens/BackKey.h"

namespace quillory {

void RestartBackScript::Update(float) {
    if (BackKeyHeld(*this)) MoveBack();
}

void RestartBackScript::MoveBack() {
    if (GameScript::Instance) GameScript::Instance->RestartBtnListener(1);
}

}  // namespace quillory
