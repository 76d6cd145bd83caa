#!/usr/bin/env bash
# CPU of the game and of the X server per frame shown while cards are turned, in nanoseconds
# (/proc/PID/task/*/schedstat), without the peers: for comparing two builds one after the other,
# a run each in turn. Not run in CI.
#   bash bench/peers/frame-cpu.sh BUILD_DIR [PAR 0|1, default 1] [RUNS, default 3]
# Each run: a fresh copy of a store made by one launch, Play, 9 holes, then 12 cards turned from
# the stock one every 0.4 s while `xprobe frames` counts the frames shown in 4.8 s (as measure.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-build}" && pwd)
par=${2:-1}
runs=${3:-3}
work=$(mktemp -d)
# The game goes too if a step fails: it holds the measuring lock's descriptor (inherited).
q=
trap 'kill $q "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
cc -O2 -Wall "$here/xprobe.c" -o "$work/xprobe" -lX11 -lXext -lXdamage -lXfixes -lpng
P=$work/xprobe
export DISPLAY=:$((80 + RANDOM % 9))
export XDG_CACHE_HOME=$work/cache XDG_DATA_HOME=$work/data XDG_CONFIG_HOME=$work/config
Xvfb "$DISPLAY" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1
# Every thread of the process (SDL's sound runs one when there is a sound device).
ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
pid_of() { awk '/^pid/{print $2}' "$1"; }
"$P" launch "$build/quillory" --data-dir "$work/store" >"$work/l.txt"
q=$(pid_of "$work/l.txt")
sleep 3
kill "$q"
sleep 0.7
[ "$par" = 0 ] && sqlite3 "$work/store/quillory.db" "INSERT OR REPLACE INTO prefs(key, value) VALUES('Par', 0)"
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for _ in $(seq "$runs"); do
    rm -rf "$work/run"
    cp -r "$work/store" "$work/run"
    "$P" launch "$build/quillory" --data-dir "$work/run" >"$work/l.txt" 2>/dev/null
    q=$(pid_of "$work/l.txt")
    sleep 2.5
    "$P" click 440 320; sleep 0.7; "$P" click 490 400; sleep 3
    ( for _ in $(seq 12); do "$P" click 760 610; sleep 0.4; done ) &
    taps=$!
    q0=$(ns "$q"); x0=$(ns "$xvfb")
    "$P" frames 4.8 >"$work/f.txt"
    q1=$(ns "$q"); x1=$(ns "$xvfb")
    wait "$taps"
    f=$(awk '/^frames/{print $2}' "$work/f.txt")
    awk -v q=$((q1 - q0)) -v x=$((x1 - x0)) -v f="$f" 'BEGIN{printf "Par %s: %d frames, %.1f ms program + %.1f ms X server = %.3f ms a frame (program %.3f)\n", "'"$par"'", f, q/1e6, x/1e6, f ? (q+x)/1e6/f : 0, f ? q/1e6/f : 0}'
    kill "$q"
    sleep 0.7
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
