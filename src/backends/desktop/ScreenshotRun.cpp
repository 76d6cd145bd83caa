/*
 * Turns one request into a PNG in a fixed order: open the script, build the session, set the size,
 * run the script, draw one frame, write it. The first step that fails ends the run with its
 * non-zero status, so no later step runs.
 */
#include "backends/desktop/ScreenshotRun.h"

#include <SDL.h>

#include <fstream>
#include <ostream>

#include "backends/desktop/AssetPaths.h"
#include "backends/desktop/ScreenshotSession.h"

namespace desktop {

int ScreenshotRun::Run(const Request& request, std::ostream& out, std::ostream& err) {
    if (request.assets.empty()) {
        err << "quillory: cannot find the game's fonts" << std::endl;
        return 1;
    }
    std::ifstream script;
    if (!request.script.empty()) {
        script.open(request.script);
        if (!script) {
            err << "quillory: cannot read the script " << request.script << std::endl;
            return 1;
        }
    }
    ScreenshotSession session(AssetPaths::FontDir(request.assets), request.settings, request.dataDir);
    if (!session.ok()) {
        err << "quillory: " << session.error() << std::endl;
        return 1;
    }
    // Set before the script, so its commands meet the requested size. A script that sets another
    // size changes the picture's too, since Render takes it from the scene's input.
    session.SetScreenSize(request.width, request.height);
    if (script.is_open()) {
        const int status = session.RunScript(script, out, err);
        if (status != 0) return status;
    }
    const OffscreenFrame& frame = session.Render();
    if (!frame.ok()) {
        err << "quillory: cannot make a " << frame.width() << "x" << frame.height() << " frame: " << SDL_GetError()
            << std::endl;
        return 1;
    }
    std::string why;
    if (!frame.WritePng(request.png, &why)) {
        err << "quillory: " << why << std::endl;
        return 1;
    }
    return 0;
}

}  // namespace desktop
