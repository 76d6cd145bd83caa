#!/usr/bin/env bash
# Builds the game and plays it: the desktop game when it is part of the tree and a display is
# there, otherwise the headless runner on a short demo script, printing its dumps. Only what
# runs is built.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
build=build-play
quillory_install_packages "$build"

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUILLORY_BENCH=OFF >/dev/null

demo() {
  cmake --build "$build" -j"$(nproc)" --target quillory-headless
  echo "Running quillory-headless on scripts/demo.txt:"
  "$build/quillory-headless" scripts/demo.txt
}

if [ ! -f src/app/DesktopMain.cpp ]; then
  demo
  exit 0
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display to open the game's window on (DISPLAY and WAYLAND_DISPLAY are unset)."
  echo "Start it from a desktop session with: bash scripts/play.sh"
  echo "Meanwhile, the headless runner plays the demo script:"
  demo
  exit 0
fi
# The window's SDL2 and SDL2_ttf, built once into a cache folder (scripts/desktop-deps.sh).
cmake -S . -B "$build" -DQUILLORY_SDL_PREFIX="$(bash scripts/desktop-deps.sh)" >/dev/null
cmake --build "$build" -j"$(nproc)" --target quillory
exec "$build/quillory" "$@"
