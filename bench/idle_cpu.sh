#!/usr/bin/env bash
# CPU time the game spends on a screen over 10 s, all threads, read from /proc (user + system ticks), after
# 2 s to settle (IDLE_SETTLE=S to wait longer, e.g. until the screen's opening animations are over). Run under
# an X server, e.g.:
#   xvfb-run -a -s '-screen 0 1280x720x24' bash bench/idle_cpu.sh MainMenu
# Prints the share of one core. Extra arguments go to the game.
set -euo pipefail
scene="${1:-MainMenu}"; shift || true
bin="${STUNTYARD:-$(dirname "$0")/../build/app/stuntyard}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
settle="${IDLE_SETTLE:-2}"
"$bin" --data-dir "$data" --start-scene "$scene" --seconds "$(awk -v s="$settle" 'BEGIN { print s + 12 }')" "$@" >/dev/null 2>&1 &
pid=$!
sleep "$settle"
ticks() { awk '{print $14 + $15}' "/proc/$pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks); s0=$(date +%s.%N)
sleep 10
t1=$(ticks); s1=$(date +%s.%N)
wait "$pid" || true
awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s0="$s0" -v s1="$s1" -v scene="$scene" \
  'BEGIN { printf "%s: %.1f %% of one core over %.1f s\n", scene, 100 * (b - a) / hz / (s1 - s0), s1 - s0 }'
