#!/usr/bin/env bash
# Builds Furrow and starts the game. On a machine without a display it says so
# and plays the scripted demo headless instead. Arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" release furrow
exe="$root/build/release/app/furrow"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && $# -eq 0 ]]; then
  echo "furrow: no display found (DISPLAY and WAYLAND_DISPLAY are empty)."
  echo "furrow: playing the scripted demo headless instead; screenshots go to ./furrow-shots/"
  export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen EGL_PLATFORM=surfaceless
  mkdir -p "$PWD/furrow-shots"
  exec "$exe" --demo --shots-dir "$PWD/furrow-shots"
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  headless=no
  for a in "$@"; do
    case "$a" in --headless|--offscreen|--demo|--script|--script=*|--levels|--help|-h) headless=yes ;; esac
  done
  if [[ $headless == no ]]; then
    echo "furrow: no display found (DISPLAY and WAYLAND_DISPLAY are empty), so no window can open."
    echo "furrow: to run the same start headless, on simulated clocks, with screenshots:"
    echo "  $exe --offscreen $* --seconds 60 --screenshot furrow.png"
    echo "furrow: or in a virtual display:  xvfb-run -a -s '-screen 0 1280x720x24' scripts/play.sh $*"
    exit 2
  fi
  export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen EGL_PLATFORM=surfaceless
fi
exec "$exe" "$@"
