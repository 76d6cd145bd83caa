#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/DebugLog.h"
#include "platform/Random.h"
#include "platform/SqlitePreferences.h"

namespace {

class QuietLog : public platform::DebugLog {
public:
    void Log(const std::string&) override {}
    void LogError(const std::string&) override {}
};

// A store file in a fresh temporary folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        std::string pattern = "/tmp/quillory-bench-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
        prefs_ = std::make_unique<platform::SqlitePreferences>(dir_ + "/prefs.db", log_);
    }
    ~BenchStore() {
        prefs_.reset();
        std::error_code error;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, error);
    }
    platform::SqlitePreferences& Prefs() { return *prefs_; }

private:
    std::string dir_;
    QuietLog log_;
    std::unique_ptr<platform::SqlitePreferences> prefs_;
};

// One committed write, as the clock does every second with "CurrTime".
void BM_SqliteSetInt(benchmark::State& state) {
    BenchStore store;
    int32_t value = 0;
    for (auto _ : state) store.Prefs().SetInt("CurrTime", ++value);
    if (!store.Prefs().IsPersistent()) state.SkipWithError("store fell back to memory");
}
BENCHMARK(BM_SqliteSetInt);

void BM_SqliteGetInt(benchmark::State& state) {
    BenchStore store;
    for (int hole = 0; hole < 18; ++hole) store.Prefs().SetInt("ScoreHole" + std::to_string(hole), hole);
    const std::string key = "ScoreHole7";
    for (auto _ : state) benchmark::DoNotOptimize(store.Prefs().GetInt(key, -1000));
}
BENCHMARK(BM_SqliteGetInt);

void BM_RandomRange(benchmark::State& state) {
    platform::Random random;
    random.InitState(1);
    for (auto _ : state) benchmark::DoNotOptimize(random.Range(0, 57));
}
BENCHMARK(BM_RandomRange);

}  // namespace
