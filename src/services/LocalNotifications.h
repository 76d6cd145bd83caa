#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/DebugLog.h"
#include "platform/Notifications.h"

namespace services {

// Local notifications of the desktop game. Scheduled reminders wait in memory; when one falls
// due it is shown through the desktop's notification service (notify-send, when it is on PATH,
// run directly with an argument list, never through a shell) or, where there is none, written
// to the debug log. Reminders do not outlive the process.
//
// Construct it with the debug log (and, for tests, a clock and a presenter); the desktop loop
// calls Poll() every frame, in the foreground and in the background alike.
class LocalNotifications : public platform::Notifications {
public:
    // Seconds on a steady clock.
    using Clock = std::function<double()>;
    // Shows one notification; false when there is no service to show it.
    using Presenter = std::function<bool(const std::string& title, const std::string& text)>;

    struct Pending {
        double due = 0;
        std::string title, text;
    };

    explicit LocalNotifications(platform::DebugLog& log, Clock clock = SteadyNow, Presenter presenter = {},
                                std::string iconName = "appointment-soon");
    ~LocalNotifications() override;
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    void CancelAll() override;
    void SendWithAppIcon(int64_t delaySeconds, const std::string& title, const std::string& text,
                         engine::Color smallIconColor, const std::string& smallIcon) override;

    // Shows every reminder due at `now` (same clock as the constructor's), oldest first.
    void Poll(double now);
    void Poll() { Poll(clock_()); }
    const std::vector<Pending>& PendingReminders() const { return pending_; }
    // Waits for the notification processes started so far; for an orderly end and for tests.
    void WaitForPresenters();

    static double SteadyNow();
    // The full path of `program` in a PATH-style list of folders, "" when it is in none.
    static std::string FindOnPath(const std::string& program, const std::string& pathList);

private:
    bool ShowOnDesktop(const std::string& title, const std::string& text);
    void Reap(bool wait);

    platform::DebugLog& _log;
    Clock clock_;
    Presenter presenter_;
    std::string iconName_;
    std::vector<Pending> pending_;
    std::vector<pid_t> children_;
};

}  // namespace services
