// quillory-headless: the game's scene on the headless back end, driven by a script of commands.
#include <fstream>
#include <iostream>
#include <string>

#include "backends/headless/HeadlessApp.h"
#include "backends/headless/ScriptRunner.h"
#include "platform/AppSettingsFile.h"
#include "platform/DebugLog.h"

namespace {

// Problems in the settings file, before the app (and its own log) exists.
class SettingsLog : public platform::DebugLog {
public:
    void Log(const std::string& m) override { std::cerr << "quillory-headless: " << m << std::endl; }
    void LogError(const std::string& m) override { Log(m); }
};

int UsageError(const std::string& message) {
    std::cerr << "quillory-headless: " << message << "\n(run quillory-headless --help for the commands)" << std::endl;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    headless::HeadlessApp::Options options;
    std::string script;
    bool haveScript = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << headless::ScriptRunner::Usage();
            return 0;
        }
        if (arg == "--data-dir") {
            if (i + 1 >= argc || std::string(argv[i + 1]).empty()) return UsageError("--data-dir needs a folder");
            options.dataDir = argv[++i];
        } else if (arg.rfind("--data-dir=", 0) == 0) {
            options.dataDir = arg.substr(11);
            if (options.dataDir.empty()) return UsageError("--data-dir needs a folder");
        } else if (arg == "--settings") {
            if (i + 1 >= argc || std::string(argv[i + 1]).empty()) return UsageError("--settings needs a file");
            const std::string path = argv[++i];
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
            script = arg;
            haveScript = true;
        }
    }

    std::ifstream file;
    if (haveScript && script != "-") {
        file.open(script);
        if (!file) return UsageError("cannot read the script " + script);
    }
    std::istream& in = file.is_open() ? static_cast<std::istream&>(file) : std::cin;

    headless::HeadlessApp app(options);
    headless::ScriptRunner runner(app, std::cout);
    return runner.Run(in, std::cerr);
}
