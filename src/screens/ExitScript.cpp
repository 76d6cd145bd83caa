/*
 * Closes the quit popup by hiding the panels, then either shows home or resumes the timer.
 */
#include "screens/ExitScript.h"

#include "cards/SoundManagerScript.h"
#include "game/GameScript.h"
#include "screens/OverviewHandleScript.h"

namespace quillory {

void ExitScript::BtnListener(int i) {
    GameScript* game = GameScript::Instance;
    if (!game) return;
    if (game->_overlay) game->_overlay->HideAllPanels();
    // Cleared before i is checked, so a value other than 1 or 2 still clears it, without resuming
    // the timer.
    game->isPopupActive = false;
    if (i == 2) {
        if (game->_soundManager) game->_soundManager->PlayClickSound();
        if (game->_overlay) game->_overlay->ShowHomePanel();
    } else if (i == 1) {
        if (game->_soundManager) game->_soundManager->PlayClickSound();
        game->ResumeTimer();
    }
}

}  // namespace quillory
