#pragma once
#include <cstdint>
#include <string>

#include "engine/Ui.h"

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

// The scorecard shown after every hole: one cell per hole ("-" while unplayed), then the total,
// and the course verdict stored for the end panel. Continue leads to the next hole or the end.
class HolesPageScript : public engine::Component {
public:
    const char* TypeName() const override { return "HolesPageScript"; }
    void OnEnable() override;
    void OnDisable() override;

    void SetData(int totalHoles);
    void ContinueBtnListener();
    void ContinueFn();
    // Opens the finish screen in place of the scorecard; closing it continues as Continue does.
    void SummaryBtnListener();
    // Plays the hole just played again, for practice; its scorecard then leads on to the next hole.
    void ReplayBtnListener();

    engine::Ref<engine::SceneObject> holes9;
    engine::Ref<engine::SceneObject> holes18;
    engine::Ref<engine::SceneObject> finishScreen;
    // "Against par: +3", "-2" or "E" for the holes whose par is known; empty when none is.
    engine::Text* versusPar = nullptr;
    // Says what the card stands for: a replay and its score, or the daily course and its date.
    engine::Text* courseNote = nullptr;
    engine::Ref<engine::SceneObject> replayBtn;
    // The sign golf cards write: "+3", "-2", "E" for level.
    static std::string VersusParText(int64_t difference);

    // "23 December 2026" for the date number 20261223.
    static std::string DateText(int32_t date);

private:
    void Click();
    void SetCourseNote();
};

}  // namespace quillory
