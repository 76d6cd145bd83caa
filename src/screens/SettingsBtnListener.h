#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

class SoundManagerScript;
class GPGSScript;

// The settings panel: toggles 0 sound effects, 1 music, 2 vibration, 3 daily reminder, 4 par,
// 5 show ads (off calls the ad manager's RemoveADS), each stored as 1 (on) or 0, and the
// leaderboard button. A toggle's first child is its on mark.
class SettingsBtnListener : public engine::Component {
public:
    const char* TypeName() const override { return "SettingsBtnListener"; }
    void OnEnable() override;

    void SetVisibility();
    void ToggleBtnFn(int id);
    void ShowLB();

    static constexpr size_t kVibrationRow = 2;

    std::vector<engine::Ref<engine::SceneObject>> toggleBtn;
    SoundManagerScript* _soundManager = nullptr;
    GPGSScript* _gpgsHandle = nullptr;

private:
    void LayOutRows();
    std::vector<float> rowY_;  // each row's place as built
};

}  // namespace quillory
