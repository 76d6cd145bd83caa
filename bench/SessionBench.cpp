// A long session on the headless back end: the cost of a frame and what the app holds after 50
// holes and after 2,000 holes of greedy autoplay, which should be the same within a few per cent.
// QUILLORY_SESSION_HOLES replaces the longer count (for a quick look).
//
//   quillory_bench --benchmark_filter=Session
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "../tests/game/GreedyPlayer.h"
#include "ads/AdManagerScript.h"
#include "backends/headless/HeadlessApp.h"
#include "game/GameScript.h"

namespace {

using gametest::GreedyPlayer;

int LongSession() {
    const char* env = std::getenv("QUILLORY_SESSION_HOLES");
    const int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 2000;
}

// Heap blocks in use, the large ones the allocator maps on their own included.
size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// Resident memory of the whole process; run one session a process to compare it
// (--benchmark_filter=SessionIdleFrame/50, then .../2000).
double ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// An app that has played `holes` whole holes and stands at the next one, dealt.
struct Session {
    size_t heapBefore = HeapInUse();
    std::unique_ptr<headless::HeadlessApp> app = std::make_unique<headless::HeadlessApp>();
    GreedyPlayer player{*app};
    explicit Session(int holes) {
        player.StartCourse(18);
        player.WaitForDeal();
        for (int h = 0; h < holes; ++h) {
            player.PlayHole();
            player.Continue(18);
            player.WaitForDeal();
        }
    }
    void Report(benchmark::State& state) const {
        state.counters["live_objects"] = static_cast<double>(app->scene().LiveObjectCount());
        state.counters["heap_kb"] = static_cast<double>(HeapInUse() - heapBefore) / 1024.0;
        state.counters["rss_kb"] = ResidentKb();
        state.counters["routines"] = static_cast<double>(app->scene().routines().RunningCount());
        state.counters["recorded"] = static_cast<double>(app->platform().recorder().All().size());
        state.counters["analytics"] = static_cast<double>(app->platform().analytics().Events().size());
        if (const quillory::AdManagerScript* ads = app->ctx().adManager)
            state.counters["ad_log"] = static_cast<double>(ads->LogLines().size());
    }
};

int Holes(const benchmark::State& state) {
    return state.range(0) == 2000 ? LongSession() : static_cast<int>(state.range(0));
}

// One frame of a dealt hole with nothing moving but the clock.
void BM_SessionIdleFrame(benchmark::State& state) {
    Session s(Holes(state));
    s.Report(state);
    for (auto _ : state) s.app->platform().StepFrame();
    state.counters["holes"] = Holes(state);
}
BENCHMARK(BM_SessionIdleFrame)->Arg(50)->Arg(2000)->Unit(benchmark::kMicrosecond)->Iterations(20000);

// The frames of whole holes (the deal, the moves, the end of the hole), per frame.
void BM_SessionHoleFrames(benchmark::State& state) {
    Session s(Holes(state));
    s.Report(state);
    // The same deals after 50 holes as after 2,000: a frame's cost includes the par search's
    // slice, which depends on the deal, so other deals would measure the deals, not the session.
    s.player.PlayHole();
    s.app->platform().prefs().SetInt("currentSeedValue", 100000);
    s.player.Continue(18);
    s.player.WaitForDeal();
    int64_t frames = 0;
    const double start = s.app->platform().clock();
    for (auto _ : state) {
        s.player.PlayHole();
        s.player.Continue(18);
        s.player.WaitForDeal();
    }
    frames = static_cast<int64_t>((s.app->platform().clock() - start) / s.app->platform().frameLength + 0.5);
    state.SetItemsProcessed(frames);  // items_per_second: frames a second
    state.counters["frame_us"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["holes"] = Holes(state);
}
BENCHMARK(BM_SessionHoleFrames)->Arg(50)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace
