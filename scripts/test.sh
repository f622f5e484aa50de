#!/usr/bin/env bash
# Builds Furrow and runs the whole test suite twice: once optimised and once
# under AddressSanitizer + UndefinedBehaviorSanitizer; then, where clang's
# libFuzzer is installed, fuzzes the parsers briefly. Installs what it needs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${FURROW_JOBS:-$(nproc)}

# Tests never need a display, a GPU or a sound card.
export SDL_VIDEODRIVER=offscreen
export ALSOFT_DRIVERS=null
export MESA_GLES_VERSION_OVERRIDE=3.0
export EGL_PLATFORM=surfaceless
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

# The include layering of game/ (fast, so it goes before the builds).
echo "== furrow: include graph"
"$root/scripts/include-graph.sh"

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
# Short runs of the fuzz targets (data files, model files, script text), where
# clang with its libFuzzer runtime is installed; the seeds are the shipped data.
fuzz_seconds=${FURROW_FUZZ_SECONDS:-20}
probe='extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }'
if command -v clang++ >/dev/null 2>&1 &&
   echo "$probe" | clang++ -x c++ -fsanitize=fuzzer -o /dev/null - >/dev/null 2>&1; then
  echo "== furrow: building (fuzz)"
  "$root/scripts/build.sh" fuzz
  # The fuzz build must stop on undefined behaviour, not report it and go on.
  if probe_out=$("$root/build/fuzz/tests/fuzz/sanitizer_stop_probe" 2>&1) ||
     ! grep -q "runtime error" <<<"$probe_out"; then
    echo "furrow: the fuzz build went on past undefined behaviour:" >&2
    echo "$probe_out" >&2
    exit 1
  fi
  corpus="$root/build/fuzz/corpus"
  rm -rf "$corpus"
  mkdir -p "$corpus/scene" "$corpus/models" "$corpus/scenario"
  cp "$root"/assets/scenes/*.json "$corpus/scene/"
  while IFS= read -r -d '' prefab; do
    rel=${prefab#"$root/assets/prefabs/"}
    cp "$prefab" "$corpus/scene/prefab-${rel//\//-}"
  done < <(find "$root/assets/prefabs" -name '*.json' -print0)
  cp "$root"/assets/models/*.json "$corpus/models/"
  cp "$root"/assets/demo/*.txt "$corpus/scenario/"
  for target in scene models scenario; do
    echo "== furrow: fuzzing $target for ${fuzz_seconds} s"
    "$root/build/fuzz/tests/fuzz/fuzz_$target" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -print_funcs=0 -artifact_prefix="$root/build/fuzz/crash-$target-" "$corpus/$target"
  done
else
  echo "== furrow: fuzzing skipped (clang++ with the libFuzzer runtime is not installed)"
fi
echo "== furrow: all tests passed"
