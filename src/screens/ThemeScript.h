#pragma once
#include "content/GameContent.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

class SoundManagerScript;

// The theme panel: theme 0 or 1 (table background and default card back), each with its mark.
class ThemeScript : public engine::Component {
public:
    const char* TypeName() const override { return "ThemeScript"; }
    void OnEnable() override;

    void SetVisibility();
    void ThemeBtnListener(int i);
    void ThemeBackListener();

    static constexpr int kThemeCount = content::kThemeCount;  // themes with a background and a back of their own

    engine::Ref<engine::SceneObject> Img1;
    engine::Ref<engine::SceneObject> Img2;
    SoundManagerScript* _soundHandle = nullptr;
};

}  // namespace quillory
