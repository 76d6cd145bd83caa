/*
 * Closes the theme panel by deactivating its own object once BackKeyHeld reports the key.
 */
#include "screens/ThemeBackScript.h"

#include "engine/SceneObject.h"
#include "screens/BackKey.h"

namespace quillory {

void ThemeBackScript::Update(float) {
    if (BackKeyHeld(*this)) MoveBack();
}

void ThemeBackScript::MoveBack() { object()->SetActive(false); }

}  // namespace quillory
