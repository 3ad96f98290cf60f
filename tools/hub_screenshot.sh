#!/usr/bin/env bash
# Retakes docs/hub.png, the README's picture: a new player's hub at 1280x720 once the welcome gift, the
# profile prompt, the first daily reward and the extra-day offer have been answered.
# Usage (after a build): bash tools/hub_screenshot.sh [OUT.png]
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-docs/hub.png}"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
cat >"$data/input.json" <<'JSON'
[
  {"t": 1.0, "click": "Canvas/WelcomePanel/Card/Claim"},
  {"t": 2.5, "click": "Canvas/ProfileAskPanel/Card/Later"},
  {"t": 3.5, "click": "Canvas/DailyPanel/Card/Claim"},
  {"t": 5.0, "click": "Canvas/CollectPanel/Card/Ok"},
  {"t": 6.0, "click": "Canvas/DailyPanel/Card/Close"},
  {"t": 7.0, "click": "Canvas/ExtraDayOffer/Card/Close"}
]
JSON
xvfb-run -a -s '-screen 0 1280x720x24' "${BUILD_DIR:-build}/app/stuntyard" --fixed-step --data-dir "$data" \
  --start-scene MainMenu --input "$data/input.json" --seconds 11 --screenshot "10.5:$out" --log "$data/log.txt" >/dev/null 2>&1
grep -q "Screenshot written to" "$data/log.txt" || { echo "no screenshot written; the log:" >&2; cat "$data/log.txt" >&2; exit 1; }
echo "wrote $out"
