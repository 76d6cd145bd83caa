#pragma once
// quillory-headless --solve FILE... and --solve-seeds FROM TO: one JSON line a deal with the
// solver's answers (see docs/solver.md).
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "solver/Position.h"
#include "solver/Solver.h"

namespace headless {

// The opening position the game deals for `seed` with composition 0 (or `composition`).
solver::Position SeedPosition(int32_t seed, int32_t composition = 0);

// A deal is named by its file or by its seed.
struct DealName {
    std::string file;
    int64_t seed = 0;
    bool isSeed = false;
};

// The JSON line of one solved deal.
std::string SolveLine(const DealName& name, const solver::Position& p, const solver::Answer& a, double milliseconds);

// Exit status 0, or 1 when some file could not be read or parsed (each such file gets one error
// line on `err`, naming the file and line; the others are still solved).
int SolveFiles(const std::vector<std::string>& files, uint64_t budget, std::ostream& out, std::ostream& err);
int SolveSeeds(int32_t from, int32_t to, uint64_t budget, std::ostream& out);

}  // namespace headless
