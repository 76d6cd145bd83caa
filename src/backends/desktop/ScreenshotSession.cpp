#include "backends/desktop/ScreenshotSession.h"

#include <sstream>

#include "backends/headless/ScriptRunner.h"

namespace desktop {

ScreenshotSession::ScreenshotSession(const std::string& fontDir, const platform::AppSettings& settings, const std::string& dataDir)
    : settings_(settings) {
    fonts_.Open(fontDir);
    library_ = std::make_unique<art::SpriteLibrary>(fonts_);
    headless::HeadlessApp::Options options;
    options.dataDir = dataDir;
    options.settings = settings_;
    app_ = std::make_unique<headless::HeadlessApp>(options);
    serviceLog_ = std::make_unique<headless::HeadlessLog>(app_->platform().recorder());
    ads_ = std::make_unique<services::LocalAdMediation>(settings_, *serviceLog_);
    games_ = std::make_unique<services::LocalGameServices>(nullptr, settings_, app_->platform().app(), *serviceLog_);
    app_->platform().services().ads = ads_.get();
    app_->platform().services().gameServices = games_.get();
    ads_->AttachScene(&app_->scene(), app_->ctx().servicesLayer);
    games_->AttachScene(&app_->scene(), app_->ctx().servicesLayer);
    SetScreenSize(1280, 720);
    // The first frame: every component starts, as on the desktop.
    app_->platform().StepFrame();
}

ScreenshotSession::~ScreenshotSession() {
    frame_.reset();
    // The scene goes before the services it uses.
    app_->platform().ResetScene();
    app_.reset();
}

void ScreenshotSession::SetScreenSize(int width, int height) {
    app_->platform().SetScreenSize(static_cast<float>(width), static_cast<float>(height));
}

int ScreenshotSession::RunScript(std::istream& script, std::ostream& out, std::ostream& err) {
    headless::ScriptRunner runner(*app_, out);
    return runner.Run(script, err);
}

int ScreenshotSession::RunScript(const std::string& commands) {
    std::istringstream in(commands);
    std::ostringstream out, err;
    return RunScript(in, out, err);
}

const OffscreenFrame& ScreenshotSession::Render() {
    engine::Scene& scene = app_->scene();
    const int w = static_cast<int>(scene.input().screenWidth), h = static_cast<int>(scene.input().screenHeight);
    if (!frame_ || frame_->width() != w || frame_->height() != h) frame_ = std::make_unique<OffscreenFrame>(w, h, *library_, fonts_);
    frame_->Render(scene, scene.time());
    return *frame_;
}

}  // namespace desktop
