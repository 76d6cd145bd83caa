#include "screens/FinishScreenScript.h"

#include <string>

#include "engine/Ui.h"
#include "game/GameScript.h"
#include "game/StoredKeys.h"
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
    // The course's score so far and the best finished course; a best not yet set shows as absent.
    SetText(scoreTxt.get(), "Score : " + NumberText(keys::CurrScore.ReadValid(prefs)));
    SetText(highScoreTxt.get(), "High Score : " + NumberText(keys::HighScore.ReadValid(prefs)));
}

void FinishScreenScript::Update(float) {
    if (BackKeyHeld(*this)) RestartGame();
}

void FinishScreenScript::RestartGame() {
    object()->SetActive(false);
    if (GameScript::Instance) GameScript::Instance->RestartGame();
}

}  // namespace quillory
