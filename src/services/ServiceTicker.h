#pragma once
#include <functional>

#include "engine/Component.h"

namespace services {

// Gives a local service a per-frame call with the scene's time, so its timers run on the same
// clock as the game (virtual in the headless back end, real on the desktop).
class ServiceTicker : public engine::Component {
public:
    explicit ServiceTicker(std::function<void(double now)> tick) : tick_(std::move(tick)) {}
    const char* TypeName() const override { return "ServiceTicker"; }
    void Update(float dt) override;

private:
    std::function<void(double)> tick_;
};

}  // namespace services
