#pragma once
#include <iosfwd>
#include <string>

#include "platform/AppSettings.h"

namespace desktop {

// --screenshot: the real scene on the headless back end (its virtual clock, the local house ads
// and game services), driven by the script's commands, then drawn once with the software
// renderer and written as a PNG. No window and no sound device are needed.
class ScreenshotRun {
public:
    struct Request {
        std::string png, script, dataDir, assets;
        int width = 1280, height = 720;
        platform::AppSettings settings;
    };
    // Exit status: 0 when the picture is written, 2 for a bad script, 1 for anything else.
    static int Run(const Request& request, std::ostream& out, std::ostream& err);
};

}  // namespace desktop
