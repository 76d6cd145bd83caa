// The in-game par and mark while cards are turned from the stock, as the desktop comparison does
// (bench/peers): each seed's first hole dealt, its par and mark found, then 12 cards turned one
// every 24 frames (0.4 s). The counters give the positions searched per frame of that stretch and
// its headless frame time, with the Par setting on (/1) and off (/0); QUILLORY_PAR_SEEDS says how many seeds (20 unless
// told).
//   taskset -c 12-14 build/quillory_bench --benchmark_filter=ParWhileTurning
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "../tests/game/GreedyPlayer.h"
#include "backends/headless/GameDump.h"
#include "backends/headless/HeadlessApp.h"
#include "game/DeckManager.h"
#include "game/ParScript.h"

namespace {

int SeedCount() {
    const char* env = std::getenv("QUILLORY_PAR_SEEDS");
    const int n = env ? std::atoi(env) : 20;
    return n > 0 ? n : 20;
}

void BM_ParWhileTurningCards(benchmark::State& state) {
    const int seeds = SeedCount();
    double nodes = 0;
    double frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        for (int seed = 1; seed <= seeds; ++seed) {
            headless::HeadlessApp app;
            app.platform().prefs().SetInt("currentSeedValue", seed - 1);
            app.platform().prefs().SetInt("Par", static_cast<int>(state.range(0)));
            gametest::GreedyPlayer player(app);
            player.StartCourse(9);
            player.WaitForDeal();
            const quillory::ParScript& par = *app.ctx().par;
            for (int f = 0;
                 f < 20000 && state.range(0) && (!par.ParKnown() || par.StillWinnable() == solver::Verdict::kUnknown);
                 ++f)
                app.platform().StepFrame();
            quillory::DeckManager& d = *app.ctx().deck;
            const auto start = std::chrono::steady_clock::now();
            for (int card = 0; card < 12 && !d.dealerDeckArray.empty(); ++card) {
                app.scene().TapNow(headless::CardObject(app, d.dealerDeckArray.front()));
                for (int f = 0; f < 24; ++f) {
                    app.platform().StepFrame();
                    nodes += static_cast<double>(par.lastFrameNodes);
                    ++frames;
                }
            }
            seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
    }
    state.counters["nodes_per_frame"] = nodes / frames;
    state.counters["us_per_frame"] = seconds * 1e6 / frames;
}
BENCHMARK(BM_ParWhileTurningCards)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
