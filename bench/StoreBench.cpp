#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>

#include "platform/DebugLog.h"
#include "platform/KeyValueFiles.h"
#include "platform/KeyValueVfs.h"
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

// The browser store's write of one move: a group of the move's integers and the saved hole,
// committed through the VFS into a map standing for localStorage. Reports the store calls a move
// makes; the browser's own cost per call comes on top (docs/web.md has it measured).
void BM_KeyValueStoreMoveGroup(benchmark::State& state) {
    struct MapStore : platform::KeyValueStore {
        bool Get(const std::string& key, std::string& value) override {
            ++calls;
            const auto it = items.find(key);
            if (it == items.end()) return false;
            value = it->second;
            return true;
        }
        bool Set(const std::string& key, const std::string& value) override {
            ++calls;
            items[key] = value;
            return true;
        }
        void Remove(const std::string& key) override {
            ++calls;
            items.erase(key);
        }
        std::map<std::string, std::string> items;
        long calls = 0;
    } storage;
    platform::KeyValueFiles files(storage, "quillory/");
    platform::KeyValueVfs vfs(files, "bench-kv");
    QuietLog log;
    platform::SqlitePreferences prefs("quillory.db", log, {"bench-kv", "bench"});
    const std::string record(600, 'r');
    int32_t move = 0;
    storage.calls = 0;
    for (auto _ : state) {
        platform::WriteGroup group(prefs);
        prefs.SetInt("CurrMoves", ++move);
        prefs.SetInt("CurrScore", move % 7);
        prefs.SetRecord(platform::Preferences::Record::SavedHole, record + std::to_string(move));
    }
    state.counters["store calls a move"] =
        benchmark::Counter(static_cast<double>(storage.calls), benchmark::Counter::kAvgIterations);
    if (!prefs.IsPersistent()) state.SkipWithError("store fell back to memory");
}
BENCHMARK(BM_KeyValueStoreMoveGroup);

void BM_RandomRange(benchmark::State& state) {
    platform::Random random;
    random.InitState(1);
    for (auto _ : state) benchmark::DoNotOptimize(random.Range(0, 57));
}
BENCHMARK(BM_RandomRange);

}  // namespace
