#!/usr/bin/env bash
# Builds Furrow and runs the whole test suite twice: once optimised and once
# under AddressSanitizer + UndefinedBehaviorSanitizer. Installs what it needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${FURROW_JOBS:-$(nproc)}

# Tests never need a display, a GPU or a sound card.
export SDL_VIDEODRIVER=offscreen
export ALSOFT_DRIVERS=null
export MESA_GLES_VERSION_OVERRIDE=3.0
export EGL_PLATFORM=surfaceless
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

for flavour in release asan; do
  echo "== furrow: building ($flavour)"
  "$root/scripts/build.sh" "$flavour"
  echo "== furrow: testing ($flavour)"
  (
    cd "$root/build/$flavour"
    if [[ $flavour == asan ]]; then
      # Mesa's driver unloads before LeakSanitizer looks, which reads as leaks
      # in code that never owned that memory.
      export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
      export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    fi
    ctest --output-on-failure -j "$jobs" --timeout 600
  )
done
echo "== furrow: all tests passed"
