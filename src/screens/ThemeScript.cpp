#include "screens/ThemeScript.h"

#include <string>

#include "cards/CardImageManager.h"
#include "cards/SoundManagerScript.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"
#include "screens/BackKey.h"

namespace quillory {

namespace {
void MarkOnly(const std::vector<engine::Ref<engine::SceneObject>>& marks, int chosen) {
    for (size_t i = 0; i < marks.size(); ++i) SetShown(marks[i].get(), static_cast<int>(i) == chosen);
}
}  // namespace

void ThemeScript::OnEnable() { SetVisibility(); }

void ThemeScript::OnDisable() { SetShown(spot.get(), false); }

int ThemeScript::FaceInUse(platform::Preferences& prefs) {
    return keys::CardFace.IsStored(prefs) ? keys::CardFace.ReadChecked(prefs) : 0;
}

int ThemeScript::BackInUse(platform::Preferences& prefs) {
    // As the cards choose it: a stored back, else the theme's back (theme 0 past the art).
    return keys::CardBack.IsStored(prefs) ? keys::CardBack.ReadChecked(prefs) : keys::ThemeSelected.ReadChecked(prefs);
}

void ThemeScript::SetVisibility() {
    // A theme past the art shows theme 0, as the table does.
    const bool second = keys::ThemeSelected.ReadChecked(*Services().prefs) != 0;
    SetShown(Img1.get(), !second);
    SetShown(Img2.get(), second);
    MarkOnly(faceMarks, FaceInUse(*Services().prefs));
    MarkOnly(backMarks, BackInUse(*Services().prefs));
}

void ThemeScript::Click() {
    if (_soundHandle) _soundHandle->PlayClickSound();
}

void ThemeScript::ThemeBtnListener(int i) {
    // A theme without art of its own would leave the table without a background.
    if (i < 0 || i >= kThemeCount) return;
    platform::Preferences& prefs = *Services().prefs;
    if (keys::ThemeSelected.Read(prefs) == i) return;
    keys::ThemeSelected.Write(prefs, i);
    Click();
    SetVisibility();
}

void ThemeScript::FaceBtnListener(int i) {
    if (!content::IsFaceSet(i)) return;
    Click();
    // Stored even with no card on the table, so a choice made on home deals the next course in it.
    keys::CardFace.Write(*Services().prefs, i);
    if (_cardImages) _cardImages->SetCardFace(i);
    SetVisibility();
}

void ThemeScript::BackBtnListener(int i) {
    if (!content::IsBack(i)) return;
    Click();
    keys::CardBack.Write(*Services().prefs, i);
    if (_cardImages) _cardImages->SetCardBack(i);
    SetVisibility();
}

void ThemeScript::ThemeBackListener() {
    Click();
    object()->SetActive(false);
}

void ThemeScript::OpenOn(Entry kind, int index) {
    object()->SetAsLastSibling();  // over whatever it opened from on its layer
    object()->SetActive(true);
    engine::SceneObject* window = object()->FindChild("Window");
    const char* prefix = kind == Entry::Theme ? "Theme" : kind == Entry::Face ? "Face" : "Back";
    engine::SceneObject* entry = window ? window->FindChild(prefix + std::to_string(index) + "Btn") : nullptr;
    engine::SceneObject* plate = spot.get();
    if (!plate) return;
    plate->SetActive(entry != nullptr);
    if (!entry) return;
    plate->localPosition = entry->localPosition;
    plate->size = {entry->size.x + 20, entry->size.y + 20};
}

}  // namespace quillory
