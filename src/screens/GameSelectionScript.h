#pragma once
#include <cstdint>

#include "engine/Component.h"

namespace platform {
struct Services;
class Preferences;
}  // namespace platform

namespace quillory {

class OverviewHandleScript;

// The course selection panel: 0 close, 1 a new 9-hole course, 2 a new 18-hole course; and the
// start of the daily course, which home offers.
class GameSelectionScript : public engine::Component {
public:
    const char* TypeName() const override { return "GameSelectionScript"; }

    void GameSelBtnListener(int i);
    void Set9Holes();
    void Set18Holes();
    void ResetAllData();
    // A new daily course: 9 holes dealt from today's local date, whatever day it ends on.
    void SetDailyCourse();
    // The daily course stored is today's and has holes left to play.
    static bool IsTodaysDailyCourseInProgress(const platform::Services& services);
    static bool IsDailyCourse(platform::Preferences& prefs);  // the stored course is a daily one

    OverviewHandleScript* _overViewHandle = nullptr;

private:
    void StartCourse(int holes, int32_t dailyDate);
};

}  // namespace quillory
