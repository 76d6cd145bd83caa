// The game table on the headless back end: a whole deal, whole holes by a greedy player, the rank
// rule and the end-of-hole check.
#include <benchmark/benchmark.h>

#include <memory>

#include "../tests/game/GreedyPlayer.h"
#include "backends/headless/HeadlessApp.h"
#include "cards/Card.h"
#include "game/DeckManager.h"
#include "game/GameScript.h"
#include "game/StoredKeys.h"

namespace {

using gametest::GreedyPlayer;

// From RestartGame to the opening card turned face up: the real frames of a deal (about 1.45 s
// of virtual time), run as fast as the machine allows.
void BM_WholeDeal(benchmark::State& state) {
    headless::HeadlessApp app;
    GreedyPlayer player(app);
    player.StartCourse(18);
    player.WaitForDeal();
    for (auto _ : state) {
        app.ctx().game->RestartGame();
        if (!player.WaitForDeal()) state.SkipWithError("the deal did not finish");
        state.PauseTiming();
        quillory::keys::CurrHoles.Write(app.platform().prefs(), 0);  // never reach the end of the course
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WholeDeal)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Whole holes: the deal, every move of a greedy player, the end-of-hole sequence up to the
// scorecard, then Continue. items_per_second is holes a second.
void BM_GreedyHoles(benchmark::State& state) {
    headless::HeadlessApp app;
    GreedyPlayer player(app);
    player.StartCourse(18);
    player.WaitForDeal();
    int64_t holes = 0;
    for (auto _ : state) {
        player.PlayHole();
        player.Continue(18);
        player.WaitForDeal();
        ++holes;
    }
    state.SetItemsProcessed(holes);
    state.counters["moves_per_hole"] =
        benchmark::Counter(static_cast<double>(player.moves) / static_cast<double>(holes));
}
BENCHMARK(BM_GreedyHoles)->Unit(benchmark::kMillisecond);

void BM_RankRule(benchmark::State& state) {
    int candidate = 1, waste = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(quillory::GameScript::CanPlayOn(candidate, waste));
        candidate = candidate == 14 ? 1 : candidate + 1;
        if (candidate == 1) waste = waste == 14 ? 1 : waste + 1;
    }
}
BENCHMARK(BM_RankRule);

// The longest path of the check that leaves the hole going: an empty stock and a full scan of the
// columns, the last one playable.
void BM_CheckGameover(benchmark::State& state) {
    headless::HeadlessApp app;
    GreedyPlayer player(app);
    player.StartCourse(18);
    player.WaitForDeal();
    quillory::DeckManager& d = *app.ctx().deck;
    d.CardAt(d.WasteTop())->cardValue = 10;
    for (const auto& column : d.tableauDeckArray) d.CardAt(column.back())->cardValue = 5;
    d.CardAt(d.tableauDeckArray[6].back())->cardValue = 9;
    d.dealerDeckArray.clear();
    quillory::GameScript& g = *app.ctx().game;
    for (auto _ : state) {
        g.CheckGameover();
        benchmark::DoNotOptimize(g.isGameCompleted);
    }
    if (g.isGameCompleted) state.SkipWithError("the check ended the hole");
}
BENCHMARK(BM_CheckGameover);

}  // namespace
