// quillory: the desktop game.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

#include "art/ArtFonts.h"
#include "art/IconFile.h"
#include "backends/desktop/AssetPaths.h"
#include "backends/desktop/CommandLine.h"
#include "backends/desktop/DesktopApp.h"
#include "backends/desktop/ScreenshotRun.h"
#include "platform/Allocator.h"
#include "platform/AppSettingsFile.h"
#include "platform/DebugLog.h"
#include "platform/LogText.h"

namespace {

// Problems in the settings file, before the game's own log exists.
class SettingsLog : public platform::DebugLog {
public:
    void Log(const std::string& m) override { std::cerr << "quillory: " << platform::LogLine(m) << std::endl; }
    void LogError(const std::string& m) override { Log(m); }
};

// An environment variable set for a while and then put back as it was (or unset again).
class EnvironmentFor {
public:
    EnvironmentFor(const char* name, const char* value) : name_(name) {
        const char* old = std::getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv(name, value, 1);
    }
    ~EnvironmentFor() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvironmentFor(const EnvironmentFor&) = delete;
    EnvironmentFor& operator=(const EnvironmentFor&) = delete;

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Starts SDL's video. Some of its start-up costs buy the game nothing, so they are skipped:
// - SDL opens the X input method in the environment's locale, which parses that locale's whole
//   compose table (about 10 ms of the launch). The game takes no typed text, so the input method
//   is opened in the C locale and with an empty compose table (the C locale's own still took
//   about 1 ms). The environment is put back at once, so the game's own reading of the locale is
//   unchanged; keys arrive as before.
// - Unless the screensaver is allowed before video starts, SDL asks the session bus to inhibit
//   it (a connection and round trips before the first frame).
bool StartSdlVideo() {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    const EnvironmentFor locale("LC_ALL", "C");
    const EnvironmentFor compose("XCOMPOSEFILE", "/dev/null");
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures are drawn in large passing buffers and the solver's tables come and go: they go
    // back to the system when freed instead of growing the heap for good.
    platform::SetAllocatorThresholds();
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
    const std::string assets = desktop::AssetPaths::Find();
    // The settings shipped with the game, unless another file is named.
    std::string configFile = cl.configFile;
    if (configFile.empty() && !assets.empty() && std::ifstream(assets + "/settings.ini"))
        configFile = assets + "/settings.ini";
    platform::AppSettings settings;
    if (!configFile.empty()) {
        if (!std::ifstream(configFile)) {
            std::cerr << "quillory: cannot read the settings file " << configFile << std::endl;
            return 2;
        }
        SettingsLog log;
        settings = platform::LoadAppSettingsFile(configFile, &log);
    }

    if (!cl.icon.empty()) {
        // The desktop entry's icon, drawn by the same art code as the game.
        art::ArtFonts fonts;
        if (assets.empty() || !fonts.Open(desktop::AssetPaths::FontDir(assets))) {
            std::cerr << "quillory: cannot find the game's fonts" << std::endl;
            return 1;
        }
        std::string why;
        if (!art::WriteIconPng(fonts, std::min(cl.width, cl.height), cl.icon, &why)) {
            std::cerr << "quillory: " << why << std::endl;
            return 1;
        }
        return 0;
    }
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

    if (!StartSdlVideo()) {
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
        o.frameLog = cl.frameLog;
        desktop::DesktopApp app(o);
        status = app.Run();
    }
    SDL_Quit();
    return status;
}
