#pragma once
#include "engine/Component.h"

namespace quillory {

class OverviewHandleScript;

// The course selection panel: 0 close, 1 a new 9-hole course, 2 a new 18-hole course.
class GameSelectionScript : public engine::Component {
public:
    const char* TypeName() const override { return "GameSelectionScript"; }

    void GameSelBtnListener(int i);
    void Set9Holes();
    void Set18Holes();
    void ResetAllData();

    OverviewHandleScript* _overViewHandle = nullptr;

private:
    void StartCourse(int holes);
};

}  // namespace quillory
