#pragma once
#include <string>

#include "platform/Application.h"
#include "platform/DebugLog.h"
#include "services/LocaleDateTimeFormat.h"

namespace desktop {

// Quitting, the system browser and the local clock on the desktop.
class DesktopApplication : public platform::Application {
public:
    explicit DesktopApplication(platform::DebugLog& log) : log_(log) {}
    void Quit() override { quitRequested_ = true; }
    // Hands the address to the desktop (xdg-open on Linux) through SDL; the game does not wait.
    bool OpenURL(const std::string& url) override;
    platform::LocalDateTime Now() const override;
    std::string FormatGeneralDateTime(const platform::LocalDateTime& t) const override;
    bool QuitRequested() const { return quitRequested_; }
    // Addresses handed to the desktop so far; for tests.
    int urlsOpened() const { return urlsOpened_; }

private:
    platform::DebugLog& log_;
    services::LocaleDateTimeFormat dateTimeFormat_;  // the user's locale, read once at start
    bool quitRequested_ = false;
    int urlsOpened_ = 0;
};

}  // namespace desktop
