#!/usr/bin/env bash
# Plays every level of modes 1 to 3 twice, headless: once with the autoplay
# bot (it follows the minimap route itself) and once with the screen-only
# navigator (`furrow --autoplay --by-screen`: keys only, steering by what the
# HUD shows). Prints each level's two times and fails when the navigator
# does not finish a level, or takes more than twice the bot's time on a
# level without a time limit (a timed level fails by itself when its clock
# runs out). The CI test tests/game/ScreenNavigatorTest.cpp holds the same
# for the first three levels of each mode.
#   scripts/navigator-sweep.sh            every level
#   scripts/navigator-sweep.sh 2          the levels of mode 2
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
only=${1:-}
"$root/scripts/build.sh" release furrow >/dev/null
furrow="$root/build/release/app/furrow"
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null EGL_PLATFORM=surfaceless

# "autoplay: complete: ... (46.5 s of game time)" -> 46.5; nothing unless complete.
play() {
  local data
  data=$(mktemp -d)
  "$furrow" --headless --autoplay "$@" --data-dir "$data" 2>/dev/null | sed -nE 's/^autoplay: complete: .*\(([0-9.]+) s of game time\)$/\1/p' || true
  rm -rf "$data"
}

failed=0
printf '%-5s %-6s %-34s %7s %10s %s\n' mode level title bot navigator ""
while read -r mode level _tasks limit _reward title; do
  [[ $mode -le 3 ]] || continue
  [[ -z $only || $mode == "$only" ]] || continue
  bot=$(play --mode "$mode" --level "$level")
  nav=$(play --by-screen --mode "$mode" --level "$level")
  verdict=ok
  if [[ -z $bot ]]; then verdict="the bot did not finish"; failed=1
  elif [[ -z $nav ]]; then verdict="the navigator did not finish"; failed=1
  elif [[ $limit == - ]] && awk -v n="$nav" -v b="$bot" 'BEGIN { exit !(n > 2 * b) }'; then
    verdict="over twice the bot's time"; failed=1
  fi
  printf '%-5s %-6s %-34.34s %6ss %9ss %s\n' "$mode" "$((level + 1))" "$title" "${bot:--}" "${nav:--}" "$verdict"
done < <("$furrow" --levels 2>/dev/null)
exit $failed
