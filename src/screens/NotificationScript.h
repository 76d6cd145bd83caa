#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace quillory {

// The daily reminder: while the app is in the background one notification waits for the next
// 17:00 local time; every pending one is cancelled at start and on return to the foreground.
class NotificationScript : public engine::Component {
public:
    const char* TypeName() const override { return "NotificationScript"; }
    void OnEnable() override;
    void OnApplicationPause(bool paused) override;

    // Schedules the reminder for the next hr:00:00 local time (a full day ahead at hr:00:00).
    void SetNotif(int hr);
    // Seconds from h:m:s to the next hr:00:00, never 0.
    static int64_t DelayUntil(int hr, int h, int m, int s);

    std::string title = "Quillory";
    std::string content = "Relax and play some Quillory.";
    static constexpr int kReminderHour = 17;
};

}  // namespace quillory
