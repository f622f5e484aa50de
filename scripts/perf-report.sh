#!/usr/bin/env bash
# Prints the game's performance figures, measured on this machine in one run
# (the table in docs/performance.md, "The figures"):
#
#   1. the headless bot sweep of every level on one core, and every level as
#      a whole process (start-up, load and play), in times real time
#   2. exec to the first frame in a window, against a bare window and GL
#      context (tools/gl_baseline), 3 cores
#   3. exec to the main menu on a returning start, 3 cores
#   4. frames in a level with the bot driving, 1280x720, on 3 and on 2 cores:
#      the median frame rate and the 99th-percentile frame time
#   5. resident memory over ten levels played in a row (the attract mode's
#      way), and the game's own memory above the bare window, in the main
#      menu and in a level
#
#   scripts/perf-report.sh                 # a few levels in the window (about 8 minutes)
#   scripts/perf-report.sh --all-levels    # every level in the window (about 30 minutes)
#
# Needs a release build (scripts/build.sh release) and Xvfb; runs itself
# under xvfb-run when there is no display. The machine may be shared: the
# load average is printed with the figures, and each timing is a median of
# several runs. Environment: FURROW_BUILD (default build/release),
# FURROW_RUNS (start-up runs, default 5), FURROW_SECONDS (seconds of play
# measured per level in the window, default 16).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi
build=${FURROW_BUILD:-$root/build/release}
game=$build/app/furrow
bench=$build/bench/furrow_bench
baseline=$build/tools/gl_baseline
runs=${FURROW_RUNS:-5}
seconds=${FURROW_SECONDS:-16}
windowLevels=(1:1 2:1 3:1)
if [[ "${1:-}" == --all-levels ]]; then
  mapfile -t windowLevels < <("$game" --levels --data-dir "$(mktemp -d)" 2>/dev/null | awk '{print $1 ":" $2}')
fi
for f in "$game" "$bench" "$baseline"; do
  [[ -x $f ]] || { echo "perf-report: $f is missing: build with scripts/build.sh release" >&2; exit 2; }
done
export ALSOFT_DRIVERS=null MESA_GLES_VERSION_OVERRIDE=3.0
scratch=$(mktemp -d /tmp/furrow-perf-report-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# Google Benchmark's counters: "2.22k" is 2220, "1.5M" 1500000, "950/s" 950.
counter() { awk -v name="$1" '{for (i = 1; i <= NF; i++) if (index($i, name "=") == 1) {
  v = substr($i, length(name) + 2); sub(/\/s$/, "", v); m = 1
  if (v ~ /k$/) m = 1e3; if (v ~ /M$/) m = 1e6; if (v ~ /G$/) m = 1e9
  sub(/[kMG]$/, "", v); print v * m; exit }}'; }
median() { sort -g | awk '{v[NR]=$1} END {if (NR == 0) print "-"; else if (NR % 2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
# A data folder of a returning player: consent given, profile done, the opening fly-over seen.
returning() {
  local d; d=$(mktemp -d "$scratch/data-XXXXXX")
  printf 'pref set int consent 1\npref set int Profile 0\npref set int InitialCutScenePlayed 1\n' >"$d/returning.txt"
  "$game" --headless --data-dir "$d" --script "$d/returning.txt" >/dev/null 2>&1
  echo "$d"
}

echo "Furrow performance report, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load $(load)"
echo "build: $build ($(git -C "$root" rev-parse --short HEAD 2>/dev/null || echo '?'))"
echo

# ---- 1. headless ----
echo "== headless play, one core"
sweep=$(SDL_VIDEODRIVER=offscreen taskset -c 0 "$bench" --benchmark_filter=AutoplaySweep 2>/dev/null | grep BM_AutoplaySweep)
printf 'sweep of every level in one run: %s levels, %.0f s of game time, %.0fx real time\n' \
  "$(counter levels <<<"$sweep")" "$(counter game_s <<<"$sweep")" "$(counter game_s_per_wall_s <<<"$sweep")"
levelList=$("$game" --levels --data-dir "$scratch" 2>/dev/null | awk '{print $1, $2}')
perLevel=$scratch/levels.txt
: >"$perLevel"
while read -r m l; do
  ratios=()
  for r in 1 2 3; do
    d=$(mktemp -d "$scratch/level-XXXXXX")
    start=$(date +%s.%N)
    out=$(taskset -c 0 "$game" --headless --data-dir "$d" --autoplay --mode "$m" --level "$l" --tractor 0 2>/dev/null)
    end=$(date +%s.%N)
    g=$(sed -n 's/.*(\([0-9.]*\) s of game time).*/\1/p' <<<"$out")
    [[ -n $g ]] && ratios+=("$(awk -v g="$g" -v s="$start" -v e="$end" 'BEGIN {printf "%.0f", g / (e - s)}')")
    rm -rf "$d"
  done
  echo "$m:$l $(printf '%s\n' "${ratios[@]}" | median)" >>"$perLevel"
done <<<"$levelList"
echo "every level as a whole process (start-up, load, play; median of 3): $(awk '{printf "%s %sx  ", $1, $2}' "$perLevel")"
awk '{print $2}' "$perLevel" | sort -g | awk 'NR == 1 {lo = $1} {v[NR] = $1} END {printf "  slowest level %sx, median %sx\n", lo, (NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'
echo

# ---- 2, 3. start-up ----
echo "== start-up in a 1280x720 window, 3 cores (load $(load))"
firsts=() menus=() menuRss=() bareFirst=() bareRss=() drawnRss=()
data=$(returning)
for r in $(seq "$runs"); do
  log=$scratch/start-$r.log
  LP_NUM_THREADS=3 taskset -c 0,1,2 "$game" --data-dir "$data" >"$log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do grep -q "scene 1 (MainMenu): switch" "$log" && break; sleep 0.1; done
  sleep 2
  menuRss+=("$(awk '/VmRSS/ {print $2 / 1024}' /proc/$pid/status 2>/dev/null)")
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
  firsts+=("$(sed -n 's/.*first frame on screen \([0-9]*\) ms.*/\1/p' "$log" | head -1)")
  menus+=("$(sed -n 's/.*scene 1 (MainMenu): switch.*on screen \([0-9]*\) ms after.*/\1/p' "$log" | head -1)")
  b=$(LP_NUM_THREADS=3 taskset -c 0,1,2 "$baseline" 2>/dev/null)
  bareFirst+=("$(sed -n 's/.*first frame \([0-9]*\) ms.*/\1/p' <<<"$b")")
  bareRss+=("$(sed -n 's/.*, RSS \([0-9.]*\) MB;.*/\1/p' <<<"$b")")
  drawnRss+=("$(sed -n 's/.*rectangle: RSS \([0-9.]*\) MB.*/\1/p' <<<"$b")")
done
bareMb=$(printf '%s\n' "${bareRss[@]}" | median)
drawnMb=$(printf '%s\n' "${drawnRss[@]}" | median)
echo "exec to the first frame: median $(printf '%s\n' "${firsts[@]}" | median) ms of $runs ($(echo "${firsts[@]}")); a bare window and GL context: $(printf '%s\n' "${bareFirst[@]}" | median) ms"
echo "exec to the main menu, returning player: median $(printf '%s\n' "${menus[@]}" | median) ms ($(echo "${menus[@]}"))"
echo

# ---- 4. frames with the bot driving ----
levelRss=$scratch/level-rss.txt
: >"$levelRss"
for cores in 0,1,2 0,1; do
  n=$(( $(tr -cd , <<<"$cores" | wc -c) + 1 ))
  echo "== frames with the bot driving, 1280x720, $n cores (load $(load)): level fps (median of 2 s spells), p99 frame ms (median spell, worst spell)"
  fpsAll=() p99All=()
  for lv in "${windowLevels[@]}"; do
    m=${lv%%:*} l=${lv#*:}
    log=$scratch/frames-$m-$l-$n.log
    LP_NUM_THREADS=$n taskset -c "$cores" "$game" --autoplay --mode "$m" --level "$l" --tractor 0 --data-dir "$data" \
      --perf-log=2 >"$log" 2>&1 &
    pid=$!
    sleep $((seconds + 6))
    kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
    # The first spells are the load and the level's first panel: left out.
    lines=$(grep -o 'perf: .*' "$log" | tail -n +3)
    fps=$(awk '{print $2}' <<<"$lines" | median)
    p99=$(sed -n 's/.*p99 \([0-9.]*\)).*/\1/p' <<<"$lines" | median)
    worst=$(sed -n 's/.*p99 \([0-9.]*\)).*/\1/p' <<<"$lines" | sort -g | tail -1)
    sed -n 's/.* RSS \([0-9]*\) MB.*/\1/p' <<<"$lines" | tail -1 >>"$levelRss"
    printf '  %s  %s fps  p99 %s ms (worst %s)\n' "$lv" "$fps" "$p99" "$worst"
    fpsAll+=("$fps") p99All+=("$p99")
  done
  echo "  all: median $(printf '%s\n' "${fpsAll[@]}" | median) fps, p99 $(printf '%s\n' "${p99All[@]}" | median) ms"
done
echo

# ---- 5. memory ----
echo "== memory (load $(load))"
ten=$(SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1 "$bench" --benchmark_filter=TenLevels 2>/dev/null | grep BM_TenLevels)
printf 'ten levels in a row (drawn offscreen, real sound device), RSS after each:'
for k in $(seq 10); do printf ' %.0f' "$(counter "rss_mb_$k" <<<"$ten")"; done
printf ' MB; %+.1f MB a level from the second on\n' "$(counter growth_per_level_mb <<<"$ten")"
menuMb=$(printf '%s\n' "${menuRss[@]}" | median)
levelMb=$(median <"$levelRss")
awk -v b="$bareMb" -v d="$drawnMb" -v m="$menuMb" -v l="$levelMb" 'BEGIN {
  printf "a bare window and GL context %.0f MB, the same drawing one rectangle (the shader compiler in use) %.0f MB\n", b, d
  printf "the game: %.0f MB in the main menu (+%.0f above the bare context, +%.0f above the drawing one), %.0f MB in a level (+%.0f, +%.0f)\n", m, m - b, m - d, l, l - b, l - d }'
