#pragma once
#include <memory>
#include <string>

#include "backends/headless/FakeSdks.h"
#include "backends/headless/HeadlessDevices.h"
#include "backends/headless/Recorder.h"
#include "engine/Scene.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Services.h"

namespace headless {

// The headless back end: a virtual clock stepped by exact frame lengths, recorded devices and
// scriptable SDK fakes behind the platform interfaces, and the scene they serve.
class HeadlessPlatform {
public:
    // An empty data folder means an in-memory store.
    explicit HeadlessPlatform(const std::string& dataDir = "", bool echoLog = false);
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    engine::Scene& scene() { return *scene_; }
    platform::Services& services() { return services_; }
    Recorder& recorder() { return recorder_; }
    platform::Preferences& prefs() { return *prefs_; }
    HeadlessAudioDevice& audio() { return audio_; }
    HeadlessApplication& app() { return app_; }
    HeadlessVibration& vibration() { return vibration_; }
    HeadlessAnalytics& analytics() { return analytics_; }
    HeadlessNotifications& notifications() { return notifications_; }
    FakeAdMediation& ads() { return ads_; }
    FakeGameServices& gameServices() { return gameServices_; }
    platform::Random& random() { return random_; }

    double frameLength = 1.0 / 60.0;
    double clock() const { return clock_; }

    void StepFrame();
    void StepFrames(int n);
    // Steps whole frames until at least `seconds` have passed.
    void Advance(double seconds);
    void SetScreenSize(float width, float height);
    void SetBackKey(bool down) { scene_->input().backKeyDown = down; }
    void GoToBackground();
    void ComeToForeground();
    bool InBackground() const { return background_; }
    // Makes a fresh scene (the old one is destroyed first); services and the store stay.
    void ResetScene();

private:
    double clock_ = 0;
    Recorder recorder_;
    HeadlessAudioDevice audio_{recorder_, clock_};
    HeadlessVibration vibration_{recorder_};
    HeadlessApplication app_{recorder_, clock_};
    HeadlessLog log_;
    HeadlessAnalytics analytics_{recorder_};
    HeadlessNotifications notifications_{recorder_};
    FakeAdMediation ads_{recorder_};
    FakeGameServices gameServices_{recorder_};
    platform::Random random_;
    std::unique_ptr<platform::Preferences> prefs_;
    platform::Services services_;
    std::unique_ptr<engine::Scene> scene_;
    bool background_ = false;
};

}  // namespace headless
