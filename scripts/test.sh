#!/usr/bin/env bash
# Builds everything with GCC and warnings as errors and runs every test; builds again with
# AddressSanitizer and UndefinedBehaviorSanitizer (LeakSanitizer on) and runs every test again;
# runs the libFuzzer harnesses for a bounded time (QUILLORY_FUZZ_SECONDS each, default 10); then
# builds with Clang, warnings as errors, runs every test once more and runs clang-tidy over src/;
# last builds the web target (scripts/web.sh) and plays it in Debian's chromium (tests/web/run.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
quillory_install_packages build-ci

jobs="$(nproc)"

# Tests that open a window get a virtual display when there is none.
ctest_run() {
  local dir="$1"
  local cmd=(ctest --test-dir "$dir" -j"$jobs" --output-on-failure --timeout 300)
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    cmd=(xvfb-run -a -s "-screen 0 1280x720x24" "${cmd[@]}")
  fi
  "${cmd[@]}"
}

# CTest names stay readable: a long name means a parameterised case without a name generator.
check_test_names() {
  local long
  long="$(ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p' | awk 'length($0) >= 120')"
  if [ -n "$long" ]; then
    echo "Test names of 120 characters or more (name the parameterised cases):" >&2
    echo "$long" >&2
    return 1
  fi
}

# Every C++ source matches .clang-format (bash scripts/format.sh --apply rewrites them).
bash scripts/format.sh --check

# The desktop game's SDL2 and SDL2_ttf come from a cache outside the clone; without it
# desktop-deps.sh builds them first (about a minute). The sanitizer build keeps Debian's shared ones.
sdl_prefix="$(bash scripts/desktop-deps.sh)"
echo "desktop SDL2 and SDL2_ttf: $sdl_prefix; an uncached build of them takes $(cat "$sdl_prefix/build-seconds") s (measured when it was built)"

echo "== Optimised build (RelWithDebInfo, GCC), warnings as errors"
cmake -S . -B build-ci -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORY_WERROR=ON -DQUILLORY_SDL_PREFIX="$sdl_prefix" >/dev/null
cmake --build build-ci -j"$jobs"
check_test_names build-ci
ctest_run build-ci

echo "== Sanitizer build (GCC: address, undefined behaviour, leaks)"
cmake -S . -B build-ci-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORY_WERROR=ON -DQUILLORY_SANITIZE=ON \
  -DQUILLORY_BENCH=OFF >/dev/null
cmake --build build-ci-sanitize -j"$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="report_objects=1:suppressions=$PWD/scripts/lsan.supp"
ctest_run build-ci-sanitize

echo "== Fuzzing (Clang, libFuzzer with the same sanitizers), ${QUILLORY_FUZZ_SECONDS:-10} s a harness"
cmake -S . -B build-ci-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUILLORY_WERROR=ON -DQUILLORY_FUZZ=ON -DQUILLORY_FUZZ_SECONDS="${QUILLORY_FUZZ_SECONDS:-10}" \
  -DQUILLORY_DESKTOP=OFF -DQUILLORY_BENCH=OFF >/dev/null
cmake --build build-ci-fuzz -j"$jobs" --target quillory_fuzzers
ctest --test-dir build-ci-fuzz -L fuzz -j"$jobs" --output-on-failure

echo "== Clang build (RelWithDebInfo, Clang), warnings as errors"
cmake -S . -B build-ci-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORY_WERROR=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUILLORY_SDL_PREFIX="$sdl_prefix" >/dev/null
cmake --build build-ci-clang -j"$jobs"
ctest_run build-ci-clang

echo "== clang-tidy (.clang-tidy) over src/, on the Clang build's compile database"
bash scripts/tidy.sh build-ci-clang

echo "== Web build (Debian's emscripten) and the browser test (playwright-core driving Debian's chromium)"
# The wasm libraries come from a cache outside the clone; without it web-deps.sh builds them first.
web_prefix="$(bash scripts/web-deps.sh)"
if [ -f "$web_prefix/build-seconds" ]; then
  echo "web libraries: $web_prefix; an uncached build of them takes $(cat "$web_prefix/build-seconds") s (measured when it was built)"
else
  echo "web libraries: $web_prefix; an uncached build of them takes about 10.5 minutes (docs/web.md's figure; this set was built before builds recorded their time)"
fi
bash scripts/web.sh
bash tests/web/run.sh
