// quillory-headless: the game's scene on the headless back end, driven by a script of commands.
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/HeadlessApp.h"
#include "backends/headless/ScreensDoc.h"
#include "backends/headless/SolveCommand.h"
#include "platform/AppSettingsFile.h"
#include "platform/DebugLog.h"
#include "platform/LogText.h"
#include "script/ScriptRunner.h"

namespace {

// A raw string, so line breaks and quotes print as typed; a closing parenthesis directly followed
// by a double quote would end it early.
const char* const kUsage = R"(usage: quillory-headless [--data-dir DIR] [--settings FILE] [--log] [SCRIPT]

Builds the game's scene on the headless back end and runs SCRIPT (standard input when absent or
"-"), one command a line; '#' starts a comment line. Answers are JSON, one document a line.

  advance SECONDS            step whole frames until SECONDS have passed (60 frames a second)
  frames N                   step N frames
  screen W H                 screen size in pixels
  tap PATH                   tap the object at this scene path (it must be active and take taps)
  tap card N                 tap the card with card index N
  call COMPONENT OPERATION [ARG]
                             call a registered operation; ARG is an int, or true/false/1/0
  back FRAMES                hold the back key for FRAMES frames, then release it
  touch begin|move|end X Y   first finger at X Y pixels (y up); steps one frame
  key KEY                    press a key (up down left right tab shift-tab enter space, a-z);
                             steps one frame
  background | foreground    send the app to the background / bring it back
  clock YYYY-MM-DD HH:MM:SS  the local date and time from now on (runs with the frames)
  set KEY VALUE              write a stored integer
  get KEY                    print {"key":..,"value":..,"exists":..}
  sdk ads CALLBACK [ARGS]    deliver an ad-mediation callback at the next frame
  sdk ads interstitial-ready yes|no
  sdk ads rewarded-available yes|no
  sdk gs sign-in succeed|fail|never      how sign-ins answer
  sdk gs complete-sign-in succeed|fail   answer the oldest held sign-in
  sdk gs loads succeed|fail|never        how score loads answer
  sdk gs complete-load succeed|fail [all]
  sdk gs player NAME | score NAME VALUE | clear-scores | sign-out
  dump [SECTION]             print the state (or one section) as one JSON line
  operations                 print every operation `call` can reach, with its argument kind
  quit                       stop

Options:
  --data-dir DIR   keep the preferences store in DIR/quillory.db (default: in memory)
  --settings FILE  read the app settings (addresses, ids, unlock sequence) from FILE
  --log            echo the app's debug log to standard error
  --screens-doc FILE
                   rewrite the button tables of FILE (docs/screens.md) from the scene, and quit
  --help           print this text

       quillory-headless --solve FILE... [--budget NODES]
       quillory-headless --solve-seeds FROM TO [--budget NODES]
Solves each deal file, or the opening deal of each seed FROM to TO, and prints one JSON line a
deal: winnable, best score, a line of moves for each, positions searched and milliseconds. See
docs/solver.md for the deal file and the JSON.

A bad line prints one error naming its line to standard error and exits with status 2.
See docs/headless.md for every command and the JSON of each dump section.
)";

// Problems in the settings file, before the app (and its own log) exists.
class SettingsLog : public platform::DebugLog {
public:
    void Log(const std::string& m) override { std::cerr << "quillory-headless: " << platform::LogLine(m) << std::endl; }
    // Errors take the same route as plain messages, to standard error, which leaves standard
    // output to the JSON answers.
    void LogError(const std::string& m) override { Log(m); }
};

// Returns the exit status as well as printing, so a caller can report and leave in one statement:
// "return UsageError(...)".
int UsageError(const std::string& message) {
    std::cerr << "quillory-headless: " << message << "\n(run quillory-headless --help for the commands)" << std::endl;
    return 2;
}

// Accepts a decimal integer only if it fills the whole text and lies in lo..hi, both ends
// included. "12x" fails because parsing stops before the end; an empty text, a leading space or a
// plus sign fails too, and so does a number too big for 64 bits. On failure *out keeps its old
// value.
bool ParseNumber(const std::string& text, int64_t lo, int64_t hi, int64_t* out) {
    int64_t v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [ptr, ec] = std::from_chars(first, last, v);
    if (ec != std::errc() || ptr != last || first == last || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// --solve FILE... and --solve-seeds FROM TO, with an optional --budget NODES anywhere among them.
int SolveMain(int argc, char** argv) {
    uint64_t budget = solver::Search::kDefaultBudget;
    std::vector<std::string> files;
    bool seeds = false;
    int64_t from = 0;
    int64_t to = 0;
    // Starts again from the first argument, since main hands over the whole command line; this is
    // what lets --budget stand before or after the mode option.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--budget") {
            int64_t n = 0;
            // The count is tested first, so argv is not read past its end. The lower bound of 1
            // also keeps the cast to unsigned below from changing the value.
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], 1, INT64_MAX, &n))
                return UsageError("--budget needs a number of positions, at least 1");
            budget = static_cast<uint64_t>(n);
            ++i;
        } else if (arg == "--solve-seeds") {
            // The 32-bit limits make the narrowing casts in the SolveSeeds call lossless. FROM may
            // equal TO, which asks for a single deal.
            if (i + 2 >= argc || !ParseNumber(argv[i + 1], INT32_MIN, INT32_MAX, &from) ||
                !ParseNumber(argv[i + 2], INT32_MIN, INT32_MAX, &to) || from > to)
                return UsageError("--solve-seeds needs two seeds FROM TO with FROM <= TO");
            seeds = true;
            // Steps over both seeds, so a negative one such as -5 is not taken for an unknown
            // option on the next turn.
            i += 2;
        } else if (arg == "--solve") {
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option " + arg + " with --solve");
        } else {
            // Files gather in command-line order, and --solve itself adds nothing to the list. A
            // lone "-" is too short to count as an option and lands here as a file name.
            files.push_back(arg);
        }
    }
    if (seeds && !files.empty()) return UsageError("--solve-seeds takes no deal files");
    if (seeds) return headless::SolveSeeds(static_cast<int32_t>(from), static_cast<int32_t>(to), budget, std::cout);
    if (files.empty()) return UsageError("--solve needs at least one deal file");
    return headless::SolveFiles(files, budget, std::cout, std::cerr);
}

// Rewrites the button tables of docs/screens.md from the scene as built.
int WriteScreensDoc(const std::string& path) {
    // Binary mode here and in the write below keeps the document's line endings as they are.
    std::ifstream in(path, std::ios::binary);
    if (!in) return UsageError("cannot read " + path);
    std::ostringstream doc;
    doc << in.rdbuf();
    // The same path is opened for writing further down, so the reader lets go of it once the text
    // is in memory.
    in.close();
    headless::HeadlessApp app{headless::HeadlessApp::Options{}};
    const headless::ScreensDoc updated = headless::UpdateScreensDoc(doc.str(), app.scene());
    for (const std::string& f : updated.faults) std::cerr << "quillory-headless: " << path << ": " << f << std::endl;
    // Must come before the output stream is opened: opening truncates the file, so with any fault
    // reported the document stays untouched.
    if (!updated.faults.empty()) return 1;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << updated.text;
    return out ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A first pass looks for the solve modes anywhere on the line, because they have their own
    // option set. Once one is found the loop below does not run, so an option such as --log beside
    // --solve is refused as unknown.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--solve" || arg == "--solve-seeds") return SolveMain(argc, argv);
    }
    headless::HeadlessApp::Options options;
    std::string script;
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--screens-doc") {
            if (i + 1 >= argc || std::string(argv[i + 1]).empty()) return UsageError("--screens-doc needs a file");
            // Acts at once, so arguments after the file name are not looked at, and options read
            // before it have no effect: WriteScreensDoc builds its app from default options.
            return WriteScreensDoc(argv[i + 1]);
        }
        if (arg == "--data-dir") {
            if (i + 1 >= argc || std::string(argv[i + 1]).empty()) return UsageError("--data-dir needs a folder");
            // The increment consumes the folder name, so the loop does not read it again as a
            // script.
            options.dataDir = argv[++i];
        } else if (arg.rfind("--data-dir=", 0) == 0) {
            // 11 is the length of "--data-dir=", so "--data-dir=/tmp/q" leaves "/tmp/q".
            options.dataDir = arg.substr(11);
            if (options.dataDir.empty()) return UsageError("--data-dir needs a folder");
        } else if (arg == "--settings") {
            if (i + 1 >= argc || std::string(argv[i + 1]).empty()) return UsageError("--settings needs a file");
            const std::string path = argv[++i];
            // Tries the file before loading it, so an unreadable path ends the run with status 2
            // before any app is built.
            if (!std::ifstream(path)) return UsageError("cannot read the settings file " + path);
            SettingsLog log;
            options.settings = platform::LoadAppSettingsFile(path, &log);
        } else if (arg == "--log") {
            options.echoLog = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            return UsageError("unknown option " + arg);
        } else if (haveScript) {
            return UsageError("only one script can be run, got " + script + " and " + arg);
        } else {
            // A lone "-" also arrives here, as it is not longer than one character; it counts as
            // the one script allowed and selects standard input below.
            script = arg;
            haveScript = true;
        }
    }

    std::ifstream file;
    if (haveScript && script != "-") {
        file.open(script);
        if (!file) return UsageError("cannot read the script " + script);
    }
    // The file is open only if a named script was opened above, so this covers both no script and
    // "-". The reference does not own the stream; file is declared in main's own scope so that it
    // lasts through the run.
    std::istream& in = file.is_open() ? static_cast<std::istream&>(file) : std::cin;

    // Built before the runner that is handed it, and so destroyed after it.
    headless::HeadlessApp app(options);
    script::ScriptRunner runner(app, std::cout);
    // Answers go to standard output and errors to standard error, so the JSON can be piped on its
    // own. The runner's result becomes the exit status of the process.
    return runner.Run(in, std::cerr);
}
