#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over every source under src/ in a build's compile database, in
# parallel. Fails on any finding.
#   bash scripts/tidy.sh [BUILD_DIR]   (default build-ci-clang; a Clang build's database is best)
# TIDY_JOBS sets how many run at once (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-ci-clang}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy.sh: no $build/compile_commands.json (configure that build first)" >&2
  exit 1
fi
tidy="$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)"
if [ -z "$tidy" ]; then
  echo "tidy.sh: run-clang-tidy is not installed (the clang-tidy package has it)" >&2
  exit 1
fi
log="$build/clang-tidy.log"
start=$SECONDS
if ! "$tidy" -p "$build" -j "${TIDY_JOBS:-$(nproc)}" -quiet "$PWD/src/" >"$log" 2>&1; then
  grep -E "(warning|error):" "$log" | sort -u >&2 || cat "$log" >&2
  echo "clang-tidy found the above (full output in $log)" >&2
  exit 1
fi
files="$(grep -c '"file"' "$build/compile_commands.json" || true)"
echo "clang-tidy: no findings in src/ ($((SECONDS - start)) s; the database has $files files)"
