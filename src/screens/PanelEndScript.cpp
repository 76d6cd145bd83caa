#include "screens/PanelEndScript.h"

#include "cards/SoundManagerScript.h"
#include "game/GameScript.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"
#include "screens/BackKey.h"
#include "screens/OverviewHandleScript.h"

namespace quillory {

void PanelEndScript::OnEnable() {
    // The panel is left only through its home button: the game's back key stays shut meanwhile.
    if (GameScript::Instance) GameScript::Instance->isPopupActive = true;
    const bool won = keys::GameState.Read(*Services().prefs) != 0;
    SetShown(winImg.get(), won);
    SetShown(lostImg.get(), !won);
}

void PanelEndScript::OnDisable() {
    if (GameScript::Instance) GameScript::Instance->isPopupActive = false;
}

void PanelEndScript::Update(float dt) {
    // Accumulated, never wrapped: each showing goes on from the angle the last one left.
    rotationEuler = rotationEuler + engine::Vec3{0, 0, 1} * (static_cast<float>(speed) * dt);
    if (engine::SceneObject* img = rotateImg.get()) img->localEulerAngles = rotationEuler;
}

void PanelEndScript::HomeBtnListener() {
    GameScript* game = GameScript::Instance;
    if (!game) return;
    if (game->_soundManager) game->_soundManager->PlayClickSound();
    if (game->_overlay) game->_overlay->ShowHomePanel();
}

}  // namespace quillory
