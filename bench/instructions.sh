#!/usr/bin/env bash
# Instruction counts of the engine and level benchmarks under callgrind, each stretch beside its
# raw Box2D reference from the same run: steadier than wall time on a busy machine.
#
# usage: bench/instructions.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# Made absolute, as the programs run from a scratch folder.
build="$(cd "${1:-$root/build/default}" && pwd)"

if ! command -v valgrind >/dev/null; then
  echo "instructions: installing valgrind"
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends valgrind >/dev/null
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Runs one benchmark under callgrind; prints "NAME<TAB>INSTRUCTIONS PER FRAME" for every stretch.
count() { # PROGRAM
  local out frames
  out="$(cd "$work" && valgrind --tool=callgrind --callgrind-out-file="$work/cg.%p" \
    "$1" --instructions 2>/dev/null)"
  frames="$(sed -n 's/^frames per stretch: //p' <<<"$out")"
  for f in "$work"/cg.*; do
    local name total
    name="$(sed -n 's/^desc: Trigger: Client Request: //p' "$f")"
    total="$(sed -n 's/^totals: //p;s/^summary: //p' "$f" | head -n1 | cut -d' ' -f1)"
    [ -n "$name" ] && [ -n "$total" ] && printf '%s\t%s\n' "$name" "$((total / frames))"
  done
  rm -f "$work"/cg.*
}

engine="$(count "$build/bench/engine_frame")"
level="$(count "$build/bench/level_frame")"
get() { awk -F'\t' -v n="$2" '$1 == n {print $2}' <<<"$1"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

e="$(get "$engine" "engine frame without the look-ups")"
r="$(get "$engine" "raw Box2D frame")"
l="$(get "$level" "level frame")"
lr="$(get "$level" "raw Box2D level frame")"
lc="$(get "$level" "raw Box2D copy of the level as it stood")"
printf 'instructions per frame: engine %s (with look-ups %s), raw Box2D %s\n' "$e" \
  "$(get "$engine" "engine frame")" "$r"
printf 'instructions per frame: Level 3 %s, raw Box2D doing its work %s, raw Box2D copy as it stood %s\n' \
  "$l" "$lr" "$lc"
printf 'full Level 3 frame / raw Box2D copy as it stood (instructions) = %s\n' "$(ratio "$l" "$lc")"
printf 'figure: engine frame without the look-ups / raw Box2D (instructions) = %s\n' "$(ratio "$e" "$r")"
printf 'figure: full Level 3 frame / raw Box2D (instructions) = %s\n' "$(ratio "$l" "$lr")"
