#pragma once
#include <memory>
#include <string>

#include "backends/headless/HeadlessPlatform.h"
#include "platform/AppSettings.h"
#include "platform/wiring/WiringContext.h"
#include "script/ScriptHost.h"

namespace headless {

// The whole app on the headless back end: the platform, and the scene the shared wiring builds.
// Scripts drive it (quillory-headless); its own commands are the SDK answers and the dumps.
class HeadlessApp : public script::ScriptHost {
public:
    struct Options {
        std::string dataDir;  // empty: in-memory store
        platform::AppSettings settings;
        bool echoLog = false;
    };
    HeadlessApp();
    explicit HeadlessApp(Options options);
    ~HeadlessApp() override;
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    HeadlessPlatform& platform() { return *platform_; }
    engine::Scene& scene() override { return platform_->scene(); }
    quillory::WiringContext& ctx() { return ctx_; }
    const platform::AppSettings& settings() const { return options_.settings; }

    // The script host.
    std::string ProgramName() const override { return "quillory-headless"; }
    platform::Preferences& prefs() override { return platform_->prefs(); }
    double frameLength() const override { return platform_->frameLength; }
    void StepFrame() override { platform_->StepFrame(); }
    void SetScreenSize(float width, float height) override { platform_->SetScreenSize(width, height); }
    void GoToBackground() override { platform_->GoToBackground(); }
    void ComeToForeground() override { platform_->ComeToForeground(); }
    void SetClock(const platform::LocalDateTime& t) override { platform_->app().SetClock(t); }
    engine::SceneObject* CardObject(int index) override;
    bool ParseOwnCommand(const script::Words& words, const std::function<void(const std::string&)>& write,
                         script::Action& action, std::string& why) override;

    // Quits and launches again on the same store, as a player reopening the app would.
    void Relaunch();

private:
    void Build();
    Options options_;
    std::unique_ptr<HeadlessPlatform> platform_;
    quillory::WiringContext ctx_;
};

}  // namespace headless
