#pragma once
#include "platform/DebugLog.h"
#include "platform/Vibration.h"

namespace desktop {

// A desktop has nothing to vibrate: each request is counted and noted once in the debug log.
class DesktopVibration : public platform::Vibration {
public:
    explicit DesktopVibration(platform::DebugLog& log) : log_(log) {}
    void Vibrate() override {
        if (count_++ == 0) log_.Log("vibration requested; this device has no vibration motor");
    }
    bool HasVibrator() const override { return false; }
    int count() const { return count_; }

private:
    platform::DebugLog& log_;
    int count_ = 0;
};

}  // namespace desktop
