#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/DebugLog.h"
#include "platform/Notifications.h"
#include "script/VirtualTime.h"

// The devices of the screenshot session, which runs the game on a virtual clock without a
// window: nothing is heard, opened or sent, and the local date runs on with the clock, so the
// same script always draws the same picture.
namespace desktop {

class OffscreenApplication : public platform::Application {
public:
    OffscreenApplication(const double& clock, platform::DebugLog& log) : date_(clock), log_(log) {}
    void Quit() override { log_.Log("quit requested; the screenshot session goes on"); }
    bool OpenURL(const std::string& url) override {
        log_.Log("not opening " + url + " in the screenshot session");
        return true;
    }
    platform::LocalDateTime Now() const override { return date_.Now(); }
    std::string FormatGeneralDateTime(const platform::LocalDateTime& t) const override {
        return script::VirtualDate::Format(t);
    }
    void SetClock(const platform::LocalDateTime& t) { date_.Set(t); }

private:
    script::VirtualDate date_;
    platform::DebugLog& log_;
};

// Players that keep their clip and never sound.
class SilentAudioDevice : public platform::AudioDevice {
public:
    platform::AudioPlayer* CreatePlayer(const std::string& name) override {
        auto& p = players_[name];
        if (!p) p = std::make_unique<Player>();
        return p.get();
    }

private:
    class Player : public platform::AudioPlayer {
    public:
        void SetClip(const std::string& clip) override { clip_ = clip; }
        const std::string& Clip() const override { return clip_; }
        void SetLoop(bool) override {}
        void Play() override {}
        void Stop() override {}
        bool IsPlaying() const override { return false; }

    private:
        std::string clip_;
    };
    std::map<std::string, std::unique_ptr<Player>> players_;
};

class DroppedAnalytics : public platform::Analytics {
public:
    void LogEvent(const std::string&) override {}
    void LogEvent(const std::string&, const std::vector<platform::AnalyticsParameter>&) override {}
};

class DroppedNotifications : public platform::Notifications {
public:
    void CancelAll() override {}
    void SendWithAppIcon(int64_t, const std::string&, const std::string&, engine::Color, const std::string&) override {}
};

}  // namespace desktop
