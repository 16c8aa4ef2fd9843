#!/usr/bin/env bash
# Every speed and lightness figure in one run, each beside its reference or target:
#   engine frame and full level frame against raw Box2D (instructions under callgrind, and time),
#   headless play speed per level, and with --frontend the windowed figures against lbreakout2
#   (first frame, memory, processor when still, software frame time), with --build-time a clean
#   build of the default preset on two cores.
#
# usage: bench/run-all.sh [--frontend] [--build-time]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/default"
frontend=0
build_time=0
for a in "$@"; do
  case "$a" in
    --frontend) frontend=1 ;;
    --build-time) build_time=1 ;;
    *) echo "usage: bench/run-all.sh [--frontend] [--build-time]" >&2; exit 1 ;;
  esac
done

cmake --preset default >/dev/null
cmake --build --preset default -j4 --target engine_frame level_frame tessaroll tess_art tess_sounds >/dev/null

log="$(mktemp)"
trap 'rm -f "$log"' EXIT
"$build/bench/engine_frame" | tee -a "$log"
"$build/bench/level_frame" 2>/dev/null | tee -a "$log"
"$root/bench/instructions.sh" "$build" | tee -a "$log"
if [ "$frontend" = 1 ]; then
  "$root/bench/frontend.sh" "$build" | tee -a "$log"
fi
if [ "$build_time" = 1 ]; then
  tmp="$(mktemp -d)"
  # The preset's own settings, in a folder of its own.
  (cd "$root" && cmake --preset default -B "$tmp" >/dev/null)
  start=$(date +%s.%N)
  taskset -c 0,1 ninja -C "$tmp" -j2 >/dev/null
  end=$(date +%s.%N)
  rm -rf "$tmp"
  printf 'figure: clean build of the default preset, 2 cores (s) = %.0f\n' \
    "$(awk -v a="$start" -v b="$end" 'BEGIN {print b - a}')" | tee -a "$log"
fi

# figure name | target, and whether a value must stay below (max) or above (min) it
targets='engine frame without the look-ups / raw Box2D (instructions)|1.1|max
engine frame without the look-ups / raw Box2D (time)|1.1|max
full Level 3 frame / raw Box2D (instructions)|1.5|max
full Level 3 frame / raw Box2D (time)|1.5|max
headless play, Level 1, game seconds per wall second|5000|min
headless play, Level 2, game seconds per wall second|5000|min
headless play, Level 3, game seconds per wall second|5000|min
first presented frame 1080x1920 / lbreakout2|1.0|max
resident memory after 10 s 1080x1920 / lbreakout2|0.6|max
processor while paused (%)|0.5|max
processor on the main menu (%)|1.0|max
software renderer frame at 1080x1920, p99 (ms)|4|max
clean build of the default preset, 2 cores (s)|150|max'

printf '\n%-62s %10s %8s %7s  %s\n' "figure" "measured" "target" "ratio" ""
while IFS='|' read -r name target kind; do
  value="$(sed -n "s/^figure: $(sed 's|[].*/[]|\\&|g' <<<"$name") = \([-0-9.na/]*\).*/\1/p" "$log" | tail -n1)"
  [ -z "$value" ] && continue
  verdict="$(awk -v v="$value" -v t="$target" -v k="$kind" 'BEGIN {
    if (v == "n/a") { print "n/a"; exit }
    ok = (k == "max") ? v <= t : v >= t; printf "%.2f  %s", v / t, ok ? "met" : "missed" }')"
  printf '%-62s %10s %8s %s\n' "$name" "$value" "$target" "$verdict"
done <<<"$targets"
