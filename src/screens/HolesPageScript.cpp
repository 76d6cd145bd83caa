#include "screens/HolesPageScript.h"

#include <optional>
#include <string>

#include "cards/SoundManagerScript.h"
#include "engine/Ui.h"
#include "game/GameScript.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"
#include "screens/BackKey.h"

namespace quillory {

namespace {
void SetCellText(engine::SceneObject* row, int cell, const std::string& text) {
    if (!row) return;
    if (engine::SceneObject* c = row->GetChild(cell))
        if (auto* t = c->GetComponent<engine::Text>()) t->text = text;
}
void SetParText(engine::SceneObject* row, int cell, const std::string& text) { SetCellText(row, cell, text); }
}  // namespace

std::string HolesPageScript::VersusParText(int64_t difference) {
    if (difference == 0) return "E";
    return difference > 0 ? "+" + std::to_string(difference) : std::to_string(difference);
}

void HolesPageScript::OnEnable() {
    // The game's back key would open the quit popup, which hides this card and leaves the
    // finished hole with no way on; while the card is up it counts as the game's popup.
    if (GameScript::Instance) GameScript::Instance->isPopupActive = true;
    const int n = keys::TotalHoles.ReadChecked(*Services().prefs);  // 9 or 18
    // The table shown is the one SetData fills: the 18-hole table for 18, the 9-hole one otherwise.
    const bool eighteen = n == 18;
    SetShown(holes9.get(), !eighteen);
    SetShown(holes18.get(), eighteen);
    SetData(n);
    SetCourseNote();
}

void HolesPageScript::SetCourseNote() {
    platform::Preferences& prefs = *Services().prefs;
    const GameScript* game = GameScript::Instance;
    // A hole has been played whose deal can be dealt again.
    SetShown(replayBtn.get(), keys::CurrHoles.ReadChecked(prefs) > 0);
    if (!courseNote) return;
    if (game && game->IsReplayHole()) {
        const std::optional<int32_t> score = game->ReplayScore();
        courseNote->text = "Replay of hole " + std::to_string(game->ReplayedHole() + 1) +
                           (score ? ": " + std::to_string(*score) : std::string()) +
                           ". Practice only: the course, its bests and the leaderboard stay as they were.";
    } else if (keys::LastMode.Read(prefs) == 2) {
        const std::optional<int32_t> date = keys::DailyDate.ReadValid(prefs);
        courseNote->text = date ? "Daily course of " + DateText(*date) : std::string("Daily course");
    } else {
        courseNote->text = "";
    }
}

std::string HolesPageScript::DateText(int32_t date) {
    static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December"};
    const int month = (date / 100) % 100;
    const std::string name = month >= 1 && month <= 12 ? kMonths[month - 1] : "";
    return std::to_string(date % 100) + " " + name + " " + std::to_string(date / 10000);
}

void HolesPageScript::OnDisable() {
    if (GameScript::Instance) GameScript::Instance->isPopupActive = false;
}

void HolesPageScript::SetData(int totalHoles) {
    engine::SceneObject* table = (totalHoles == 18 ? holes18 : holes9).get();
    engine::SceneObject* row = table ? table->GetChild(0) : nullptr;
    platform::Preferences& prefs = *Services().prefs;
    // A stored hole count the table cannot show is cut to the table's holes; the total always
    // lands in a cell of the row (the last one when the count is too large). Without a row the
    // verdict is still stored, from no more holes than the longest course has.
    const int cells = row ? row->childCount() : 0;
    const int limit = cells > 0 ? cells - 1 : keys::kMaxHoles;
    const int shown = totalHoles < 0 ? 0 : (totalHoles > limit ? limit : totalHoles);
    int64_t total = 0;
    for (int i = 0; i < shown; ++i) {
        const StoredKey* key = keys::HoleScore(i);
        const int32_t v = key ? key->Read(prefs) : keys::kUnplayedHole;
        // A score no hole can give shows as absent and counts for nothing.
        const std::optional<int32_t> score = key ? key->ReadValid(prefs) : std::nullopt;
        if (v == keys::kUnplayedHole) {
            SetCellText(row, i, "-");
        } else {
            SetCellText(row, i, NumberText(score));
            total += score.value_or(0);
        }
    }
    SetCellText(row, shown, std::to_string(total));
    for (int i = shown + 1; i < cells; ++i) SetCellText(row, i, "");

    // The par of each played hole under its score; the course par and the score against it count
    // the holes whose par the solver proved.
    engine::SceneObject* parRow = table ? table->GetChild(2) : nullptr;
    int64_t coursePar = 0;
    int64_t scoreOfParHoles = 0;
    int parHoles = 0;
    for (int i = 0; i < shown; ++i) {
        const StoredKey* scoreKey = keys::HoleScore(i);
        const StoredKey* parKey = keys::HolePar(i);
        const std::optional<int32_t> score = scoreKey ? scoreKey->ReadValid(prefs) : std::nullopt;
        const std::optional<int32_t> par = parKey ? parKey->ReadValid(prefs) : std::nullopt;
        const bool played = scoreKey && scoreKey->Read(prefs) != keys::kUnplayedHole;
        SetParText(parRow, i, played && par ? std::to_string(*par) : "-");
        if (played && par && score) {
            coursePar += *par;
            scoreOfParHoles += *score;
            ++parHoles;
        }
    }
    SetParText(parRow, shown, parHoles > 0 ? std::to_string(coursePar) : "-");
    for (int i = shown + 1; parRow && i < parRow->childCount(); ++i) SetParText(parRow, i, "");
    if (versusPar) versusPar->text = parHoles > 0 ? "Against par: " + VersusParText(scoreOfParHoles - coursePar) : "";
    keys::GameState.Write(prefs, total <= 0 ? 1 : 0);
}

void HolesPageScript::Click() {
    if (GameScript::Instance && GameScript::Instance->_soundManager)
        GameScript::Instance->_soundManager->PlayClickSound();
}

void HolesPageScript::ContinueBtnListener() {
    Click();
    ContinueFn();
}

void HolesPageScript::ContinueFn() {
    object()->SetActive(false);
    if (GameScript::Instance) GameScript::Instance->RestartGame();
}

void HolesPageScript::ReplayBtnListener() {
    Click();
    object()->SetActive(false);
    if (GameScript::Instance) GameScript::Instance->ReplayHole();
}

void HolesPageScript::SummaryBtnListener() {
    Click();
    object()->SetActive(false);
    SetShown(finishScreen.get(), true);
}

}  // namespace quillory
