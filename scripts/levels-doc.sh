#!/usr/bin/env bash
# Writes docs/levels.md from the levels in the scene data (furrow --levels
# reads the same catalog). Run it after adding or changing a level; a test
# fails while the file and the levels disagree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh" release furrow_tests >/dev/null
cd "$root/build/release"
SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null EGL_PLATFORM=surfaceless FURROW_WRITE_LEVELS_DOC="$root/docs/levels.md" \
  ./tests/furrow_tests --gtest_filter='LevelCatalogTest.*' >/dev/null
echo "wrote docs/levels.md"
