#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/SceneObject.h"

namespace quillory {

// The statistics panel: 0 score, 2 time, 4 moves of the course in play (only while the game
// panel is shown); 1 best score, 3 best time, 5 fewest moves (only once a course was finished).
// 6 holes finished at or under their par, over every course. Over every counted hole and course:
// 7 holes played, 8 won, 9 the win rate, 10 the current and 11 the longest run of holes won, 12 the
// best 9-hole and 13 the best 18-hole course, 14 courses finished, 15 daily ones, 16 the best daily
// course. "--" wherever a value does not exist.
class StatScript : public engine::Component {
public:
    const char* TypeName() const override { return "StatScript"; }
    void OnEnable() override;

    void SetTime(engine::SceneObject* TV, int32_t t);
    // Opens or closes the panel from a scene button, with the click sound.
    void ShowPanel(bool status);
    // Minutes (two digits at least, uncapped), ":" and two-digit seconds; "--" for a negative time.
    static std::string TimeText(int32_t t);

    engine::Ref<engine::SceneObject> PG;  // the game panel
    std::vector<engine::Ref<engine::SceneObject>> TxtVals;

private:
    void SetEntry(size_t index, const std::string& text);
};

}  // namespace quillory
