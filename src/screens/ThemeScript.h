#pragma once
#include <vector>

#include "content/GameContent.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace platform {
class Preferences;
}

namespace quillory {

class CardImageManager;
class SoundManagerScript;

// The theme panel: theme 0 or 1 (table background and default card back), the card face sets
// and the card backs, each choice with its mark on the one in use. It opens over home or the
// game panel (from the settings), and can open on one entry, which it lies on a coloured plate
// until the panel closes (the house ads point at what they promote that way).
class ThemeScript : public engine::Component {
public:
    enum class Entry { Theme, Face, Back };

    const char* TypeName() const override { return "ThemeScript"; }
    void OnEnable() override;
    void OnDisable() override;

    void SetVisibility();
    void ThemeBtnListener(int i);
    void FaceBtnListener(int i);
    void BackBtnListener(int i);
    void ThemeBackListener();

    // Shows the panel with entry `index` of `kind` picked out; an index with no entry shows the
    // panel with none picked out.
    void OpenOn(Entry kind, int index);
    void OpenOnTheme(int index) { OpenOn(Entry::Theme, index); }
    void OpenOnFace(int index) { OpenOn(Entry::Face, index); }
    void OpenOnBack(int index) { OpenOn(Entry::Back, index); }

    // The choices in use as the cards show them: the stored face set (0 when none), the stored
    // back, else the theme's own back. Out-of-range stored values read as 0.
    static int FaceInUse(platform::Preferences& prefs);
    static int BackInUse(platform::Preferences& prefs);

    static constexpr int kThemeCount = content::kThemeCount;  // themes with a background and a back of their own

    engine::Ref<engine::SceneObject> Img1;  // theme 0's mark
    engine::Ref<engine::SceneObject> Img2;  // theme 1's mark
    std::vector<engine::Ref<engine::SceneObject>> themeMarks, faceMarks, backMarks;
    engine::Ref<engine::SceneObject> spot;
    SoundManagerScript* _soundHandle = nullptr;
    CardImageManager* _cardImages = nullptr;

private:
    void Click();
};

}  // namespace quillory
