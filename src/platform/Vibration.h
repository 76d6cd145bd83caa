#pragma once

namespace platform {

class Vibration {
public:
    virtual ~Vibration() = default;
    // One short vibration.
    virtual void Vibrate() = 0;
    // The device has something to vibrate; without it the game offers no vibration setting.
    virtual bool HasVibrator() const { return true; }
};

}  // namespace platform
