// libFuzzer harness for the script runner: any bytes, as lines of a script, against a fresh
// headless app. Every line is checked; a line that passes runs, unless it would step many frames
// (advance, frames, back with a large count, which are bounded but slow). A line that fails says
// why; every line printed is one JSON document.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "../tests/headless/JsonCheck.h"
#include "FuzzCheck.h"
#include "backends/headless/HeadlessApp.h"
#include "script/ScriptRunner.h"

namespace {

constexpr size_t kMaxInput = 4096;
constexpr int kMaxLines = 64;

// Lines that step the clock run only in the plain form "advance S", "frames N" or "back N" with
// at most half a second of frames; any other line naming them is only checked.
bool StepsFewFrames(const std::string& line) {
    bool names = false;
    for (const char* word : {"advance", "frames", "back"})
        if (line.find(word) != std::string::npos) names = true;
    if (!names) return true;
    std::istringstream in(line);
    std::string command, count, extra;
    if (!(in >> command >> count) || (in >> extra)) return false;
    if (count.empty() || count.size() > 4 || count.find_first_not_of("0123456789.") != std::string::npos) return false;
    const double n = std::atof(count.c_str());
    if (command == "advance") return n <= 0.5;
    if (command == "frames" || command == "back") return n <= 30;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxInput) return 0;
    headless::HeadlessApp app;
    std::ostringstream out;
    script::ScriptRunner runner(app, out);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    int lines = 0;
    for (std::string line; lines < kMaxLines && std::getline(in, line); ++lines) {
        const script::ScriptRunner::Status checked = runner.Check(line);
        if (checked == script::ScriptRunner::Status::Error) FUZZ_REQUIRE(!runner.error().empty());
        if (checked == script::ScriptRunner::Status::Quit) break;
        if (checked != script::ScriptRunner::Status::Ok || !StepsFewFrames(line)) continue;
        const script::ScriptRunner::Status ran = runner.Execute(line);
        if (ran == script::ScriptRunner::Status::Error) FUZZ_REQUIRE(!runner.error().empty());
    }
    std::istringstream printed(out.str());
    for (std::string json; std::getline(printed, json);)
        FUZZ_REQUIRE(headlesstest::JsonCheck::Problem(json).empty());
    return 0;
}
