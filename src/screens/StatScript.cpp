/*
 * Fills the numbered text entries of the statistics panel and formats its times. The work happens
 * in OnEnable, so the values are read from the preferences when the panel is enabled and are not
 * refreshed by this class while it stays open. Each value becomes a string first, with a dash text
 * for a missing one, and SetEntry then puts it into the text object at that index.
 */
#include "screens/StatScript.h"

#include "cards/SoundManagerScript.h"
#include "engine/Ui.h"
#include "game/GameScript.h"
#include "game/Statistics.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"
#include "screens/BackKey.h"

namespace quillory {

namespace {
std::string TwoDigits(int64_t v) { return (v <= 9 ? "0" : "") + std::to_string(v); }

// A null object or one without a Text component is skipped, so an incomplete panel still fills its
// other entries.
void SetText(engine::SceneObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->GetComponent<engine::Text>()) t->text = text;
}
}  // namespace

void StatScript::OnEnable() {
    // A value the game could not have stored shows as absent, like one not stored yet.
    platform::Preferences& prefs = *Services().prefs;
    const auto time = [&prefs](const StoredKey& key) {
        const std::optional<int32_t> t = key.ReadValid(prefs);
        return t ? TimeText(*t) : std::string(kAbsentText);
    };
    // The course values may still be stored after the game panel is hidden, so the panel's
    // visibility, not the stored keys, decides whether they appear.
    if (IsShown(PG.get())) {
        SetEntry(0, NumberText(keys::CurrScore.ReadValid(prefs)));
        SetEntry(4, NumberText(keys::CurrMoves.ReadValid(prefs)));
        SetEntry(2, time(keys::CurrTime));
    } else {
        SetEntry(0, "--");
        SetEntry(4, "--");
        SetEntry(2, "--");
    }
    SetEntry(6, NumberText(keys::HolesAtOrUnderPar.ReadValid(prefs)));
    // Over every counted hole and course, from the statistics table.
    SetEntry(7, std::to_string(stats::Count(prefs, stats::kHolesPlayed)));
    SetEntry(8, std::to_string(stats::Count(prefs, stats::kHolesWon)));
    const std::optional<int32_t> rate = stats::WinRate(prefs);
    SetEntry(9, rate ? std::to_string(*rate) + "%" : std::string(kAbsentText));
    SetEntry(10, std::to_string(stats::Count(prefs, stats::kCurrentRun)));
    SetEntry(11, std::to_string(stats::Count(prefs, stats::kLongestRun)));
    SetEntry(12, NumberText(stats::BestCourse(prefs, 9)));
    SetEntry(13, NumberText(stats::BestCourse(prefs, 18)));
    SetEntry(14, std::to_string(stats::Count(prefs, stats::kCoursesFinished)));
    SetEntry(15, std::to_string(stats::Count(prefs, stats::kDailyCoursesFinished)));
    SetEntry(16, keys::DailyHighScore.IsStored(prefs) ? NumberText(keys::DailyHighScore.ReadValid(prefs))
                                                      : std::string(kAbsentText));
    // HighScore being stored decides for all three best values; the other two are then still
    // checked one by one.
    if (keys::HighScore.IsStored(prefs)) {
        SetEntry(1, NumberText(keys::HighScore.ReadValid(prefs)));
        SetEntry(3, time(keys::bTime));
        SetEntry(5, NumberText(keys::MinMoves.ReadValid(prefs)));
    } else {
        SetEntry(1, "--");
        SetEntry(3, "--");
        SetEntry(5, "--");
    }
}

void StatScript::SetEntry(size_t index, const std::string& text) {
    if (index < TxtVals.size()) SetText(TxtVals[index].get(), text);
}

void StatScript::SetTime(engine::SceneObject* TV, int32_t t) { SetText(TV, TimeText(t)); }

std::string StatScript::TimeText(int32_t t) {
    // A stored time can be anything; a negative one is no time at all.
    if (t < 0) return "--";
    // 3725 gives 62 minutes and 5 seconds, shown as "62:05"; hours are not split off.
    const int64_t minutes = t / 60;
    const int64_t seconds = t - 60 * minutes;
    return TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

void StatScript::ShowPanel(bool status) {
    if (GameScript::Instance && GameScript::Instance->_soundManager)
        GameScript::Instance->_soundManager->PlayClickSound();
    object()->SetActive(status);
}

}  // namespace quillory
