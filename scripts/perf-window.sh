#!/usr/bin/env bash
# Measures the game in a window: starts a level on a virtual display, closes
# the instruction panel, lets it run and prints the `--perf-log` report lines
# (frame rate, frame times, main-thread CPU, RSS) with the peak RSS at the end.
#
#   scripts/perf-window.sh [level] [seconds] [cores]
#     level    a level of mode 1 (default 0), or MODE:LEVEL (2:5); `furrow --levels` lists them
#     seconds  how long to sample after the panel closes (default 20)
#     cores    e.g. 0,1 to pin the game and llvmpipe to two cores like CI
#              (also sets LP_NUM_THREADS to the number of cores); default all
#
# Environment: FURROW_BIN (default build/release/app/furrow), DISPLAY_NUM
# (default 91), FURROW_DRIVE=1 to hold the accelerator once the level runs
# (the tractor levels start in the cab), FURROW_SHOT=file.png for a picture
# at the end, FURROW_ARGS for more game options (e.g. --size 2340x1080),
# FURROW_PERF_ARG to replace the --perf-log=2 that asks for the report.
# FURROW_ARGS=--autoplay has the bot play the level (the camera moving, as
# the figures in docs/performance.md are taken); scripts/perf-report.sh
# measures that way on 3 and 2 cores.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
level=${1:-0}
mode=1
if [[ $level == *:* ]]; then mode=${level%%:*}; level=${level#*:}; fi
seconds=${2:-20}
cores=${3:-}
bin=${FURROW_BIN:-$root/build/release/app/furrow}
display=:${DISPLAY_NUM:-91}

data=$(mktemp -d /tmp/furrow-perf-XXXXXX)
log=$data/run.log
# The opening fly-over plays only on a fresh data folder; skip it by playing once.
pin=()
if [[ -n "$cores" ]]; then
  pin=(taskset -c "$cores")
  export LP_NUM_THREADS=$(( $(tr -cd , <<<"$cores" | wc -c) + 1 ))
fi
"$bin" --headless --data-dir "$data" --mode 1 --level 0 --tractor 0 --seconds 40 >/dev/null 2>&1 || true

DISPLAY=$display ALSOFT_DRIVERS=null "${pin[@]}" "$bin" --mode "$mode" --level "$level" --tractor 0 \
  --data-dir "$data" ${FURROW_PERF_ARG---perf-log=2} ${FURROW_ARGS:-} >"$log" 2>&1 &
game=$!
sleep 6
DISPLAY=$display xdotool key Return || true
sleep 1
if [[ "${FURROW_DRIVE:-0}" == 1 ]]; then
  DISPLAY=$display xdotool keydown Up || true
fi
sleep "$seconds"
if [[ -n "${FURROW_SHOT:-}" ]]; then DISPLAY=$display import -window root "$FURROW_SHOT" || true; fi
if [[ "${FURROW_DRIVE:-0}" == 1 ]]; then DISPLAY=$display xdotool keyup Up || true; fi
peak=$(grep VmHWM /proc/$game/status | awk '{print $2 / 1024 " MB"}')
kill "$game"
wait "$game" 2>/dev/null || true
grep -o 'perf: .*' "$log" | tail -n +3
echo "peak RSS: $peak"
rm -rf "$data"
