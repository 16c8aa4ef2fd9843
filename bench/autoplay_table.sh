#!/usr/bin/env bash
# Plays every level named below with the auto-player on seeds 1-8 (or those given in SEEDS) and
# prints the game seconds of each run, with each level's median and worst run. A run that is not
# won shows as "lost" (or "open" when time ran out).
#   bench/autoplay_table.sh                      the default levels
#   bench/autoplay_table.sh "Level 3" "Level 4"  the levels given
set -euo pipefail
cd "$(dirname "$0")/.."
sim="${SIM:-build/default/src/tessaroll-sim}"
seeds="${SEEDS:-1 2 3 4 5 6 7 8}"
jobs="${TESSAROLL_JOBS:-4}"
if [ "$#" -gt 0 ]; then
  levels=("$@")
else
  levels=("Level 1" "Level 2" "Level 3" "Level 4" "Level 5" "Level 15 Boss" "Level 25 Boss")
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# One run: its result line, reduced to "seconds won lives".
play() {
  local level="$1" seed="$2"
  local line
  line="$("$sim" --level "$level" --seed "$seed" 2>/dev/null | tail -n 1)"
  local seconds won lives
  seconds="$(sed -n 's/.*"seconds":\([0-9.]*\).*/\1/p' <<<"$line")"
  won="$(sed -n 's/.*"won":\([a-z]*\).*/\1/p' <<<"$line")"
  lives="$(sed -n 's/.*"lives":\([0-9-]*\).*/\1/p' <<<"$line")"
  echo "${seconds:-0} ${won:-false} ${lives:-0}" >"$work/$(echo "$level" | tr ' ' _).$seed"
}
export -f play
export sim work
for level in "${levels[@]}"; do
  for seed in $seeds; do
    printf '%s\t%s\n' "$level" "$seed"
  done
done | xargs -P "$jobs" -d '\n' -I{} bash -c 'IFS=$'"'"'\t'"'"' read -r l s <<<"{}"; play "$l" "$s"'

printf '%-14s' "level"
for seed in $seeds; do printf '%8s' "seed $seed"; done
printf '%9s%8s\n' "median" "worst"
for level in "${levels[@]}"; do
  printf '%-14s' "$level"
  values=()
  for seed in $seeds; do
    read -r seconds won lives <"$work/$(echo "$level" | tr ' ' _).$seed"
    if [ "$won" = "true" ]; then
      printf '%8.1f' "$seconds"
      values+=("$seconds")
    else
      [ "$lives" -gt 0 ] && printf '%8s' "open" || printf '%8s' "lost"
      values+=("99999")
    fi
  done
  printf '%s\n' "${values[@]}" | sort -g | awk '{v[NR]=$1} END {
    m = (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2;
    w = v[NR];
    if (m >= 99999) printf "%9s", "-"; else printf "%9.1f", m;
    if (w >= 99999) printf "%8s\n", "-"; else printf "%8.1f\n", w }'
done
