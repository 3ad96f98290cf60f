#!/usr/bin/env bash
# Retakes docs/hub.png, the README's picture: a new player's hub at 1280x720 once the welcome gift, the
# profile prompt, the first daily reward and the extra-day offer have been answered.
# Usage (after a build): bash tools/hub_screenshot.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/hub.png}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# The hub's first-run dialogs come one after another, in an order the menus may change: every second each
# one's answer is clicked (a click on a dialog that is not up only warns), the closing ones last.
answers=(Canvas/WelcomePanel/Card/Claim Canvas/ProfileAskPanel/Card/Later Canvas/DailyPanel/Card/Claim
         Canvas/CollectPanel/Card/Ok Canvas/DailyPanel/Card/Close Canvas/ExtraDayOffer/Card/Close)
{
  echo "["
  sep=""
  for second in 1 2 3 4 5 6 7 8; do
    for i in "${!answers[@]}"; do
      printf '%s  {"t": %d.%d, "click": "%s"}' "$sep" "$second" "$((i + 1))" "${answers[$i]}"
      sep=$',\n'
    done
  done
  printf '\n]\n'
} >"$data/input.json"
xvfb-run -a -s '-screen 0 1280x720x24' "${BUILD_DIR:-build}/app/stuntyard" --fixed-step --data-dir "$data" \
  --start-scene MainMenu --input "$data/input.json" --seconds 11 --screenshot "10.5:$out" --log "$data/log.txt" >/dev/null 2>&1
grep -q "Screenshot written to" "$data/log.txt" || { echo "no screenshot written; the log:" >&2; cat "$data/log.txt" >&2; exit 1; }
echo "wrote $out"
