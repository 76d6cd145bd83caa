// The solver over the opening positions of the first seeds (1000 unless QUILLORY_SOLVER_SEEDS says
// otherwise; QUILLORY_SOLVER_COMPOSITION picks the deck): each deal solved once, timed on its own; the counters give
// the median, the 99th percentile and the slowest deal in milliseconds, and the positions searched.
//   taskset -c 0-11 build/quillory_bench --benchmark_filter=Solver
// docs/solver.md has the figures, with the machine and its load when they were taken.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "backends/headless/SolveCommand.h"
#include "solver/Solver.h"

namespace {

// The deck composition of the deals (0, 1 or 2; QUILLORY_SOLVER_COMPOSITION, default 0).
int Composition() {
    const char* env = std::getenv("QUILLORY_SOLVER_COMPOSITION");
    const int c = env ? std::atoi(env) : 0;
    return c >= 0 && c <= 2 ? c : 0;
}

int SeedCount() {
    const char* env = std::getenv("QUILLORY_SOLVER_SEEDS");
    const int n = env ? std::atoi(env) : 1000;
    return n > 0 ? n : 1000;
}

// The first seed of the worst-slice run (QUILLORY_SOLVER_FIRST_SEED, default 1).
int FirstSeed() {
    const char* env = std::getenv("QUILLORY_SOLVER_FIRST_SEED");
    const int n = env ? std::atoi(env) : 1;
    return n > 0 ? n : 1;
}

solver::SearchLimits Limits() {
    solver::SearchLimits limits;
    if (const char* env = std::getenv("QUILLORY_SOLVER_TABLE_BITS")) limits.tableBits = std::atoi(env);
    if (const char* env = std::getenv("QUILLORY_SOLVER_OPEN_BITS")) limits.maxOpen = size_t{1} << std::atoi(env);
    return limits;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    return v[i];
}

void SolveSeeds(benchmark::State& state, solver::Question question) {
    const int seeds = SeedCount();
    std::vector<solver::Position> deals;
    for (int seed = 1; seed <= seeds; ++seed) deals.push_back(headless::SeedPosition(seed, Composition()));
    std::vector<double> ms;
    std::vector<double> nodes;
    int winnable = 0;
    int unknown = 0;
    double parSum = 0;
    for (auto _ : state) {
        ms.clear();
        nodes.clear();
        for (const solver::Position& p : deals) {
            const auto start = std::chrono::steady_clock::now();
            solver::Search search(p, question);
            search.Advance(solver::Search::kDefaultBudget + 1);
            const solver::Answer& a = search.answer();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            nodes.push_back(static_cast<double>(a.nodes));
            winnable += a.winnable == solver::Verdict::kYes;
            unknown += a.winnable == solver::Verdict::kUnknown || (question == solver::Question::kBest && !a.bestKnown);
            parSum += a.best;
        }
    }
    state.counters["median_ms"] = Percentile(ms, 0.5);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["max_ms"] = Percentile(ms, 1.0);
    state.counters["median_nodes"] = Percentile(nodes, 0.5);
    state.counters["p99_nodes"] = Percentile(nodes, 0.99);
    state.counters["winnable_share"] = static_cast<double>(winnable) / static_cast<double>(deals.size());
    state.counters["unknown"] = unknown;
    if (question == solver::Question::kBest) state.counters["mean_par"] = parSum / static_cast<double>(deals.size());
}

void BM_SolverWinnable(benchmark::State& state) { SolveSeeds(state, solver::Question::kWinnable); }
BENCHMARK(BM_SolverWinnable)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_SolverBest(benchmark::State& state) { SolveSeeds(state, solver::Question::kBest); }
BENCHMARK(BM_SolverBest)->Iterations(1)->Unit(benchmark::kMillisecond);

// One slice of the size the game runs at the end of a frame, from a fresh search of seed 1.
void BM_SolverSlice(benchmark::State& state) {
    const solver::Position p = headless::SeedPosition(1);
    solver::Search search(p, solver::Question::kBest);
    for (auto _ : state) {
        if (search.Advance(static_cast<uint64_t>(state.range(0)))) {
            state.PauseTiming();
            search = solver::Search(p, solver::Question::kBest);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SolverSlice)->Arg(1000)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The par search as the game runs it: each deal's `best` in slices of 1,500 positions, each slice
// timed. The counters give the slowest slice of all the deals, the seed it came from, the 99.9th
// percentile of all slices and the mean, in milliseconds, and the most memory a search held.
void BM_SolverWorstSlice(benchmark::State& state) {
    constexpr uint64_t kSlice = 1500;
    const int first = FirstSeed();
    const int seeds = first - 1 + SeedCount();
    std::vector<double> ms;
    double worst = 0;
    int worstSeed = 0;
    size_t peakBytes = 0;
    // The limits of the game's par search unless QUILLORY_SOLVER_TABLE_BITS / _OPEN_BITS say
    // otherwise (the defaults: 22 and 21).
    const solver::SearchLimits limits = Limits();
    double parCheck = 0;
    int unknown = 0;
    for (auto _ : state) {
        ms.clear();
        for (int seed = first; seed <= seeds; ++seed) {
            solver::Search search(headless::SeedPosition(seed, Composition()), solver::Question::kBest,
                                  solver::Search::kDefaultBudget, limits);
            bool done = false;
            while (!done) {
                const auto start = std::chrono::steady_clock::now();
                done = search.Advance(kSlice);
                const double t =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                ms.push_back(t);
                peakBytes = std::max(peakBytes, search.memoryBytes());
                if (t > worst) {
                    worst = t;
                    worstSeed = seed;
                }
            }
            const solver::Answer& a = search.answer();
            unknown += !a.bestKnown;
            parCheck += static_cast<double>(seed) * (a.best + 100);
        }
    }
    double sum = 0;
    for (double t : ms) sum += t;
    state.counters["worst_ms"] = worst;
    state.counters["worst_seed"] = worstSeed;
    state.counters["p999_ms"] = Percentile(ms, 0.999);
    state.counters["mean_ms"] = sum / static_cast<double>(ms.size());
    state.counters["peak_MiB"] = static_cast<double>(peakBytes) / (1024.0 * 1024.0);
    state.counters["unknown"] = unknown;
    // The same pars under other limits give the same figure: the sum of seed x (par + 100).
    state.counters["par_check"] = parCheck;
    state.counters["total_ms"] = sum;
}
BENCHMARK(BM_SolverWorstSlice)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
