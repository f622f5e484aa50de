#!/usr/bin/env bash
# Configures and builds one flavour of Furrow.
#   scripts/build.sh release            -> build/release (optimised, with debug info)
#   scripts/build.sh asan               -> build/asan    (AddressSanitizer + UBSan)
#   scripts/build.sh fuzz               -> build/fuzz    (clang, libFuzzer targets only; see docs/reliability.md)
# Extra arguments are passed to `cmake --build` (for example a target name).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}; shift || true
"$root/scripts/deps.sh"

jobs=${FURROW_JOBS:-$(nproc)}
case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DFURROW_SANITIZE=ON -DFURROW_BENCH=OFF) ;;
  fuzz)    args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DFURROW_FUZZ=ON -DFURROW_BENCH=OFF) ;;
  *) echo "unknown flavour: $flavour (release|asan|fuzz)" >&2; exit 2 ;;
esac
dir="$root/build/$flavour"
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$dir" "${args[@]}" >/dev/null
fi
target=()
[[ $# -gt 0 ]] && target=(--target "$@")
# The fuzz build is only for its fuzz targets: nothing else is built there.
[[ $flavour == fuzz && $# -eq 0 ]] && target=(--target fuzz_scene fuzz_models fuzz_scenario sanitizer_stop_probe)
cmake --build "$dir" -j "$jobs" "${target[@]}"
