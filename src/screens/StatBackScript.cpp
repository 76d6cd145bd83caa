/*
 * Closes the statistics panel by deactivating its own object once BackKeyHeld reports the key.
 */
#include "screens/StatBackScript.h"

#include "engine/SceneObject.h"
#include "screens/BackKey.h"

namespace quillory {

void StatBackScript::Update(float) {
    if (BackKeyHeld(*this)) MoveBack();
}

void StatBackScript::MoveBack() { object()->SetActive(false); }

}  // namespace quillory
