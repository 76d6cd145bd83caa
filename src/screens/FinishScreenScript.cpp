#include "screens/FinishScreenScript.h"

#include <string>

#include "engine/Ui.h"
#include "game/GameScript.h"
#include "platform/Services.h"
#include "screens/BackKey.h"

namespace quillory {

namespace {
void SetText(engine::SceneObject* o, const std::string& text) {
    if (!o) return;
    if (auto* t = o->GetComponent<engine::Text>()) t->text = text;
}
}  // namespace

void FinishScreenScript::OnEnable() {
    platform::Preferences& prefs = *Services().prefs;
    SetText(scoreTxt.get(), "Score : " + std::to_string(prefs.GetInt("currScore", 0)));
    SetText(highScoreTxt.get(), "High Score : " + std::to_string(prefs.GetInt("Highest", 0)));
    SetText(courseScoreTxt.get(), "Course so far : " + std::to_string(prefs.GetInt("CurrScore", 0)));
    SetText(bestScoreTxt.get(), prefs.HasKey("HighScore")
                                    ? "Best course : " + std::to_string(prefs.GetInt("HighScore", 0))
                                    : std::string("Best course : --"));
}

void FinishScreenScript::Update(float) {
    if (BackKeyHeld(*this)) RestartGame();
}

void FinishScreenScript::RestartGame() {
    object()->SetActive(false);
    if (GameScript::Instance) GameScript::Instance->RestartGame();
}

}  // namespace quillory
