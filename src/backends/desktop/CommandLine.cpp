/*
 * Turns the argument list into a CommandLine in one pass from left to right. Options that need a
 * value get it through one shared helper, which accepts both "--size=800x600" and "--size
 * 800x600". The first bad argument fills the error text and ends the pass, with the earlier
 * options already set, so a caller has to look at the error before using the rest.
 */
#include "backends/desktop/CommandLine.h"

#include <cstdlib>

namespace desktop {

const char* CommandLine::Usage() {
    return "usage: quillory [OPTIONS]\n"
           "\n"
           "Quillory, a golf patience card game.\n"
           "\n"
           "  --data-dir DIR       keep progress, settings and the leaderboard in DIR\n"
           "                       (default: $XDG_DATA_HOME/quillory or ~/.local/share/quillory)\n"
           "  --config FILE        read the app settings (addresses, ids, local services) from FILE\n"
           "  --size WxH           window size in pixels (default 1280x720)\n"
           "  --fullscreen         start full screen (F11 switches at any time)\n"
           "  --screenshot FILE    draw one frame without a window and write it as a PNG; with\n"
           "                       --script, run the script's commands first (see quillory-headless\n"
           "                       --help for them); the store is in memory unless --data-dir is given\n"
           "  --script FILE        the commands for --screenshot\n"
           "  --write-icon FILE    write the game's icon as a PNG at --size (square) and quit\n"
           "  --log                write the whole debug log to standard error\n"
           "  --quit-after SECONDS leave after this many seconds (for measurements)\n"
           "  --frame-log FILE     on leaving, write when each frame was shown and how much of\n"
           "                       the window it sent (for measurements)\n"
           "  --version            print the version\n"
           "  --help               print this text\n"
           "\n"
           "In the game: click or tap to play, Escape is the back key, F11 toggles full screen.\n";
}

bool CommandLine::ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    // There must be text on both sides of the separator. Only the first x splits, so in "1x2x3"
    // the height would be "2x3", which the digit check refuses.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto number = [](const std::string& s, int& out) {
        // Five digits at most keep the value within 99999, so atoi cannot overflow before the
        // range is checked.
        if (s.empty() || s.size() > 5) return false;
        for (char c : s)
            if (c < '0' || c > '9') return false;
        out = std::atoi(s.c_str());
        return out >= 16 && out <= 16384;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    // Written only once both numbers have passed, so a refused size leaves the caller's values as
    // they were.
    width = w, height = h;
    return true;
}

CommandLine CommandLine::Parse(int argc, const char* const* argv) {
    CommandLine c;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        const size_t eq = arg.find('=');
        // Only arguments that begin with two dashes are split, at the first equals sign, so a
        // value may itself contain one: "--config=a=b" gives "a=b".
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // Leaves the option's value in `value`, or sets the error and returns false. It must run
        // at most once for an option, since it moves `i` past the argument it uses.
        auto take = [&](const char* what) -> bool {
            if (!inlineValue) {
                if (i + 1 >= argc) {
                    c.error = arg + " needs " + what;
                    return false;
                }
                // The next argument is taken whatever it looks like, so "--script --log" names a
                // file called "--log".
                value = argv[++i];
            }
            // This catches both "--size=" and an empty argument after the option.
            if (value.empty()) {
                c.error = arg + " needs " + what;
                return false;
            }
            return true;
        };
        if (arg == "--help" || arg == "-h") {
            c.help = true;
        } else if (arg == "--version") {
            c.version = true;
        } else if (arg == "--fullscreen") {
            c.fullscreen = true;
        } else if (arg == "--log") {
            c.log = true;
        } else if (arg == "--data-dir") {
            if (!take("a folder")) return c;
            c.dataDir = value;
        } else if (arg == "--config") {
            if (!take("a file")) return c;
            c.configFile = value;
        } else if (arg == "--screenshot") {
            if (!take("a file name")) return c;
            c.screenshot = value;
        } else if (arg == "--write-icon") {
            if (!take("a file name")) return c;
            c.icon = value;
        } else if (arg == "--script") {
            if (!take("a file")) return c;
            c.script = value;
        } else if (arg == "--frame-log") {
            if (!take("a file name")) return c;
            c.frameLog = value;
        } else if (arg == "--quit-after") {
            if (!take("a number of seconds")) return c;
            char* end = nullptr;
            c.quitAfter = std::strtod(value.c_str(), &end);
            // The whole text must be a number: "10s" stops at the s and is refused. Writing the
            // test as not greater than zero also refuses NaN, and the upper limit refuses
            // infinity.
            if (!end || *end != '\0' || !(c.quitAfter > 0) || c.quitAfter > 1e6) {
                c.error = "--quit-after wants a number of seconds, not \"" + value + "\"";
                return c;
            }
        } else if (arg == "--size") {
            if (!take("a size such as 1280x720")) return c;
            if (!ParseSize(value, c.width, c.height)) {
                c.error = "--size wants WIDTHxHEIGHT, each 16 to 16384, not \"" + value + "\"";
                return c;
            }
            // Lets a caller tell a size that was asked for from the default, even when both are
            // 1280x720.
            c.sizeGiven = true;
        } else {
            c.error = "unknown option " + arg;
            return c;
        }
    }
    // Checked after the loop so that the two options may come in either order. A screenshot
    // without a script is accepted.
    if (!c.script.empty() && c.screenshot.empty()) c.error = "--script goes with --screenshot";
    return c;
}

}  // namespace desktop
