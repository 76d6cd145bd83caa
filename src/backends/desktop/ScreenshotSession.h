#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "art/ArtFonts.h"
#include "art/SpriteLibrary.h"
#include "backends/desktop/DesktopLog.h"
#include "backends/desktop/DesktopVibration.h"
#include "backends/desktop/OffscreenDevices.h"
#include "backends/desktop/OffscreenFrame.h"
#include "engine/Scene.h"
#include "platform/AppSettings.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/wiring/WiringContext.h"
#include "script/ScriptHost.h"
#include "services/LocalAdMediation.h"
#include "services/LocalGameServices.h"

namespace desktop {

// The real scene on a virtual clock (60 frames a second), with the desktop game's own house
// ads and game services and silent devices, driven by script commands and drawn with the
// software renderer. --screenshot and the screenshot tests use it.
class ScreenshotSession : public script::ScriptHost {
public:
    // `fontDir` holds the shipped fonts; `dataDir` empty keeps the store in memory.
    ScreenshotSession(const std::string& fontDir, const platform::AppSettings& settings,
                      const std::string& dataDir = "");
    ~ScreenshotSession() override;
    ScreenshotSession(const ScreenshotSession&) = delete;
    ScreenshotSession& operator=(const ScreenshotSession&) = delete;

    bool ok() const { return fonts_.IsOpen(); }
    const std::string& error() const { return fonts_.error(); }
    quillory::WiringContext& ctx() { return ctx_; }
    services::LocalAdMediation& ads() { return *ads_; }
    services::LocalGameServices& gameServices() { return *games_; }

    // Runs script commands; 0, or 2 at the first bad line (reported on `err`).
    int RunScript(std::istream& script, std::ostream& out, std::ostream& err);
    int RunScript(const std::string& commands);
    // Draws the scene at its screen size. The frame stays valid until the next Render.
    const OffscreenFrame& Render();
    // The frame Render draws into; nullptr before the first Render.
    OffscreenFrame* frame() { return frame_.get(); }

    // The script host.
    std::string ProgramName() const override { return "quillory"; }
    engine::Scene& scene() override { return *scene_; }
    platform::Preferences& prefs() override { return *prefs_; }
    double frameLength() const override { return 1.0 / 60.0; }
    void StepFrame() override;
    void SetScreenSize(int width, int height);
    void SetScreenSize(float width, float height) override;
    void GoToBackground() override;
    void ComeToForeground() override;
    void SetClock(const platform::LocalDateTime& t) override { app_.SetClock(t); }
    engine::SceneObject* CardObject(int index) override;
    // The headless runner's own commands are named, so a script written for it says why it stops.
    bool ParseOwnCommand(const script::Words& words, const std::function<void(const std::string&)>& write,
                         script::Action& action, std::string& why) override;

private:
    art::ArtFonts fonts_;
    std::unique_ptr<art::SpriteLibrary> library_;
    platform::AppSettings settings_;
    double clock_ = 0;
    bool background_ = false;
    DesktopLog log_;
    OffscreenApplication app_{clock_, log_};
    DesktopVibration vibration_{log_};
    SilentAudioDevice audio_;
    DroppedAnalytics analytics_;
    DroppedNotifications notifications_;
    platform::Random random_;
    std::unique_ptr<platform::Preferences> prefs_;
    std::unique_ptr<services::LocalAdMediation> ads_;
    std::unique_ptr<services::LocalGameServices> games_;
    platform::Services services_;
    std::unique_ptr<engine::Scene> scene_;
    quillory::WiringContext ctx_;
    std::unique_ptr<OffscreenFrame> frame_;
};

}  // namespace desktop
