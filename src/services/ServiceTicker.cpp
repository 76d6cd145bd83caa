/*
 * Runs named delayed calls as coroutines that wait out scene time and then call back once.
 */
#include "services/ServiceTicker.h"

namespace services {

void ServiceTicker::OnEnable() {
    if (restart_) restart_(*this);
}

bool ServiceTicker::After(const std::string& name, double seconds, std::function<void()> fn) {
    StopRoutines(name);
    return static_cast<bool>(StartRoutine(name, Timer(seconds, std::move(fn))));
}

engine::Routine ServiceTicker::Timer(double seconds, std::function<void()> fn) {
    co_await engine::WaitSeconds(seconds);
    // Calling an empty std::function would throw.
    if (fn) fn();
}

}  // namespace services
