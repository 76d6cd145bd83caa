/*
 * Runs the solver over deals loaded from files or dealt from seeds and writes one JSON object per
 * line. SolveFiles and SolveSeeds each adjust the allocator first, then turn every usable input
 * into a position and pass it to SolveOne. That times the search alone and has SolveLine format
 * the answer, so parsing and dealing are not part of the reported time.
 */
#include "backends/headless/SolveCommand.h"

#include <chrono>
#include <fstream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "game/RandomnessScript.h"
#include "platform/Random.h"
#include "script/JsonWriter.h"
#include "solver/DealFile.h"

namespace headless {

using script::JsonWriter;

namespace {

void WriteLine(JsonWriter& json, const solver::Position& p, const std::vector<solver::Move>& line) {
    json.BeginArray();
    for (const std::string& m : solver::LineText(p, line)) json.Value(m);
    json.EndArray();
}

// Solves and prints one deal; the wall-clock time is the tool's own measure, not the game's.
void SolveOne(const DealName& name, const solver::Position& p, uint64_t budget, std::ostream& out) {
    const auto start = std::chrono::steady_clock::now();
    const solver::Answer a = solver::Best(p, budget);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    out << SolveLine(name, p, a, ms) << '\n';
    // Flushed per deal, so finished results reach the reader while a long run is still going.
    out.flush();
}

// Each deal's table is freed before the next is built; a fixed mmap threshold keeps glibc from
// moving the big tables onto the heap, where the freed space would stay counted against the run.
void ReturnTablesToTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}

}  // namespace

solver::Position SeedPosition(int32_t seed, int32_t composition) {
    // A fresh generator on each call carries no state over from the previously dealt seed.
    platform::Random random;
    return solver::Position::FromDeal(quillory::RandomnessScript::ShuffledDeckValues(random, seed, composition));
}

std::string SolveLine(const DealName& name, const solver::Position& p, const solver::Answer& a, double milliseconds) {
    JsonWriter json;
    json.BeginObject();
    if (name.isSeed)
        json.Field("seed", name.seed);
    else
        json.Field("file", name.file);
    json.Key("winnable");
    // An undecided verdict is written as null, which keeps it distinct from false, a proven loss.
    if (a.winnable == solver::Verdict::kUnknown)
        json.Null();
    else
        json.Value(a.winnable == solver::Verdict::kYes);
    json.Key("best");
    if (a.bestKnown)
        json.Value(a.best);
    else
        json.Null();
    json.Key("winLine");
    WriteLine(json, p, a.winLine);
    json.Key("bestLine");
    WriteLine(json, p, a.bestLine);
    json.Field("nodes", a.nodes);
    // Rounds to three decimals: 1.23456 becomes 1234.56, then 1235 after adding 0.5 and
    // truncating, then 1.235.
    json.Field("ms", static_cast<double>(static_cast<int64_t>(milliseconds * 1000.0 + 0.5)) / 1000.0);
    json.EndObject();
    return json.str();
}

int SolveFiles(const std::vector<std::string>& files, uint64_t budget, std::ostream& out, std::ostream& err) {
    ReturnTablesToTheSystem();
    int status = 0;
    for (const std::string& name : files) {
        std::ifstream in(name);
        if (!in) {
            err << name << ": cannot read the file" << std::endl;
            status = 1;
            continue;
        }
        solver::Position p;
        solver::DealFileError error;
        if (!solver::ParseDealFile(in, &p, &error)) {
            err << name << ":" << error.line << ": " << error.message << std::endl;
            // The failure is remembered for the exit status, and the loop goes on to the next
            // file.
            status = 1;
            continue;
        }
        SolveOne(DealName{name, 0, false}, p, budget, out);
    }
    return status;
}

int SolveSeeds(int32_t from, int32_t to, uint64_t budget, std::ostream& out) {
    ReturnTablesToTheSystem();
    // The counter is 64-bit so that the loop can end when `to` is the largest int32_t; a 32-bit
    // one would overflow. If `from` exceeds `to`, nothing is printed.
    for (int64_t seed = from; seed <= to; ++seed)
        SolveOne(DealName{"", seed, true}, SeedPosition(static_cast<int32_t>(seed)), budget, out);
    return 0;
}

}  // namespace headless
