#!/usr/bin/env bash
# Configures and builds one flavour of Furrow.
#   scripts/build.sh release            -> build/release (optimised, with debug info)
#   scripts/build.sh asan               -> build/asan    (AddressSanitizer + UBSan)
# Extra arguments are passed to `cmake --build` (for example a target name).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
flavour=${1:-release}; shift || true
"$root/scripts/deps.sh"

jobs=${FURROW_JOBS:-$(nproc)}
case "$flavour" in
  release) args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan)    args=(-DCMAKE_BUILD_TYPE=Debug -DFURROW_SANITIZE=ON -DFURROW_BENCH=OFF) ;;
  *) echo "unknown flavour: $flavour (release|asan)" >&2; exit 2 ;;
esac
dir="$root/build/$flavour"
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$dir" "${args[@]}" >/dev/null
fi
target=()
[[ $# -gt 0 ]] && target=(--target "$@")
cmake --build "$dir" -j "$jobs" "${target[@]}"
