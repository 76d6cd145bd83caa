#pragma once
#include <functional>
#include <string>

#include "engine/Component.h"

namespace services {

// Runs a local service's timers as routines on the scene's clock (virtual in the headless back
// end, real on the desktop), so Scene::NextWakeTime knows when each falls due and a back end
// that sleeps between frames wakes for it, and not before.
//
// A routine cannot run on an inactive object, and deactivation stops the ones running, so the
// service hands in `restart`: it runs each time the ticker becomes active (the first time
// included) and starts the service's pending timers again.
class ServiceTicker : public engine::Component {
public:
    explicit ServiceTicker(std::function<void(ServiceTicker&)> restart) : restart_(std::move(restart)) {}
    const char* TypeName() const override { return "ServiceTicker"; }
    void OnEnable() override;

    // Calls `fn` from a routine named `name` once `seconds` of scene time have passed (at the
    // earliest on the next frame); a timer of that name still waiting is replaced. False, and
    // nothing started, while the ticker is inactive: `restart` starts it when it is active.
    bool After(const std::string& name, double seconds, std::function<void()> fn);
    void Cancel(const std::string& name) { StopRoutines(name); }
    void CancelAll() { StopAllRoutines(); }

private:
    engine::Routine Timer(double seconds, std::function<void()> fn);

    std::function<void(ServiceTicker&)> restart_;
};

}  // namespace services
