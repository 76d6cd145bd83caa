#include "screens/PanelEndScript.h"

#include "cards/SoundManagerScript.h"
#include "game/GameScript.h"
#include "game/Statistics.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"
#include "screens/BackKey.h"
#include "screens/GameSelectionScript.h"
#include "screens/OverviewHandleScript.h"

namespace quillory {

void PanelEndScript::OnEnable() {
    // The panel is left only through its home button: the game's back key stays shut meanwhile.
    if (GameScript::Instance) GameScript::Instance->isPopupActive = true;
    platform::Preferences& prefs = *Services().prefs;
    const bool won = keys::GameState.Read(prefs) != 0;
    SetShown(winImg.get(), won);
    SetShown(lostImg.get(), !won);
    SetShown(rotateImg.get(), won);
    if (auto* t = scoreTxt.get()) t->text = ScoreLine(keys::CurrScore.ReadValid(prefs));
    if (auto* t = bestTxt.get()) {
        // A daily course is measured against the daily best, every other course against the best
        // course of its own length.
        const bool daily = GameSelectionScript::IsDailyCourse(prefs);
        const GameScript* game = GameScript::Instance;
        const int holes = keys::TotalHoles.ReadChecked(prefs);
        const bool newBest = game && (daily ? game->courseSetBest : game->courseSetLengthBest);
        const std::optional<int32_t> best =
            daily ? keys::DailyHighScore.ReadValid(prefs) : stats::BestCourse(prefs, holes);
        t->text = BestLine(best, newBest, daily ? 0 : holes);
        t->bold = newBest;
    }
}

std::string PanelEndScript::ScoreLine(std::optional<int32_t> score) { return "Course score: " + NumberText(score); }

std::string PanelEndScript::BestLine(std::optional<int32_t> best, bool newBest, int holes) {
    const std::string what = holes > 0 ? std::to_string(holes) + "-hole score" : "daily score";
    // A best of kNoBest is none yet; a new best is always a stored one.
    if (newBest && best) return "New best " + what + "!";
    if (!best || *best >= keys::kNoBest) return "Best " + what + ": " + std::string(kAbsentText);
    return "Best " + what + ": " + std::to_string(*best);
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

void PanelEndScript::PlayAgainBtnListener() {
    GameScript* game = GameScript::Instance;
    if (!game || !_gameSelection) return;
    if (game->_soundManager) game->_soundManager->PlayClickSound();
    // The course just ended is stored whole: a new one of its length replaces it, and since the
    // game panel is already on show under this panel, the first hole is dealt here.
    const int32_t holes = keys::TotalHoles.ReadChecked(*Services().prefs);
    if (holes == keys::kMaxHoles)
        _gameSelection->Set18Holes();
    else
        _gameSelection->Set9Holes();
    object()->SetActive(false);
    game->RestartGame();
}

}  // namespace quillory
