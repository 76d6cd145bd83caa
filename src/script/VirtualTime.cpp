/*
 * Keeps frames, touches, background state and the calendar in step with a clock that the host
 * advances. The free functions change what they are handed and keep nothing themselves;
 * VirtualDate reads the host's clock by reference, so its date moves without being told.
 */
#include "script/VirtualTime.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/Input.h"
#include "engine/Scene.h"

namespace script {

// The small allowance keeps rounding from adding a frame: a quotient a hair above 60 stays 60 and
// does not become 61.
int FramesFor(double seconds, double frameLength) { return static_cast<int>(std::ceil(seconds / frameLength - 1e-9)); }

void EndTouchFrame(engine::InputState& input) {
    auto& touches = input.touches;
    for (auto it = touches.begin(); it != touches.end();) {
        if (it->phase == engine::TouchPhase::Ended || it->phase == engine::TouchPhase::Canceled) {
            it = touches.erase(it);
        } else {
            if (it->phase == engine::TouchPhase::Began || it->phase == engine::TouchPhase::Moved)
                it->phase = engine::TouchPhase::Stationary;
            ++it;
        }
    }
}

void SetInBackground(engine::Scene& scene, bool& background, bool inBackground) {
    if (background == inBackground) return;
    background = inBackground;
    scene.SetApplicationPaused(inBackground);
}

void VirtualDate::Set(const platform::LocalDateTime& t) {
    base_ = t;
    baseClock_ = clock_;
}

platform::LocalDateTime VirtualDate::Now() const {
    std::tm tm{};
    tm.tm_year = base_.year - 1900;
    tm.tm_mon = base_.month - 1;
    tm.tm_mday = base_.day;
    tm.tm_hour = base_.hour;
    tm.tm_min = base_.minute;
    // Seconds may run past 59, and timegm carries them over: 90.5 s after 12:00:00 gives 90 here
    // and 12:01:30 in the result. The allowance lets 2.9999999999 count as 3.
    tm.tm_sec = base_.second + static_cast<int>(std::floor(clock_ - baseClock_ + 1e-9));
    // timegm/gmtime keep the arithmetic free of the machine's own time zone.
    const time_t t = timegm(&tm);
    std::tm out{};
    gmtime_r(&t, &out);
    return {out.tm_year + 1900, out.tm_mon + 1, out.tm_mday, out.tm_hour, out.tm_min, out.tm_sec};
}

std::string VirtualDate::Format(const platform::LocalDateTime& t) {
    // Hour 0 reads as 12 AM and hour 13 as 1 PM.
    const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", t.month, t.day, t.year, h12, t.minute, t.second,
                  t.hour < 12 ? "AM" : "PM");
    return buf;
}

}  // namespace script
