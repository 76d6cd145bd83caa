#pragma once
#include <string>

namespace desktop {

// The desktop game's options.
struct CommandLine {
    bool help = false, version = false;
    std::string dataDir;             // --data-dir DIR
    std::string configFile;          // --config FILE: the app settings file
    int width = 1280, height = 720;  // --size WxH
    bool sizeGiven = false;
    bool fullscreen = false;
    std::string screenshot;  // --screenshot FILE.png
    std::string script;      // --script FILE
    std::string icon;        // --write-icon FILE.png: the application icon at --size
    bool log = false;        // --log: the whole debug log on standard error
    double quitAfter = 0;    // --quit-after SECONDS, for measurements
    std::string frameLog;    // --frame-log FILE: when each frame was shown, for measurements
    std::string error;       // why the arguments are wrong; empty when they are fine

    static CommandLine Parse(int argc, const char* const* argv);
    static const char* Usage();
    // "1280x720" into width and height; false unless both are whole numbers from 16 to 16384.
    static bool ParseSize(const std::string& text, int& width, int& height);
};

}  // namespace desktop
