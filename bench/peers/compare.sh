#!/usr/bin/env bash
# Measures Quillory side by side with Debian's two golf patience programs, aisleriot (sol) and
# kpat, on one Xvfb server in one run: launch to first frame, peak memory, frame pacing during the
# deal, CPU of program plus X server per animated frame, and idle wake-ups. Not run in CI.
#
# Needs, installed by hand for measuring only: aisleriot kpat libxdamage-dev sqlite3 (and what the build
# needs). Usage, from the repository:
#   bash bench/peers/compare.sh [BUILD_DIR] [RUNS]     (defaults: build, 9)
#   LAUNCH_ONLY=1 bash bench/peers/compare.sh ...      (Quillory's launch to first frame alone)
# Prints one line per figure; docs/performance.md says what each one means.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
runs=${2:-9}
work=$(mktemp -d)
trap 'kill "$xvfb_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

cc -O2 -Wall "$here/xprobe.c" -o "$work/xprobe" -lX11 -lXext -lXdamage -lXfixes -lpng
display=:$((90 + RANDOM % 9))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
echo "machine: $(nproc) cores, $(awk '/MemTotal/{printf "%.0f GB", $2/1048576}' /proc/meminfo), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
DISPLAY=$display XVFB_PID=$xvfb_pid WORK=$work BUILD=$build RUNS=$runs dbus-run-session -- bash "$here/measure.sh" 2>/dev/null
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
