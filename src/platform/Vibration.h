#pragma once

namespace platform {

class Vibration {
public:
    virtual ~Vibration() = default;
    // One short vibration.
    virtual void Vibrate() = 0;
};

}  // namespace platform
