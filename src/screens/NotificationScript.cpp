#include "screens/NotificationScript.h"

#include "engine/Scene.h"
#include "game/StoredKeys.h"
#include "platform/Services.h"

namespace quillory {

void NotificationScript::OnEnable() { Services().notifications->CancelAll(); }

void NotificationScript::OnApplicationPause(bool paused) {
    if (!paused) {
        Services().notifications->CancelAll();
        return;
    }
    // Paused under a full-screen ad the player is still here: only leaving the app sets a reminder.
    if (!scene()->InBackground()) return;
    if (keys::Notif.Read(*Services().prefs) == 1) SetNotif(kReminderHour);
}

int64_t NotificationScript::DelayUntil(int hr, int h, int m, int s) {
    // An hour outside the clock is read on the clock, so the delay stays within one day.
    hr = ((hr % 24) + 24) % 24;
    if (h < hr) return static_cast<int64_t>(hr - h) * 3600 - 60 * m - s;
    return 86400 - static_cast<int64_t>(h - hr) * 3600 - 60 * m - s;
}

void NotificationScript::SetNotif(int hr) {
    const platform::LocalDateTime now = Services().app->Now();
    const int64_t delay = DelayUntil(hr, now.hour, now.minute, now.second);
    Services().notifications->SendWithAppIcon(delay, title, content, engine::Color{0, 0, 1, 1}, "bell");
}

}  // namespace quillory
