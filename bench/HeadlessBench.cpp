// The headless app: building the real scene, one frame of a dealt hole, and the time from
// starting the quillory-headless process to reading its first dump.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <string>

#include "backends/headless/Dump.h"
#include "backends/headless/HeadlessApp.h"
#include "script/ScriptRunner.h"

extern char** environ;

namespace {

void BM_HeadlessAppBuild(benchmark::State& state) {
    for (auto _ : state) {
        headless::HeadlessApp app;
        benchmark::DoNotOptimize(app.scene().LiveObjectCount());
    }
}
BENCHMARK(BM_HeadlessAppBuild)->Unit(benchmark::kMicrosecond);

// The app as a player sees it mid-hole: home, a 9-hole course, the deal done.
void DealAHole(headless::HeadlessApp& app) {
    std::ostringstream sink;
    script::ScriptRunner runner(app, sink);
    for (const char* line : {"advance 2", "call HomeScript BtnListener 1", "frames 1",
                             "call GameSelectionScript GameSelBtnListener 1", "advance 4"})
        runner.Execute(line);
}

void BM_HeadlessGameFrame(benchmark::State& state) {
    headless::HeadlessApp app;
    DealAHole(app);
    for (auto _ : state) app.platform().StepFrame();
    state.counters["objects"] = static_cast<double>(app.scene().LiveObjectCount());
}
BENCHMARK(BM_HeadlessGameFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_HeadlessFullDump(benchmark::State& state) {
    headless::HeadlessApp app;
    DealAHole(app);
    size_t bytes = 0;
    for (auto _ : state) bytes = headless::Dump(app).size();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HeadlessFullDump)->Unit(benchmark::kMicrosecond);

// The runner next to this benchmark binary in the build folder, or QUILLORY_HEADLESS_BIN.
std::string RunnerPath() {
    if (const char* env = std::getenv("QUILLORY_HEADLESS_BIN")) return env;
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "quillory-headless";
    std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.rfind('/') + 1) + "quillory-headless";
}

// Starts the runner with `script` on its standard input and returns the seconds until the first
// line of its output has been read; the process is then reaped outside the measured time.
double TimeToFirstLine(const std::string& bin, const std::string& script, std::string& error) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) {
        error = "pipe failed";
        return 0;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string arg0 = bin;
    char* argv[] = {arg0.data(), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv, environ);
    close(in[0]);
    close(out[1]);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        close(in[1]);
        close(out[0]);
        error = "cannot start " + bin;
        return 0;
    }
    if (write(in[1], script.data(), script.size()) != static_cast<ssize_t>(script.size())) error = "write failed";
    std::string line;
    char buf[65536];
    while (line.find('\n') == std::string::npos) {
        const ssize_t got = read(out[0], buf, sizeof buf);
        if (got <= 0) break;
        line.append(buf, static_cast<size_t>(got));
    }
    const auto end = std::chrono::steady_clock::now();
    if (line.find('\n') == std::string::npos) error = "no dump came back";
    close(in[1]);  // end of script: the runner exits
    while (read(out[0], buf, sizeof buf) > 0) {
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return std::chrono::duration<double>(end - start).count();
}

void ProcessToFirstDump(benchmark::State& state, const std::string& script) {
    const std::string bin = RunnerPath();
    if (access(bin.c_str(), X_OK) != 0) {
        state.SkipWithError(("no runner at " + bin).c_str());
        return;
    }
    for (auto _ : state) {
        std::string error;
        const double seconds = TimeToFirstLine(bin, script, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

// Start, build the scene, print the whole state once.
void BM_ProcessStartToFirstDump(benchmark::State& state) { ProcessToFirstDump(state, "dump\n"); }
BENCHMARK(BM_ProcessStartToFirstDump)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same with the smallest section, to separate start-up from writing the dump.
void BM_ProcessStartToTimeDump(benchmark::State& state) { ProcessToFirstDump(state, "dump time\n"); }
BENCHMARK(BM_ProcessStartToTimeDump)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(40)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
