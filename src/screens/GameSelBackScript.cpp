/*
 * Turns a held back key into deactivating the object this component sits on.
 */
#include "screens/GameSelBackScript.h"

#include "engine/SceneObject.h"
#include "screens/BackKey.h"

namespace quillory {

void GameSelBackScript::Update(float) {
    if (BackKeyHeld(*this)) MoveBack();
}

void GameSelBackScript::MoveBack() { object()->SetActive(false); }

}  // namespace quillory
