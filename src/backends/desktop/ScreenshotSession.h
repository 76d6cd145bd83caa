#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "art/ArtFonts.h"
#include "art/SpriteLibrary.h"
#include "backends/desktop/OffscreenFrame.h"
#include "backends/headless/HeadlessApp.h"
#include "platform/AppSettings.h"
#include "services/LocalAdMediation.h"
#include "services/LocalGameServices.h"

namespace desktop {

// The real scene on the headless back end (its virtual clock) with the desktop game's own house
// ads and game services in place of the scripted fakes, driven by script commands and drawn with
// the software renderer. --screenshot and the screenshot tests use it.
class ScreenshotSession {
public:
    // `fontDir` holds the shipped fonts; `dataDir` empty keeps the store in memory.
    ScreenshotSession(const std::string& fontDir, const platform::AppSettings& settings, const std::string& dataDir = "");
    ~ScreenshotSession();
    ScreenshotSession(const ScreenshotSession&) = delete;
    ScreenshotSession& operator=(const ScreenshotSession&) = delete;

    bool ok() const { return fonts_.IsOpen(); }
    const std::string& error() const { return fonts_.error(); }
    headless::HeadlessApp& app() { return *app_; }
    services::LocalAdMediation& ads() { return *ads_; }
    services::LocalGameServices& gameServices() { return *games_; }

    void SetScreenSize(int width, int height);
    // Runs script commands; 0, or 2 at the first bad line (reported on `err`).
    int RunScript(std::istream& script, std::ostream& out, std::ostream& err);
    int RunScript(const std::string& commands);
    // Draws the scene at its screen size. The frame stays valid until the next Render.
    const OffscreenFrame& Render();

private:
    art::ArtFonts fonts_;
    std::unique_ptr<art::SpriteLibrary> library_;
    platform::AppSettings settings_;
    std::unique_ptr<headless::HeadlessApp> app_;
    std::unique_ptr<headless::HeadlessLog> serviceLog_;
    std::unique_ptr<services::LocalAdMediation> ads_;
    std::unique_ptr<services::LocalGameServices> games_;
    std::unique_ptr<OffscreenFrame> frame_;
};

}  // namespace desktop
