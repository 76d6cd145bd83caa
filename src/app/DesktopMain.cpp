// quillory: the desktop game.
#include <SDL.h>
#include <malloc.h>

#include <fstream>
#include <iostream>

#include "backends/desktop/AssetPaths.h"
#include "backends/desktop/CommandLine.h"
#include "backends/desktop/DesktopApp.h"
#include "backends/desktop/ScreenshotRun.h"
#include "platform/AppSettingsFile.h"
#include "platform/DebugLog.h"

namespace {

// Problems in the settings file, before the game's own log exists.
class SettingsLog : public platform::DebugLog {
public:
    void Log(const std::string& m) override { std::cerr << "quillory: settings: " << m << std::endl; }
    void LogError(const std::string& m) override { Log(m); }
};

}  // namespace

int main(int argc, char** argv) {
    // Pictures are drawn in large passing buffers: a fixed threshold keeps them out of the heap
    // (glibc would otherwise raise it after the first one is freed), so they go back to the
    // system at once instead of growing the heap for good.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 512 * 1024);
    const desktop::CommandLine cl = desktop::CommandLine::Parse(argc, argv);
    if (!cl.error.empty()) {
        std::cerr << "quillory: " << cl.error << "\n(run quillory --help for the options)" << std::endl;
        return 2;
    }
    if (cl.help) {
        std::cout << desktop::CommandLine::Usage();
        return 0;
    }
    if (cl.version) {
        std::cout << "quillory " << QUILLORY_VERSION << std::endl;
        return 0;
    }
    platform::AppSettings settings;
    if (!cl.configFile.empty()) {
        if (!std::ifstream(cl.configFile)) {
            std::cerr << "quillory: cannot read the settings file " << cl.configFile << std::endl;
            return 2;
        }
        SettingsLog log;
        settings = platform::LoadAppSettingsFile(cl.configFile, &log);
    }
    const std::string assets = desktop::AssetPaths::Find();

    if (!cl.screenshot.empty()) {
        desktop::ScreenshotRun::Request r;
        r.png = cl.screenshot;
        r.script = cl.script;
        r.dataDir = cl.dataDir;
        r.assets = assets;
        r.width = cl.width, r.height = cl.height;
        r.settings = settings;
        return desktop::ScreenshotRun::Run(r, std::cout, std::cerr);
    }

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::cerr << "quillory: cannot start SDL: " << SDL_GetError() << std::endl;
        return 1;
    }
    int status = 0;
    {
        desktop::DesktopApp::Options o;
        o.width = cl.width, o.height = cl.height;
        o.fullscreen = cl.fullscreen;
        o.dataDir = cl.dataDir;
        o.assets = assets;
        o.settings = settings;
        o.verbose = cl.log;
        o.quitAfter = cl.quitAfter;
        desktop::DesktopApp app(o);
        status = app.Run();
    }
    SDL_Quit();
    return status;
}
