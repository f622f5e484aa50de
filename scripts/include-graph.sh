#!/usr/bin/env bash
# Prints which folders of game/ include which (with the number of including
# files) and fails when an include runs upwards. The floors, lowest first:
#
#   0  state, util       the hub, keys, wallet; singletons, sequence helpers
#   1  sound, analytics  the sound manager and song player; the analytics seam
#   2  ads               the ad seam and the offers made through it
#   3  play              one level: controller, pieces, player and vehicles, fader
#   4  tasks, frontend   the farm's volumes; the screens around play
#   5  rewards           reward box, spin wheel, timed rewards
#
# A file may include its own folder and any folder on a lower floor. Two
# folders of one floor may include each other only one way round. The
# registration in game/Game.cpp sits above every floor. It also checks that
# engine/ includes neither kits/ nor game/, and kits/ never game/, and that no
# C++ of game/ or kits/ calls an operation by name (names belong to scene
# data and scripts).
#
#   scripts/include-graph.sh [root]   print the graph of that checkout (this one by default); exit 1 on a wrong include
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

declare -A floor=([state]=0 [util]=0 [sound]=1 [analytics]=1 [ads]=2 [play]=3 [tasks]=4 [frontend]=4 [rewards]=5)
problems=()

# "from to file:line" for every include of another game folder.
edges=$(grep -rnoE '^#include "game/[A-Za-z_]+/' game --include='*.h' --include='*.cpp' |
  awk -F: '{ split($1, p, "/"); to = $3; sub(/^#include "game\//, "", to); sub(/\/$/, "", to);
             if (p[3] != "" && p[2] != to) print p[2], to, $1 ":" $2 }' || true)

for dir in game/*/; do
  name=$(basename "$dir")
  [[ -n ${floor[$name]+x} ]] || problems+=("game/$name has no floor: add it to the table in scripts/include-graph.sh")
done

echo "include graph of game/ (folder -> folder: include lines)"
if [[ -n $edges ]]; then
  while read -r from to count; do
    mark=""
    if [[ -n ${floor[$from]+x} && -n ${floor[$to]+x} ]]; then
      if (( floor[$to] > floor[$from] )); then
        mark="   <- upwards"
      elif (( floor[$to] == floor[$from] )) && grep -q "^$to $from " <<<"$edges"; then
        mark="   <- both ways on one floor"
      fi
    fi
    printf '  %-9s -> %-9s %3d%s\n' "$from" "$to" "$count" "$mark"
    if [[ -n $mark ]]; then
      while read -r _ _ where; do problems+=("$where includes game/$to/ (${mark#*<- })"); done \
        < <(grep "^$from $to " <<<"$edges")
    fi
  done < <(awk '{ n[$1 " " $2]++ } END { for (k in n) print k, n[k] }' <<<"$edges" | sort)
fi

while IFS= read -r hit; do problems+=("$hit: the engine knows nothing of the kits or the game"); done \
  < <(grep -rnE '^#include "(kits|game)/' engine --include='*.h' --include='*.cpp' | cut -d: -f1,2 || true)
while IFS= read -r hit; do problems+=("$hit: the kits know nothing of the game"); done \
  < <(grep -rnE '^#include "game/' kits --include='*.h' --include='*.cpp' | cut -d: -f1,2 || true)
while IFS= read -r hit; do problems+=("$hit: an operation called by name from C++; call the method, or wait in a sequence"); done \
  < <(grep -rnE '\b(invoke|call|cancelInvoke|isInvoking)\("' game kits --include='*.h' --include='*.cpp' | cut -d: -f1,2 || true)

if (( ${#problems[@]} )); then
  printf '\n%s\n' "wrong includes and calls:" >&2
  printf '  %s\n' "${problems[@]}" >&2
  exit 1
fi
echo "no include runs upwards"
