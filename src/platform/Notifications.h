#pragma once
#include <cstdint>
#include <string>

#include "engine/Math.h"

namespace platform {

// Local notifications of this app.
class Notifications {
public:
    virtual ~Notifications() = default;
    virtual void CancelAll() = 0;
    // Shows one notification after the delay, with the app's icon as its large icon.
    virtual void SendWithAppIcon(int64_t delaySeconds, const std::string& title, const std::string& text,
                                 engine::Color smallIconColor, const std::string& smallIcon) = 0;
};

}  // namespace platform
