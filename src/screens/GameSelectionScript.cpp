#include "screens/GameSelectionScript.h"

#include <string>

#include "game/StoredKeys.h"
#include "platform/Services.h"
#include "screens/OverviewHandleScript.h"

namespace quillory {

void GameSelectionScript::GameSelBtnListener(int i) {
    if (i == 0) {
        if (_overViewHandle) _overViewHandle->HideAllPanels();
    } else if (i == 1) {
        Set9Holes();
    } else if (i == 2) {
        Set18Holes();
    }
}

void GameSelectionScript::Set9Holes() { StartCourse(9); }

void GameSelectionScript::Set18Holes() { StartCourse(18); }

void GameSelectionScript::StartCourse(int holes) {
    platform::Preferences& prefs = *Services().prefs;
    prefs.BeginGroup();  // the old course is replaced whole or not at all
    // Only this course's holes are cleared; a 9-hole table never reads holes 9 to 17.
    for (int n = 0; n < holes; ++n)
        if (const StoredKey* hole = keys::HoleScore(n)) hole->Write(prefs, keys::kUnplayedHole);
    keys::TotalHoles.Write(prefs, holes);
    ResetAllData();
    prefs.EndGroup();
    if (_overViewHandle) _overViewHandle->ShowGamePanel();
}

void GameSelectionScript::ResetAllData() {
    platform::Preferences& prefs = *Services().prefs;
    keys::CurrHoles.Write(prefs, 0);
    keys::CurrMoves.Write(prefs, 0);
    keys::CurrScore.Write(prefs, 0);
    keys::CurrTime.Write(prefs, 0);
    keys::IsNewGame.Write(prefs, 1);
}

}  // namespace quillory
