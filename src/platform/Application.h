#pragma once
#include <string>

namespace platform {

struct LocalDateTime {
    int year = 2026, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

class Application {
public:
    virtual ~Application() = default;
    virtual void Quit() = 0;
    // Hands the address to the system browser or store; what the browser then does is not
    // awaited. False when it could not be handed over (no browser, or an address refused).
    virtual bool OpenURL(const std::string& url) = 0;
    // The player points by touch, so the texts say "tap"; with a mouse they say "click".
    virtual bool IsTouchScreen() const { return false; }
    virtual LocalDateTime Now() const = 0;
    // The user's general date-and-time form for Now(), e.g. "12/23/2026 4:05:09 PM".
    virtual std::string FormatGeneralDateTime(const LocalDateTime& t) const = 0;
};

}  // namespace platform
