#!/usr/bin/env bash
# The windowed game measured under Xvfb, side by side in one run with Debian's lbreakout2 (a peer
# ball-and-paddle game): time from start to the first picture on the screen, resident memory after
# 10 s, processor use while the screen stands still (our level paused, the peer in its menu), and
# our median and 99th-percentile frame time in a level at 1080 x 1920.
#
# usage: bench/frontend.sh [BUILD_DIR]
#   FRAME_SECONDS=20 sets the length of the frame-time runs; FIRST_FRAME_RUNS=7 the number of paired
#   first-frame runs whose medians are compared; FIRST_FRAME_ONLY=1 measures only the first frame.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/bench}"
frame_seconds="${FRAME_SECONDS:-20}"
first_frame_runs="${FIRST_FRAME_RUNS:-7}"

# Benchmark dependencies, installed here only: the peer game and what the probe needs.
need=()
for p in lbreakout2 libxtst-dev libxext-dev libx11-dev xvfb xauth; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  echo "frontend: installing ${need[*]}"
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j4 --target tessaroll tess_art tess_sounds >/dev/null
cc -O2 -o "$build/frontend-probe" "$root/bench/frontend_probe.c" -lX11 -lXext -lXtst

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Our own display, on a free number, portrait like the game.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1080x1920x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
export SDL_AUDIODRIVER=dummy   # the same silent sound device for both games

game="$build/src/tessaroll"
# The level's pause control sits at canvas (990, 1840) of 1080 x 1920; a click there pauses the level
# before the memory and processor samples. Windows open centred on the 1080 x 1920 screen.
pause_click() { # WIDTH HEIGHT
  echo "$(( (1080 - $1) / 2 + 990 * $1 / 1080 )),$(( (1920 - $2) / 2 + 80 * $2 / 1920 ))"
}
if grep -rqs '"scene": "Level 1"' "$root/content"; then
  level=(--level "Level 1")
  still_level=("${level[@]}")
  still_name="Level 1, paused"
  pausing=1
else
  level=(--content-dir "$root/tests/fixtures/output" --level "Showcase")
  still_level=(--content-dir "$root/tests/fixtures/output" --level "Showcase Still")
  still_name="Showcase Still"
  pausing=0
fi

probe() { "$build/frontend-probe" --rss-at 10 --cpu-from 10 --cpu-to 15 "$@" 2>/dev/null; }
json() { sed -n "s/.*\"$2\": \([-0-9.]*\).*/\1/p" <<<"$1"; }
ours() { # WIDTH HEIGHT
  local click=()
  [ "$pausing" = 1 ] && click=(--click-at 7 --click "$(pause_click "$1" "$2")")
  probe "${click[@]}" -- "$game" "${still_level[@]}" --windowed "$1x$2" --data-dir "$work/data"
}

# The first frame, ours and the peer's taken in turns so both see the same load; medians of the runs.
mkdir -p "$work/peer"
first_frame() { "$build/frontend-probe" --rss-at 0 --cpu-from 0 --cpu-to 0 "$@" 2>/dev/null; }
median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
ours_first=()
menu_first=()
peer_first=()
for _ in $(seq "$first_frame_runs"); do
  ours_first+=("$(json "$(first_frame -- "$game" "${still_level[@]}" --windowed 1080x1920 \
    --data-dir "$work/data")" firstFrameMs)")
  menu_first+=("$(json "$(first_frame -- "$game" --windowed 1080x1920 --data-dir "$work/data")" \
    firstFrameMs)")
  peer_first+=("$(json "$(HOME="$work/peer" first_frame -- /usr/games/lbreakout2)" firstFrameMs)")
done
ours_first_ms="$(printf '%s\n' "${ours_first[@]}" | median)"
menu_first_ms="$(printf '%s\n' "${menu_first[@]}" | median)"
peer_first_ms="$(printf '%s\n' "${peer_first[@]}" | median)"
printf 'first frame at 1080x1920, %s paired runs (ms):\n' "$first_frame_runs"
printf '  tessaroll %-16s %s\n' "${still_level[-1]}" "${ours_first[*]}" \
  "main menu" "${menu_first[*]}"
printf '  %-26s %s\n' "lbreakout2" "${peer_first[*]}"
printf '  medians: %s %s ms, main menu %s ms, lbreakout2 %s ms\n' "${still_level[-1]}" \
  "$ours_first_ms" "$menu_first_ms" "$peer_first_ms"
libraries() { ldd "$1" | grep -c '=> /\|^[[:space:]]*/'; }
printf '  shared libraries loaded at start: tessaroll %s, lbreakout2 %s\n' "$(libraries "$game")" \
  "$(libraries /usr/games/lbreakout2)"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "n/a"}'; }
first_frame_figure() {
  printf 'figure: first presented frame 1080x1920 / lbreakout2 = %s (%s ms vs %s ms, medians)\n' \
    "$(ratio "$ours_first_ms" "$peer_first_ms")" "$ours_first_ms" "$peer_first_ms"
}
if [ "${FIRST_FRAME_ONLY:-0}" = 1 ]; then
  first_frame_figure
  exit 0
fi

small="$(ours 540 960)"
large="$(ours 1080 1920)"
peer="$(HOME="$work/peer" probe -- /usr/games/lbreakout2)"
# The game's own first scene, the main menu, standing on screen.
menu="$(probe -- "$game" --windowed 1080x1920 --data-dir "$work/data")"

frames() { # RENDER_DRIVER
  SDL_RENDER_DRIVER="$1" "$game" "${level[@]}" --windowed 1080x1920 --data-dir "$work/data" \
    --quit-after "$frame_seconds" --frame-stats 2>/dev/null | tail -n1
}
stats_software="$(frames software)"
stats_gl="$(frames opengl)"

row() { printf '%-34s %14s %14s %14s\n' "$1" "$(json "$small" "$2")" "$(json "$large" "$2")" "$(json "$peer" "$2")"; }
printf '\nunder Xvfb, %s cores, load %s\n' "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-34s %14s %14s %14s\n' "" "tessaroll" "tessaroll" "lbreakout2"
printf '%-34s %14s %14s %14s\n' "window" "540x960" "1080x1920" "640x480"
row "first frame on screen (ms)" firstFrameMs
row "resident memory after 10 s (MiB)" rssMiB
row "processor while still (%)" cpuPercent
printf '  (still: tessaroll in %s, lbreakout2 in its menu)\n\n' "$still_name"
printf 'frame time at 1080x1920 in %s, %s s:\n' "${level[-1]}" "$frame_seconds"
for r in software opengl; do
  s="$stats_software"; [ "$r" = opengl ] && s="$stats_gl"
  printf '  %-10s median %7s ms   p99 %7s ms   (%s frames)\n' "$r" \
    "$(json "$s" drawnMedianMs)" "$(json "$s" drawnP99Ms)" "$(json "$s" drawnFrames)"
done

# The figures beside their references, for bench/run-all.sh.
printf '\n'
first_frame_figure
printf 'figure: resident memory after 10 s 1080x1920 / lbreakout2 = %s (%s MiB vs %s MiB)\n' \
  "$(ratio "$(json "$large" rssMiB)" "$(json "$peer" rssMiB)")" \
  "$(json "$large" rssMiB)" "$(json "$peer" rssMiB)"
printf 'figure: processor while paused (%%) = %s\n' "$(json "$large" cpuPercent)"
printf 'figure: processor on the main menu (%%) = %s\n' "$(json "$menu" cpuPercent)"
printf 'figure: software renderer frame at 1080x1920, p99 (ms) = %s\n' \
  "$(json "$stats_software" drawnP99Ms)"
