#!/usr/bin/env bash
# The windowed game measured under Xvfb, side by side in one run with Debian's lbreakout2 (a peer
# ball-and-paddle game): time from start to the first picture on the screen, resident memory after
# 10 s, processor use while the screen stands still (our level paused, the peer in its menu), and
# our median and 99th-percentile frame time in a level at 1080 x 1920.
#
# usage: bench/frontend.sh [BUILD_DIR]      (FRAME_SECONDS=20 sets the length of the frame-time runs)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/bench}"
frame_seconds="${FRAME_SECONDS:-20}"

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
cmake --build "$build" --target tessaroll tess_art tess_sounds >/dev/null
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
if grep -rqs '"scene": "Level 1"' "$root/content"; then
  level=(--level "Level 1")
  # The level's pause control, top right; the click pauses it before memory and processor samples.
  still=(--click-at 7 --click 990,80)
  still_name="Level 1, paused"
else
  level=(--content-dir "$root/tests/fixtures/output" --level "Showcase")
  still=()
  still_name="Showcase Still"
fi
still_level=("${level[@]}")
[ ${#still[@]} -eq 0 ] && still_level=(--content-dir "$root/tests/fixtures/output" --level "Showcase Still")

probe() { "$build/frontend-probe" --rss-at 10 --cpu-from 10 --cpu-to 15 "$@" 2>/dev/null; }
json() { sed -n "s/.*\"$2\": \\([-0-9.]*\\).*/\\1/p" <<<"$1"; }

ours="$(probe "${still[@]}" -- "$game" "${still_level[@]}" --windowed 1080x1920 --data-dir "$work/data")"
mkdir -p "$work/peer"
peer="$(HOME="$work/peer" probe -- /usr/games/lbreakout2)"

stats_software="$(SDL_RENDER_DRIVER=software "$game" "${level[@]}" --windowed 1080x1920 --data-dir "$work/data" \
  --quit-after "$frame_seconds" --frame-stats 2>/dev/null | tail -n1)"
stats_gl="$(SDL_RENDER_DRIVER=opengl "$game" "${level[@]}" --windowed 1080x1920 --data-dir "$work/data" \
  --quit-after "$frame_seconds" --frame-stats 2>/dev/null | tail -n1)"

printf '\n%-34s %12s %12s\n' "under Xvfb, $(nproc) cores" "tessaroll" "lbreakout2"
printf '%-34s %12s %12s\n' "first frame on screen (ms)" "$(json "$ours" firstFrameMs)" "$(json "$peer" firstFrameMs)"
printf '%-34s %12s %12s\n' "resident memory after 10 s (MiB)" "$(json "$ours" rssMiB)" "$(json "$peer" rssMiB)"
printf '%-34s %12s %12s\n' "processor while still (%)" "$(json "$ours" cpuPercent)" "$(json "$peer" cpuPercent)"
printf '  (still: tessaroll in %s, lbreakout2 in its menu)\n\n' "$still_name"
printf 'frame time at 1080x1920 in %s, %s s:\n' "${level[-1]}" "$frame_seconds"
printf '  %-10s median %7s ms   p99 %7s ms   (%s frames)\n' "software" \
  "$(json "$stats_software" drawnMedianMs)" "$(json "$stats_software" drawnP99Ms)" "$(json "$stats_software" drawnFrames)"
printf '  %-10s median %7s ms   p99 %7s ms   (%s frames)\n' "opengl" \
  "$(json "$stats_gl" drawnMedianMs)" "$(json "$stats_gl" drawnP99Ms)" "$(json "$stats_gl" drawnFrames)"
