#!/usr/bin/env bash
# The monkey soak of every shipped scene (tests/programs/soak.cpp), a few scenes at a time.
#   bash scripts/soak.sh SECONDS_EACH [WARMUP_SECONDS] [RSS_LIMIT_PERCENT]
#     600 60 10 locally: memory at the end within 10 % of memory after the first minute.
#     CI runs a few seconds each with a loose limit: the first visits of other scenes still grow the caches
#     then, so only a gross leak shows.
# Environment: BUILD_DIR (default build), SOAK_JOBS (scenes at once; default the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
warmup="${2:-$(( seconds / 3 ))}"
rss_limit="${3:-10}"
BUILD_DIR="${BUILD_DIR:-build}"
cmake --build "$BUILD_DIR" --target soak >/dev/null
jobs="${SOAK_JOBS:-$(nproc)}"
out="$(mktemp -d)"
pids=(); names=()
for f in content/scenes/*.json; do
  s="$(basename "$f" .json)"
  "$BUILD_DIR/tests/soak" --seconds "$seconds" --warmup "$warmup" --rss-limit "$rss_limit" "$s" >"$out/$s.txt" 2>&1 &
  pids+=("$!"); names+=("$s")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 0.2; done
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
  cat "$out/${names[$i]}.txt"
done
rm -rf "$out"
exit $status
