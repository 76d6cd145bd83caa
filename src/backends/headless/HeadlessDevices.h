/*
 * Declares device services that act without hardware and leave a trace a script can check. They
 * share one recorder and, for sound and the date, one virtual clock; both are held by reference,
 * so their owner must outlive these objects. Public fields such as hasVibrator, urlsOpen and
 * touchScreen choose how the pretend device answers, while accessors such as Events() and
 * Scheduled() give back what the app has sent.
 */
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "backends/headless/Recorder.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/DebugLog.h"
#include "platform/Notifications.h"
#include "platform/Vibration.h"
#include "script/VirtualTime.h"

namespace headless {

// A player that "plays" for the clip's length on the virtual clock (looping clips until stopped).
class HeadlessAudioPlayer : public platform::AudioPlayer {
public:
    // Binds to the caller's clock variable instead of copying its value, so time moves on for the
    // player without any update call.
    HeadlessAudioPlayer(std::string name, Recorder& rec, const double& clock)
        : name_(std::move(name)), rec_(rec), clock_(clock) {}
    void SetClip(const std::string& clip) override { clip_ = clip; }
    const std::string& Clip() const override { return clip_; }
    // Read when Play is called; changing it during playback does not move the end time already
    // set.
    void SetLoop(bool loop) override { loop_ = loop; }
    void Play() override;
    void Stop() override;
    bool IsPlaying() const override;
    const std::string& name() const { return name_; }
    static double ClipLength(const std::string& clip);

private:
    std::string name_, clip_;
    Recorder& rec_;
    const double& clock_;
    bool loop_ = false;
    // Stays true after a clip runs out, so use IsPlaying, which also checks the end time.
    bool playing_ = false;
    double endsAt_ = 0;
};

// Owns its players and hands out plain pointers, which stay valid as long as the device does.
// CreatePlayer makes a player on first use of a name; Player only looks one up and may return
// nullptr.
class HeadlessAudioDevice : public platform::AudioDevice {
public:
    HeadlessAudioDevice(Recorder& rec, const double& clock) : rec_(rec), clock_(clock) {}
    platform::AudioPlayer* CreatePlayer(const std::string& name) override;
    HeadlessAudioPlayer* Player(const std::string& name) const;
    const std::map<std::string, std::unique_ptr<HeadlessAudioPlayer>>& Players() const { return players_; }

private:
    Recorder& rec_;
    const double& clock_;
    std::map<std::string, std::unique_ptr<HeadlessAudioPlayer>> players_;
};

class HeadlessVibration : public platform::Vibration {
public:
    explicit HeadlessVibration(Recorder& rec) : rec_(rec) {}
    // Recorded whatever hasVibrator says; that field only affects the answer of HasVibrator.
    void Vibrate() override { rec_.Add("vibrate", ""); }
    bool HasVibrator() const override { return hasVibrator; }
    bool hasVibrator = true;

private:
    Recorder& rec_;
};

// The local clock the app sees: a set date and time that runs on with the virtual clock.
class HeadlessApplication : public platform::Application {
public:
    HeadlessApplication(Recorder& rec, const double& clock) : rec_(rec), date_(clock) {}
    // Only notes the request; the process goes on, and whoever runs the app has to look at
    // quitRequested.
    void Quit() override {
        quitRequested = true;
        rec_.Add("quit", "");
    }
    bool OpenURL(const std::string& url) override {
        // The attempt is recorded even when urlsOpen makes the call report failure.
        rec_.Add("url", url);
        return urlsOpen;
    }
    bool IsTouchScreen() const override { return touchScreen; }
    bool urlsOpen = true;     // false: as a device with no browser
    bool touchScreen = true;  // the headless game stands in for the phone
    platform::LocalDateTime Now() const override { return date_.Now(); }
    // The headless runner speaks en-US: month/day/year h:mm:ss AM/PM.
    std::string FormatGeneralDateTime(const platform::LocalDateTime& t) const override {
        return script::VirtualDate::Format(t);
    }
    // From now on Now() starts from `t` and runs with the virtual clock.
    void SetClock(const platform::LocalDateTime& t) { date_.Set(t); }
    bool quitRequested = false;

private:
    Recorder& rec_;
    script::VirtualDate date_;
};

// Sends each message to the recorder, and with `echo` on to standard error as well.
class HeadlessLog : public platform::DebugLog {
public:
    explicit HeadlessLog(Recorder& rec, bool echo = false) : rec_(rec), echo_(echo) {}
    void Log(const std::string& m) override;
    void LogError(const std::string& m) override;

private:
    Recorder& rec_;
    bool echo_;
};

// Keeps events with their parameters in a bounded queue, while the recorder gets the name alone. A
// reader of Events() should check Dropped() to know whether the start of the session is still
// there.
class HeadlessAnalytics : public platform::Analytics {
public:
    explicit HeadlessAnalytics(Recorder& rec) : rec_(rec) {}
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>& parameters) override;
    struct Event {
        std::string name;
        std::vector<platform::AnalyticsParameter> parameters;
    };
    // The newest `capacity` events, oldest first; Dropped() counts those that fell out.
    static constexpr size_t kDefaultCapacity = 2048;
    const std::deque<Event>& Events() const { return events_; }
    std::vector<std::string> Names() const;
    size_t Dropped() const { return dropped_; }
    size_t capacity() const { return capacity_; }
    // Takes effect at once: shrinking from 5 kept events to 3 removes the two oldest and adds 2 to
    // the dropped count.
    void SetCapacity(size_t capacity);

private:
    // Both LogEvent forms go through here, so the limit holds after each event.
    void Keep(Event e);
    Recorder& rec_;
    std::deque<Event> events_;
    size_t dropped_ = 0;
    size_t capacity_ = kDefaultCapacity;
};

struct ScheduledNotification {
    // The delay counts from this moment, so an entry made at 100 with a delay of 60 is meant for
    // 160.
    double at = 0;  // virtual time when scheduled
    int64_t delaySeconds = 0;
    std::string title, text, smallIcon;
    engine::Color color;
    bool cancelled = false;
};

// Nothing is ever shown; entries pile up in the order they were sent, cancelled ones included, so
// check the flag before counting one as pending.
class HeadlessNotifications : public platform::Notifications {
public:
    explicit HeadlessNotifications(Recorder& rec) : rec_(rec) {}
    void CancelAll() override;
    void SendWithAppIcon(int64_t delaySeconds, const std::string& title, const std::string& text, engine::Color color,
                         const std::string& smallIcon) override;
    const std::vector<ScheduledNotification>& Scheduled() const { return scheduled_; }
    // Counts calls, also those made with nothing scheduled.
    int cancelAllCount = 0;

private:
    Recorder& rec_;
    std::vector<ScheduledNotification> scheduled_;
};

}  // namespace headless
