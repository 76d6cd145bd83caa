#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "engine/Ui.h"

namespace quillory {

class GameSelectionScript;

// The end-of-course panel: the win or lost image by the stored verdict, with rays that keep
// turning clockwise behind a win; the course score, the best course score and whether this
// course set it; Play again (a new course of the same length) and Home.
class PanelEndScript : public engine::Component {
public:
    const char* TypeName() const override { return "PanelEndScript"; }
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

    void HomeBtnListener();
    void PlayAgainBtnListener();

    // The score lines, for a course score and the best as stored now (absent: none yet) when
    // this course did or did not set that best: the best of a course of `holes` holes, or with
    // `holes` 0 the daily best.
    static std::string ScoreLine(std::optional<int32_t> score);
    static std::string BestLine(std::optional<int32_t> best, bool newBest, int holes);

    engine::Ref<engine::SceneObject> lostImg;
    engine::Ref<engine::SceneObject> winImg;
    engine::Ref<engine::SceneObject> rotateImg;
    engine::Ref<engine::Text> scoreTxt;
    engine::Ref<engine::Text> bestTxt;
    GameSelectionScript* _gameSelection = nullptr;
    engine::Vec3 rotationEuler;
    int speed = -60;  // degrees per second about the axis out of the screen
};

}  // namespace quillory
