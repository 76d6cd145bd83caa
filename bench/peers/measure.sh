#!/usr/bin/env bash
# The measurements of compare.sh, run inside its X server and session bus.
set -uo pipefail
P=$WORK/xprobe
export XDG_CACHE_HOME=$WORK/cache XDG_DATA_HOME=$WORK/data XDG_CONFIG_HOME=$WORK/config
quillory=("$BUILD/quillory" --data-dir "$WORK/data/quillory")
sol=(/usr/games/sol --variation golf)
kpat=(/usr/games/kpat --gametype golf)

ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null || echo 0; }
# CPU time in nanoseconds of every thread of a process (kpat and SDL's sound run several).
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f\n", s}'; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR + 1) / 2] : (a[NR / 2] + a[NR / 2 + 1]) / 2}'; }
pid_of() { awk '/^pid/{print $2}' "$1"; }
stop() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; sleep 0.5; }
switches() { awk '/voluntary_ctxt_switches/{s+=$2} END{print s}' "/proc/$1/status"; }
# Home's Play, then 9 holes (at 1280 x 720); a course's first hole opens with no interstitial ad.
start_course() { "$P" click 440 320; sleep 0.7; "$P" click 490 400; sleep 3; }
# CPU of the program (pid $1) and of the X server while `xprobe frames $2` counts the frames shown
# (written to $3): sets pcpu and xcpu (ms), frames, and per (ms a frame).
measure_window() {
    local p0 x0
    p0=$(cpu_ns "$1"); x0=$(cpu_ns "$XVFB_PID")
    "$P" frames "$2" >"$3"
    pcpu=$(awk -v a="$(cpu_ns "$1")" -v b="$p0" 'BEGIN{printf "%.1f", (a - b) / 1e6}')
    xcpu=$(awk -v a="$(cpu_ns "$XVFB_PID")" -v b="$x0" 'BEGIN{printf "%.1f", (a - b) / 1e6}')
    frames=$(awk '/^frames/{print $2}' "$3")
    per=$(awk -v a="$pcpu" -v b="$xcpu" -v f="$frames" 'BEGIN{printf "%.3f", f ? (a + b) / f : 0}')
}
# The stock's top card turned 12 times, one every 0.4 s, in Quillory (pid $1): sets qf (frames
# shown), qcpu and xcpu (CPU of the program and of the X server, ms) and per (ms a frame).
turn_cards() {
    ( for i in $(seq 12); do "$P" click 760 610; sleep 0.4; done ) &
    local taps=$!
    measure_window "$1" 4.8 "$WORK/qframes.txt"
    wait "$taps"
    qcpu=$pcpu qf=$frames
}
# One round of Quillory's cards turned, from a fresh copy of the store in $1: sets per.
quillory_round() {
    rm -rf "$WORK/data/round"
    cp -r "$1" "$WORK/data/round"
    "$P" launch "$BUILD/quillory" --data-dir "$WORK/data/round" >"$WORK/l.txt"
    local q; q=$(pid_of "$WORK/l.txt")
    sleep 2.5
    start_course
    turn_cards "$q"
    stop "$q"
}
# One round of kpat's demo (it plays the deal by itself with animated moves): sets kf (frames),
# kcpu and xcpu (ms), per (ms a frame), and kpeak (its peak memory).
kpat_round() {
    "$P" launch "${kpat[@]}" >"$WORK/l.txt"
    local k; k=$(pid_of "$WORK/l.txt")
    sleep 4
    "$P" click 358 40; sleep 1
    measure_window "$k" 5 "$WORK/kframes.txt"
    kcpu=$pcpu kf=$frames
    kpeak=$(awk '/VmHWM/{printf "%.1f MB", $2 / 1024}' "/proc/$k/status")
    stop "$k"
}

# Launch to first frame, the median of RUNS (one launch first, so each program's files and, for
# Quillory, its art cache are warm).
launch() {
    local name=$1; shift
    local times=()
    for i in $(seq 0 "$RUNS"); do
        "$P" launch "$@" >"$WORK/l.txt"
        local pid; pid=$(pid_of "$WORK/l.txt")
        [ "$i" -gt 0 ] && times+=("$(awk '/^painted_ms/{print $2}' "$WORK/l.txt")")
        sleep 0.5
        stop "$pid"
    done
    echo "launch to first frame, $name: median $(printf '%s\n' "${times[@]}" | median) ms of ${#times[@]} ($(echo "${times[@]}"))"
}
launch quillory "${quillory[@]}"
# LAUNCH_ONLY=1: this figure alone (a short run, for comparing two builds one after the other).
[ "${LAUNCH_ONLY:-0}" = 1 ] && exit 0
# A copy of the store as a first launch left it, for the run with the Par setting off below.
cp -r "$WORK/data/quillory" "$WORK/data/nopar"
cp -r "$WORK/data/quillory" "$WORK/data/par"
launch aisleriot "${sol[@]}"
launch kpat "${kpat[@]}"

# Quillory: a 9-hole course (Play, 9 holes: the hole is dealt behind the ad), then cards turned
# from the stock one after another: frames, CPU and memory.
# An older build without --frame-log is measured all the same, without its frame intervals.
frame_log=()
if "$BUILD/quillory" --help | grep -q -- --frame-log; then frame_log=(--frame-log "$WORK/frames.txt"); else : >"$WORK/frames.txt"; fi
"$P" launch "${quillory[@]}" "${frame_log[@]}" >"$WORK/l.txt"
q=$(pid_of "$WORK/l.txt")
sleep 2.5
start_course
wake0=$(switches "$q")
sleep 10
wake1=$(switches "$q")
echo "wake-ups in a hole before its first move (the clock not started), quillory: $(awk -v d=$((wake1 - wake0)) 'BEGIN{printf "%.1f", d / 10}') a second"
# The stock's top card, turned every 0.4 s: a card flight and a clock tick most of the time.
turn_cards "$q"
echo "cards turned, quillory: $qf frames in 4.8 s, $(awk '/^share/{printf "%.1f", $2 * 100}' "$WORK/qframes.txt")% of the window sent each, CPU $qcpu ms program + $xcpu ms X server ($per ms a frame; the rounds below give the figure)"
sleep 2
wake0=$(switches "$q")
t0=$(ticks "$q")
"$P" frames 10 >"$WORK/hframes.txt"
wake1=$(switches "$q")
# Each wake-up blocks about three times (the event wait, the present's reply from the server).
echo "idle in a hole (the clock ticking), quillory: $(awk '/^frames/{print $2 / 10}' "$WORK/hframes.txt") frames a second of $(awk '/^share/{printf "%.2f", $2 * 100}' "$WORK/hframes.txt")% of the window, $(awk -v d=$((wake1 - wake0)) 'BEGIN{printf "%.1f", d / 10}') context switches a second, CPU $(( ($(ticks "$q") - t0) * 10 )) ms in 10 s"
echo "peak memory, quillory: $(awk '/VmHWM/{printf "%.1f MB", $2 / 1024}' "/proc/$q/status")"
stop "$q"
# Frame intervals while something moves: consecutive frames less than 50 ms apart.
awk '!/^#/ {if (n++) { d = $1 - last; if (d < 50) print d } last = $1}' "$WORK/frames.txt" | sort -n >"$WORK/iv.txt"
echo "frame interval while animating (the deal and the flights), quillory: median $(median <"$WORK/iv.txt") ms, 90th percentile $(awk '{a[NR]=$1} END{print a[int(NR * 0.9)]}' "$WORK/iv.txt") ms, longest $(tail -1 "$WORK/iv.txt") ms, $(wc -l <"$WORK/iv.txt") intervals"
echo "longest drawing of a frame after the first, quillory: $(awk '!/^#/ {if (n++ && $3 > m) m = $3} END{print m}' "$WORK/frames.txt") ms"

# Quillory idle on the home screen.
"$P" launch "${quillory[@]}" >"$WORK/l.txt"
q=$(pid_of "$WORK/l.txt")
sleep 3
wake0=$(switches "$q")
t0=$(ticks "$q")
sleep 10
wake1=$(switches "$q")
echo "idle on the home screen, quillory: $(awk -v d=$((wake1 - wake0)) 'BEGIN{printf "%.1f", d / 10}') wake-ups a second, CPU $(( ($(ticks "$q") - t0) * 10 )) ms in 10 s"
stop "$q"

# CPU per animated frame, in rounds: Quillory with the Par setting on, the same with it off (the
# hole's par and winnable searches then take no CPU, which shows what they cost), then kpat's demo,
# each from a fresh start, CPU_ROUNDS times (default 5) one after the other. One window of a few
# seconds moves by a tenth or more from run to run for each program (the X server's share most),
# so the figure is the median of the rounds, and the ratio of each round is shown too.
sqlite3 "$WORK/data/nopar/quillory.db" "INSERT OR REPLACE INTO prefs(key, value) VALUES('Par', 0)"
on=() off=() kp=() ratios=()
for r in $(seq "${CPU_ROUNDS:-5}"); do
    quillory_round "$WORK/data/par"
    on+=("$per")
    echo "round $r, cards turned, quillory: $qf frames, $qcpu ms program + $xcpu ms X server = $per ms a frame"
    quillory_round "$WORK/data/nopar"
    off+=("$per")
    echo "round $r, cards turned, Par off, quillory: $qf frames, $qcpu ms program + $xcpu ms X server = $per ms a frame"
    kpat_round
    kp+=("$per")
    echo "round $r, demo, kpat: $kf frames, $(awk '/^share/{print $2 * 100}' "$WORK/kframes.txt")% of the window each, $kcpu ms program + $xcpu ms X server = $per ms a frame"
    ratios+=("$(awk -v a="${on[-1]}" -v b="$per" 'BEGIN{printf "%.2f", (b > 0) ? a / b : 0}')")
done
qper=$(printf '%s\n' "${on[@]}" | median)
qper_nopar=$(printf '%s\n' "${off[@]}" | median)
kper=$(printf '%s\n' "${kp[@]}" | median)
echo "CPU per animated frame, quillory: median $qper ms of ${#on[@]} (${on[*]}) (program + X server)"
echo "CPU per animated frame, Par off, quillory: median $qper_nopar ms (${off[*]})"
echo "CPU per animated frame, kpat: median $kper ms (${kp[*]}) (program + X server)"
echo "peak memory, kpat: $kpeak"

# aisleriot: no animation of its own (moves are instant); its memory and idle cost.
"$P" launch "${sol[@]}" >"$WORK/l.txt"
s=$(pid_of "$WORK/l.txt")
sleep 3
wake0=$(switches "$s")
sleep 10
wake1=$(switches "$s")
echo "idle in a game, aisleriot: $(awk -v d=$((wake1 - wake0)) 'BEGIN{printf "%.1f", d / 10}') wake-ups a second"
echo "peak memory, aisleriot: $(awk '/VmHWM/{printf "%.1f MB", $2 / 1024}' "/proc/$s/status")"
stop "$s"
echo "CPU per animated frame, quillory against kpat: $(awk -v a="$qper" -v b="$kper" 'BEGIN{printf "%.2f", (b > 0) ? (a / b) : 0}') (medians; round by round ${ratios[*]})"
echo "CPU per animated frame, quillory with Par off against kpat: $(awk -v a="$qper_nopar" -v b="$kper" 'BEGIN{printf "%.2f", (b > 0) ? (a / b) : 0}')"
