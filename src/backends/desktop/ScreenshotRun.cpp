#include "backends/desktop/ScreenshotRun.h"

#include <SDL.h>

#include <fstream>
#include <ostream>
#include <sstream>

#include "art/ArtFonts.h"
#include "art/SpriteLibrary.h"
#include "backends/desktop/AssetPaths.h"
#include "backends/desktop/OffscreenFrame.h"
#include "backends/headless/HeadlessApp.h"
#include "backends/headless/ScriptRunner.h"
#include "services/LocalAdMediation.h"
#include "services/LocalGameServices.h"

namespace desktop {

int ScreenshotRun::Run(const Request& request, std::ostream& out, std::ostream& err) {
    art::ArtFonts fonts;
    if (request.assets.empty() || !fonts.Open(AssetPaths::FontDir(request.assets))) {
        err << "quillory: cannot find the game's fonts" << (fonts.error().empty() ? "" : ": " + fonts.error()) << std::endl;
        return 1;
    }
    std::ifstream scriptFile;
    if (!request.script.empty()) {
        scriptFile.open(request.script);
        if (!scriptFile) {
            err << "quillory: cannot read the script " << request.script << std::endl;
            return 1;
        }
    }
    headless::HeadlessApp::Options options;
    options.dataDir = request.dataDir;
    options.settings = request.settings;
    headless::HeadlessApp app(options);
    // The desktop game's own services in place of the scripted fakes, as the game runs them.
    headless::HeadlessLog serviceLog(app.platform().recorder());
    services::LocalAdMediation ads(options.settings, serviceLog);
    services::LocalGameServices games(nullptr, options.settings, app.platform().app(), serviceLog);
    app.platform().services().ads = &ads;
    app.platform().services().gameServices = &games;
    // The scene goes before the services it uses, however this function ends.
    struct SceneFirst {
        headless::HeadlessApp& app;
        ~SceneFirst() { app.platform().ResetScene(); }
    } sceneFirst{app};
    ads.AttachScene(&app.scene(), app.ctx().servicesLayer);
    games.AttachScene(&app.scene(), app.ctx().servicesLayer);
    app.platform().SetScreenSize(static_cast<float>(request.width), static_cast<float>(request.height));
    app.platform().StepFrame();

    if (scriptFile.is_open()) {
        headless::ScriptRunner runner(app, out);
        const int status = runner.Run(scriptFile, err);
        if (status != 0) return status;
    }
    const int w = static_cast<int>(app.scene().input().screenWidth), h = static_cast<int>(app.scene().input().screenHeight);
    art::SpriteLibrary library(fonts);
    OffscreenFrame frame(w, h, library, fonts);
    if (!frame.ok()) {
        err << "quillory: cannot make a " << w << "x" << h << " frame: " << SDL_GetError() << std::endl;
        return 1;
    }
    frame.Render(app.scene(), app.scene().time());
    std::string why;
    if (!frame.WritePng(request.png, &why)) {
        err << "quillory: " << why << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace desktop
