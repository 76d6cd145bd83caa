#pragma once
#include <string>

#include "platform/Application.h"

namespace engine {
struct InputState;
class Scene;
}  // namespace engine

// Time on a virtual clock, as every script host keeps it.
namespace script {

// The whole frames needed for at least `seconds` to pass.
int FramesFor(double seconds, double frameLength);

// After a frame: a touch reported as begun or moved becomes stationary and an ended one is
// gone, so each phase is seen for one frame, as on a device.
void EndTouchFrame(engine::InputState& input);

// Going to the background (`inBackground`) or coming back, as every host does it: the scene hears
// the application pause once for each change of `background`, never twice for the same state.
void SetInBackground(engine::Scene& scene, bool& background, bool inBackground);

// The local date and time an app on a virtual clock sees: a set date that runs on with the
// clock (in whole seconds), free of the machine's own time zone.
class VirtualDate {
public:
    explicit VirtualDate(const double& clock) : clock_(clock) {}
    platform::LocalDateTime Now() const;
    // From now on Now() starts from `t`.
    void Set(const platform::LocalDateTime& t);
    // The same on every machine (en-US): month/day/year h:mm:ss AM/PM.
    static std::string Format(const platform::LocalDateTime& t);

private:
    const double& clock_;
    platform::LocalDateTime base_{2026, 12, 23, 12, 0, 0};
    double baseClock_ = 0;
};

}  // namespace script
