#include "screens/GameSelectionScript.h"

#include <string>

#include "game/RandomnessScript.h"
#include "game/Statistics.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"
#include "screens/OverviewHandleScript.h"

namespace quillory {

namespace {
constexpr int kDailyHoles = 9;
}  // namespace

void GameSelectionScript::GameSelBtnListener(int i) {
    if (i == 0) {
        if (_overViewHandle) _overViewHandle->HideAllPanels();
    } else if (i == 1) {
        Set9Holes();
    } else if (i == 2) {
        Set18Holes();
    }
}

void GameSelectionScript::Set9Holes() { StartCourse(9, 0); }

void GameSelectionScript::Set18Holes() { StartCourse(18, 0); }

void GameSelectionScript::SetDailyCourse() {
    StartCourse(kDailyHoles, RandomnessScript::DateNumber(Services().app->Now()));
}

bool GameSelectionScript::IsDailyCourse(platform::Preferences& prefs) { return keys::LastMode.Read(prefs) == 2; }

bool GameSelectionScript::IsTodaysDailyCourseInProgress(const platform::Services& services) {
    platform::Preferences& prefs = *services.prefs;
    if (!IsDailyCourse(prefs) || !keys::DailyDate.IsStored(prefs)) return false;
    if (keys::DailyDate.Read(prefs) != RandomnessScript::DateNumber(services.app->Now())) return false;
    return keys::IsNewGame.Read(prefs) == 0 && keys::CurrHoles.ReadChecked(prefs) < keys::TotalHoles.ReadChecked(prefs);
}

void GameSelectionScript::StartCourse(int holes, int32_t dailyDate) {
    platform::Preferences& prefs = *Services().prefs;
    prefs.BeginGroup();  // the old course is replaced whole or not at all
    // The mode picks the seed source of every deal of the course: the seed counter, or the date.
    keys::LastMode.Write(prefs, dailyDate != 0 ? 2 : 1);
    if (dailyDate != 0) keys::DailyDate.Write(prefs, dailyDate);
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
    prefs.SetRecord(platform::Preferences::Record::SavedHole, std::string());  // the old course's hole goes with it
    stats::CourseStarted(prefs);
}

}  // namespace quillory
