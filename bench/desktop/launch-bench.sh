#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The tent-lesson authors
# Measures tent-lesson under Xvfb beside two other Qt Widgets programs with the same fixed
# 858 × 441 window: an empty one (tent-bench-minimal) and one with a Japanese caption in
# IPAPGothic and an editable combo box (tent-bench-japanese, what any Japanese Qt program
# pays). Prints figures only; nothing is asserted.
#   bench/desktop/launch-bench.sh BUILD_DIR [ROUNDS [OTHER_BUILD_DIR]]
#
#   - Start-up and memory, without and then with a session bus: ROUNDS (21) rounds of three
#     launches (tent-lesson, empty, Japanese) in an order shuffled anew each round, each
#     through damage-watch.py, which starts the program and reports, from just before the
#     start: when the program says its first paint was drawn and flushed, and the processor
#     time of all its threads by then (TENT_BENCH_FIRST_PAINT), when the X server had seen
#     every pixel of the window drawn (DAMAGE), the last drawing before 300 ms of quiet, and
#     VmRSS and the processor time of all its threads 500 ms after the first paint (less
#     disturbed by a busy machine than the wall-clock times). The ratios are taken per
#     round, tent-lesson over the others of its round, and given as median, quartiles and
#     range.
#   - With OTHER_BUILD_DIR (another checkout's build, e.g. an older commit's), the same
#     figures of this build's tent-lesson over that one's, ROUNDS rounds of the two in turn,
#     each round's first the other of the round before.
#   - The zoom steps: ZOOM_LAUNCHES (7) fresh launches, each pressing Ctrl+= six times on the
#     title screen (125 % … 300 %) and then Ctrl+0, timed from the key to the whole window
#     drawn at its new size and to the last drawing (damage-watch.py keys), each beside a
#     launch of the zoom floor (tent-bench-zoom-floor, a window that only resizes through
#     the same sizes and stretches one window-sized picture over itself, as the lesson's
#     stand-in frame does) pressed the same way, the floor first on every other launch, and
#     every step given over the floor's, launch by launch; VmRSS after Ctrl+0 against the same
#     process fresh, one second after its first paint.
#   - CPU of one core over 10 s while a three-per-tent run plays at speed "10".
#   - Pixels and CPU per walk pass at 100 % and 300 % (tent-bench-repaint, offscreen).
#   - Where one launch of tent-lesson spends its start-up time (tent-bench-startup).
#
# Needs (Debian 12): apt-get install xvfb xdotool dbus python3 libx11-6 libxdamage1 libxtst6
#   fonts-ipafont-gothic imagemagick   (imagemagick only to check that the run moves)
set -euo pipefail

build=${1:?usage: $0 BUILD_DIR [ROUNDS [OTHER_BUILD_DIR]]}
rounds=${2:-21}
other=${3:-}
zoom_launches=${ZOOM_LAUNCHES:-7}
here=$(cd "$(dirname "$0")" && pwd)
watch=$here/damage-watch.py
app=$build/bench/desktop/tent-lesson-bench # tent-lesson with the first-paint report
empty=$build/bench/desktop/tent-bench-minimal
japanese=$build/bench/desktop/tent-bench-japanese
repaint=$build/bench/desktop/tent-bench-repaint
stages=$build/bench/desktop/tent-bench-startup
floor=$build/bench/desktop/tent-bench-zoom-floor
cpu_seconds=10

for f in "$app" "$empty" "$japanese" "$repaint" "$stages" "$floor"; do
    [ -x "$f" ] || { echo "missing $f: build first (cmake --build $build)" >&2; exit 1; }
done
for tool in Xvfb xdotool dbus-daemon /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
python=/usr/bin/python3 # Debian's, whatever else is first on PATH

tmp=$(mktemp -d)
xvfb_pid=
bus_pid=
running=()
cleanup() {
    local pid
    for pid in "${running[@]}"; do [ -z "$pid" ] || kill "$pid" 2>/dev/null || true; done
    # The bus runs in a process group of its own, with what it started (the accessibility bus).
    [ -z "$bus_pid" ] || kill -- "-$bus_pid" 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

# Room for the window at 300 % (2574 × 1323).
Xvfb -displayfd 3 -screen 0 2800x1600x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$tmp/display" ] && break; sleep 0.05; done
[ -s "$tmp/display" ] || { echo "Xvfb did not start:" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"
export QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1 LC_ALL=C.UTF-8 TENT_BENCH_FIRST_PAINT=1
export XDG_RUNTIME_DIR=$tmp
unset DBUS_SESSION_BUS_ADDRESS

# A session bus of the benchmark's own, used only where the figures say so.
setsid dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$tmp/bus" \
    2>"$tmp/bus.log" &
bus_pid=$!
for _ in $(seq 100); do [ -s "$tmp/bus" ] && break; sleep 0.05; done
[ -s "$tmp/bus" ] || { echo "dbus-daemon did not start:" >&2; cat "$tmp/bus.log" >&2; exit 1; }
bus=$(head -n1 "$tmp/bus")

now_us() { local t=$EPOCHREALTIME; echo "${t/[.,]/}"; }

# utime + stime of a process, in clock ticks.
cpu_ticks() { awk '{ sub(/.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
rss_kib() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# Starts a program and waits for its first-paint report; sets pid.
start() {
    local fifo=$tmp/fifo line=
    [ -p "$fifo" ] || mkfifo "$fifo"
    "$1" >"$fifo" 2>>"$tmp/programs.log" &
    pid=$!
    running+=("$pid")
    exec {out}<"$fifo"
    while read -r -t 20 -u "$out" line; do [[ $line == first-paint* ]] && break; done
    exec {out}<&-
    [[ $line == first-paint* ]] || { echo "$1 did not paint within 20 s" >&2; exit 1; }
}

stop() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
    running=("${running[@]/$1/}")
}

# One launch line of damage-watch.py: "launch report R full F last L damage N rss K".
launch() {
    local line
    if [ "$1" = session ]; then
        line=$(DBUS_SESSION_BUS_ADDRESS=$bus "$python" "$watch" launch "$2")
    else
        line=$("$python" "$watch" launch "$2")
    fi
    [[ $line == *"report none"* || $line == *"full none"* ]] &&
        { echo "$2 did not paint: $line" >&2; exit 1; }
    echo "$line"
}

# Median, quartiles and range of the numbers on standard input (one a line).
spread() {
    sort -g | awk -v fmt="${1:-%.2f}" '
        { v[NR] = $1 }
        function q(p,  h, i) {
            h = (NR - 1) * p + 1; i = int(h); return v[i] + (h - i) * (v[i + 1] - v[i])
        }
        END {
            printf fmt " (quartiles " fmt "–" fmt ", range " fmt "–" fmt ")\n",
                q(0.5), q(0.25), q(0.75), v[1], v[NR]
        }'
}
median() { spread "${1:-%.1f}" | awk '{ print $1 }'; }
# Field NAME of launch lines, e.g. field report <file.
field() { awk -v f="$1" '{ for (i = 1; i < NF; i++) if ($i == f) print $(i + 1) }'; }
ratios() { paste <(field "$1" <"$2") <(field "$1" <"$3") | awk '{ printf "%.4f\n", $1 / $2 }'; }

echo "tent-lesson beside an empty and a Japanese Qt Widgets window (858×441), Xvfb $DISPLAY"
echo "machine: $(nproc) × $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)," \
    "$(awk '/^MemTotal/ { printf "%.0f GiB", $2 / 1048576 }' /proc/meminfo);" \
    "$(. /etc/os-release && echo "$PRETTY_NAME"); load $(cut -d' ' -f1-3 /proc/loadavg)"
echo

for mode in none session; do
    # One launch of each first: fills the font and file caches before anything is timed.
    for prog in "$app" "$empty" "$japanese"; do launch "$mode" "$prog" >/dev/null; done
    : >"$tmp/app"; : >"$tmp/empty"; : >"$tmp/japanese"
    # Shuffled anew each round, so that no program has the quieter moments of the machine.
    for _ in $(seq "$rounds"); do
        for which in $(shuf -e app empty japanese); do
            case $which in
            app) prog=$app ;;
            empty) prog=$empty ;;
            *) prog=$japanese ;;
            esac
            launch "$mode" "$prog" >>"$tmp/$which"
        done
    done
    [ "$mode" = none ] && what="no session bus" || what="a session bus"
    echo "== start-up, $what: $rounds rounds of tent-lesson, empty window, Japanese window"
    printf '%-34s %11s %11s %11s\n' "medians" "tent-lesson" "empty" "Japanese"
    for f in report full last; do
        case $f in
        report) label="first paint as reported" ;;
        full) label="first paint seen whole (X)" ;;
        last) label="last drawing seen (X)" ;;
        esac
        printf '%-34s %8s ms %8s ms %8s ms\n' "  $label" "$(field $f <"$tmp/app" | median)" \
            "$(field $f <"$tmp/empty" | median)" "$(field $f <"$tmp/japanese" | median)"
    done
    printf '%-34s %7s MiB %7s MiB %7s MiB\n' "  VmRSS after first paint" \
        "$(field rss <"$tmp/app" | awk '{ print $1 / 1024 }' | median)" \
        "$(field rss <"$tmp/empty" | awk '{ print $1 / 1024 }' | median)" \
        "$(field rss <"$tmp/japanese" | awk '{ print $1 / 1024 }' | median)"
    printf '%-34s %8s ms %8s ms %8s ms\n' "  CPU time to first paint" \
        "$(field paintcpu <"$tmp/app" | median)" "$(field paintcpu <"$tmp/empty" | median)" \
        "$(field paintcpu <"$tmp/japanese" | median)"
    printf '%-34s %8s ms %8s ms %8s ms\n' "  CPU time 500 ms later" \
        "$(field cpu <"$tmp/app" | median)" "$(field cpu <"$tmp/empty" | median)" \
        "$(field cpu <"$tmp/japanese" | median)"
    echo "per-round ratios, tent-lesson over:"
    # The Japanese window is the floor: what every Japanese Qt program pays.
    for ref in japanese empty; do
        [ "$ref" = empty ] && name="the empty window" || name="the Japanese window (the floor)"
        echo "  $name"
        echo "    first paint as reported   $(ratios report "$tmp/app" "$tmp/$ref" | spread)"
        echo "    CPU time to first paint   $(ratios paintcpu "$tmp/app" "$tmp/$ref" | spread)"
        echo "    first paint seen whole    $(ratios full "$tmp/app" "$tmp/$ref" | spread)"
        echo "    VmRSS after first paint   $(ratios rss "$tmp/app" "$tmp/$ref" | spread)"
        echo "    CPU time 500 ms later     $(ratios cpu "$tmp/app" "$tmp/$ref" | spread)"
    done
    echo
done

if [ -n "$other" ]; then
    other_app=$other/bench/desktop/tent-lesson-bench
    [ -x "$other_app" ] || { echo "missing $other_app: build it first" >&2; exit 1; }
    launch none "$other_app" >/dev/null
    : >"$tmp/this"; : >"$tmp/other"
    for i in $(seq "$rounds"); do
        if ((i % 2)); then
            launch none "$other_app" >>"$tmp/other"
            launch none "$app" >>"$tmp/this"
        else
            launch none "$app" >>"$tmp/this"
            launch none "$other_app" >>"$tmp/other"
        fi
    done
    echo "== tent-lesson of $build over that of $other, $rounds rounds, no session bus"
    echo "    first paint as reported   $(ratios report "$tmp/this" "$tmp/other" | spread)"
    echo "    CPU time to first paint   $(ratios paintcpu "$tmp/this" "$tmp/other" | spread)"
    echo "    first paint seen whole    $(ratios full "$tmp/this" "$tmp/other" | spread)"
    echo "    VmRSS after first paint   $(ratios rss "$tmp/this" "$tmp/other" | spread)"
    echo "    CPU time 500 ms later     $(ratios cpu "$tmp/this" "$tmp/other" | spread)"
    echo
fi

# The zoom steps, each launch fresh: the pictures of every step are drawn anew. Each launch
# of tent-lesson has one of the zoom floor beside it (a window that only resizes through the
# same sizes and stretches one window-sized picture over itself), before it on every other
# launch, so that a busy machine weighs on both alike.
: >"$tmp/steps"; : >"$tmp/floor"; : >"$tmp/rss.fresh"; : >"$tmp/rss.after"
zoom_keys=(equal equal equal equal equal equal 0)
zoom_lesson() {
    start "$app"
    zoomed=$pid
    sleep 1
    rss_kib "$zoomed" >>"$tmp/rss.fresh"
    wid=$(xdotool search --sync --onlyvisible --pid "$zoomed" | head -n1)
    "$python" "$watch" keys "$wid" "${zoom_keys[@]}" >>"$tmp/steps"
    sleep 1
    rss_kib "$zoomed" >>"$tmp/rss.after"
    stop "$zoomed"
}
zoom_floor() {
    start "$floor"
    wid=$(xdotool search --sync --onlyvisible --pid "$pid" | head -n1)
    "$python" "$watch" keys "$wid" "${zoom_keys[@]}" >>"$tmp/floor"
    stop "$pid"
}
for i in $(seq "$zoom_launches"); do
    if ((i % 2)); then zoom_lesson; zoom_floor; else zoom_floor; zoom_lesson; fi
done
echo "== zoom steps on the title screen, $zoom_launches fresh launches, no session bus"
echo "   (ms from the key to the whole window drawn at its new size; the floor is a window"
echo "   that only resizes and stretches one window-sized picture; the goal is the floor + 5 ms)"
zoom=(125 150 175 200 250 300 "Ctrl+0")
nth() { awk -v n=$(($2 + 1)) '{ k = (NR - 1) % 7 + 1 } k == n' "$1"; }
for i in 0 1 2 3 4 5 6; do
    nth "$tmp/steps" "$i" >"$tmp/step"
    nth "$tmp/floor" "$i" >"$tmp/step.floor"
    size=$(awk '{ print $3; exit }' "$tmp/step")
    ratio=$(paste <(field full <"$tmp/step") <(field full <"$tmp/step.floor") |
        awk '{ printf "%.4f\n", $1 / $2 }' | spread)
    over=$(paste <(field full <"$tmp/step") <(field full <"$tmp/step.floor") |
        awk '{ printf "%.2f\n", $1 - $2 }' | spread %.1f)
    printf '  %-7s %-10s whole %s | last %s\n' "${zoom[$i]}" "$size" \
        "$(field full <"$tmp/step" | spread %.1f)" "$(field last <"$tmp/step" | median)"
    printf '  %-7s %-10s floor %s\n' "" "" "$(field full <"$tmp/step.floor" | spread %.1f)"
    printf '  %-7s %-10s over the floor, per launch: %s; ms beyond it: %s\n' "" "" \
        "$ratio" "$over"
done
mib() { awk '{ print $1 / 1024 }' "$1" | spread %.1f; }
echo "VmRSS in MiB, fresh (1 s after the first paint): $(mib "$tmp/rss.fresh")"
echo "VmRSS in MiB after 100 % → 300 % → Ctrl+0:       $(mib "$tmp/rss.after")"
echo "  after over fresh, per launch:                  $(paste "$tmp/rss.after" "$tmp/rss.fresh" |
    awk '{ print $1 / $2 }' | spread)"
echo

# CPU while a three-per-tent run plays: スタート, then ３人ずつ, at the default speed "10".
# Then the empty window, alone on the screen too, idle for as long.
hz=$(getconf CLK_TCK)
start "$app"
app_pid=$pid
wid=$(xdotool search --sync --onlyvisible --pid "$app_pid" | head -n1)
xdotool mousemove --window "$wid" 311 24 click 1
sleep 0.5
xdotool mousemove --window "$wid" 448 24 click 1
xdotool mousemove 2790 1590 # off the window: no hover repaints
sleep 0.5
shot() { import -window "$wid" -depth 8 rgb:- 2>/dev/null | md5sum; }
playing="not checked (ImageMagick's import is missing)"
command -v import >/dev/null && shot_a=$(shot)
a0=$(cpu_ticks "$app_pid"); x0=$(cpu_ticks "$xvfb_pid")
sleep "$cpu_seconds"
a1=$(cpu_ticks "$app_pid"); x1=$(cpu_ticks "$xvfb_pid")
if command -v import >/dev/null; then
    playing="yes, the scene moved"
    [ "$shot_a" != "$(shot)" ] || playing="NO: the scene did not move"
fi
stop "$app_pid"
start "$empty"
empty_pid=$pid
sleep 0.5
m0=$(cpu_ticks "$empty_pid")
sleep "$cpu_seconds"
m1=$(cpu_ticks "$empty_pid")
stop "$empty_pid"
share() {
    awk -v t="$1" -v hz="$hz" -v s="$cpu_seconds" 'BEGIN { printf "%.2f %%", 100 * t / hz / s }'
}
echo "== CPU of one core over ${cpu_seconds} s: tent-lesson $(share $((a1 - a0))) playing a" \
    "three-per-tent run at \"10\" ($playing); the empty window $(share $((m1 - m0))) idle;" \
    "the X server meanwhile $(share $((x1 - x0)))"

echo "== one walk pass (tent-bench-repaint, offscreen, 20 walks of 11 passes)"
for z in 1 3; do
    "$repaint" "$z" 2>/dev/null | awk -v z=$((z * 100)) '
        /^scene box/ { scene = $5 } /^repainted per pass/ { px = $4 } /^CPU per pass/ { cpu = $4 }
        END {
            printf "  %d %%: %.3f ms CPU, %d of %d scene pixels (%.2f %%)\n",
                z, cpu, px, scene, 100 * px / scene
        }'
done

echo "== start-up of tent-lesson by stage, one launch (ms since the process was started)"
TENT_BENCH_T0=$(now_us) "$stages" 2>/dev/null | sed 's/^/  /'
