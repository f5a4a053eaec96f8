#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Compares tent-lesson with the smallest Qt Widgets window, side by side, under Xvfb:
#   - launch to first paint: median of LAUNCHES launches of each, from just before the
#     process is started until the program reports its first paint drawn and flushed
#     (both print it when TENT_BENCH_FIRST_PAINT is set);
#   - resident memory (VmRSS) half a second after that first paint;
#   - CPU share of one core over 10 s while a three-per-tent run plays at speed "10"
#     (the minimal window: the same 10 s, idle);
#   - pixels repainted per walk pass, against the whole scene (tent-bench-repaint);
#   - where one launch of tent-lesson spends its start-up time (tent-bench-startup).
# Prints figures only; nothing is asserted.
#   bench/desktop/launch-bench.sh BUILD_DIR [LAUNCHES]
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [LAUNCHES]}
launches=${2:-9}
app=$build/bench/desktop/tent-lesson-bench # tent-lesson with the first-paint report
minimal=$build/bench/desktop/tent-bench-minimal
repaint=$build/bench/desktop/tent-bench-repaint
stages=$build/bench/desktop/tent-bench-startup
cpu_seconds=10

for f in "$app" "$minimal" "$repaint" "$stages"; do
    [ -x "$f" ] || { echo "missing $f: build first (cmake --build $build)" >&2; exit 1; }
done
for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done

tmp=$(mktemp -d)
xvfb_pid=
running=()
cleanup() {
    local pid
    for pid in "${running[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 LC_ALL=C.UTF-8 TENT_BENCH_FIRST_PAINT=1
export XDG_RUNTIME_DIR=$tmp

now_us() { local t=$EPOCHREALTIME; echo "${t/[.,]/}"; }

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }

# Starts a program and waits for its first paint; sets pid and launch_us.
start() {
    local out=$tmp/out.$RANDOM t0 painted
    t0=$(now_us)
    "$1" >"$out" 2>>"$tmp/programs.log" &
    pid=$!
    running+=("$pid")
    for _ in $(seq 2000); do
        painted=$(awk '$1 == "first-paint" { print $2; exit }' "$out")
        [ -n "$painted" ] && break
        kill -0 "$pid" 2>/dev/null || { echo "$1 ended before painting" >&2; exit 1; }
        sleep 0.01
    done
    [ -n "$painted" ] || { echo "$1 did not paint within 20 s" >&2; exit 1; }
    launch_us=$((painted - t0))
}

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    running=("${running[@]/$1/}")
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One launch of each: fills the font and file caches before anything is timed.
for prog in "$app" "$minimal"; do start "$prog"; stop "$pid"; done

: >"$tmp/app.launch"; : >"$tmp/app.rss"; : >"$tmp/min.launch"; : >"$tmp/min.rss"
for _ in $(seq "$launches"); do
    for which in app min; do
        prog=$app; [ "$which" = min ] && prog=$minimal
        start "$prog"
        sleep 0.5
        awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" >>"$tmp/$which.rss"
        echo "$launch_us" >>"$tmp/$which.launch"
        stop "$pid"
    done
done
app_ms=$(median <"$tmp/app.launch" | awk '{ printf "%.1f", $1 / 1000 }')
min_ms=$(median <"$tmp/min.launch" | awk '{ printf "%.1f", $1 / 1000 }')
app_kib=$(median <"$tmp/app.rss")
min_kib=$(median <"$tmp/min.rss")

# CPU while a three-per-tent run plays: スタート, then ３人ずつ, at the default speed "10".
# Then the minimal window, alone on the screen too, idle for as long.
hz=$(getconf CLK_TCK)
start "$app"
app_pid=$pid
wid=$(xdotool search --sync --onlyvisible --pid "$app_pid" | head -n1)
xdotool mousemove --window "$wid" 311 24 click 1
sleep 0.5
xdotool mousemove --window "$wid" 448 24 click 1
xdotool mousemove 1200 1000 # off the window: no hover repaints
sleep 0.5
shot() { import -window "$wid" -depth 8 rgb:- 2>/dev/null | md5sum; }
playing="not checked (ImageMagick's import is missing)"
command -v import >/dev/null && shot_a=$(shot)
a0=$(cpu_ticks "$app_pid"); x0=$(cpu_ticks "$xvfb_pid")
sleep "$cpu_seconds"
a1=$(cpu_ticks "$app_pid"); x1=$(cpu_ticks "$xvfb_pid")
if command -v import >/dev/null; then
    [ "$shot_a" != "$(shot)" ] && playing="yes, the scene moved" || playing="NO: the scene did not move"
fi
stop "$app_pid"

start "$minimal"
min_pid=$pid
sleep 0.5
m0=$(cpu_ticks "$min_pid")
sleep "$cpu_seconds"
m1=$(cpu_ticks "$min_pid")
stop "$min_pid"
share() { awk -v t="$1" -v hz="$hz" -v s="$cpu_seconds" 'BEGIN { printf "%.2f %%", 100 * t / hz / s }'; }

TENT_BENCH_T0=$(now_us) "$stages" >"$tmp/stages" 2>/dev/null

walk=$("$repaint" 2>/dev/null)
scene=$(awk '/^scene box/ { print $5 }' <<<"$walk")
per_pass=$(awk '/^repainted per pass/ { print $4 }' <<<"$walk")

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f×", a / b }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f MiB", k / 1024 }'; }

echo "tent-lesson beside the minimal Qt Widgets window (858×441), Xvfb $DISPLAY, $launches launches each"
printf '%-34s %14s %16s %8s %8s\n' "" "tent-lesson" "minimal window" "ratio" "target"
printf '%-34s %14s %16s %8s %8s\n' "launch to first paint (median)" "$app_ms ms" "$min_ms ms" \
    "$(ratio "$app_ms" "$min_ms")" "≤ 1.3×"
printf '%-34s %14s %16s %8s %8s\n' "resident memory after first paint" "$(mib "$app_kib")" \
    "$(mib "$min_kib")" "$(ratio "$app_kib" "$min_kib")" "≤ 1.5×"
printf '%-34s %14s %16s %8s %8s\n' "CPU of one core, ${cpu_seconds} s" "$(share $((a1 - a0)))" \
    "$(share $((m1 - m0))) idle" "" "≤ 2 %"
echo "  (tent-lesson playing a three-per-tent run at speed \"10\": $playing;" \
     "the X server meanwhile: $(share $((x1 - x0))))"
awk -v p="$per_pass" -v s="$scene" \
    'BEGIN { printf "repainted per walk pass: %d of %d scene pixels (%.2f %%)\n", p, s, 100 * p / s }'
echo "start-up of tent-lesson by stage, one launch (ms since the process was started):"
sed 's/^/  /' "$tmp/stages"
