/*
 * While the back key is held, each frame's update presses button 1 of the ExitScript beside it, if
 * present.
 */
#include "screens/ExitBackScript.h"

#include "engine/SceneObject.h"
#include "screens/BackKey.h"
#include "screens/ExitScript.h"

namespace quillory {

void ExitBackScript::Update(float) {
    if (BackKeyHeld(*this)) MoveBack();
}

void ExitBackScript::MoveBack() {
    if (auto* exit = object()->GetComponent<ExitScript>()) exit->BtnListener(1);
}

}  // namespace quillory
