#!/usr/bin/env bash
# Process start to the first frame on the screen ("First frame shown" in the log), for the real first
# scene, with an empty GL shader cache (cold) and with the cache filled by the run before (warm). Median
# of N runs each. Run under an X server, e.g.:
#   xvfb-run -a -s '-screen 0 1280x720x24' bash bench/cold_start.sh 9
set -euo pipefail
runs="${1:-9}"
bin="${STUNTYARD:-$(dirname "$0")/../build/app/stuntyard}"
python3 - "$bin" "$runs" <<'PY'
import os, subprocess, sys, tempfile, time, statistics
binary, runs = sys.argv[1], int(sys.argv[2])
def once(env):
    with tempfile.TemporaryDirectory() as data:
        t0 = time.monotonic()
        p = subprocess.Popen([binary, "--data-dir", data, "--seconds", "0.05"], stdout=subprocess.PIPE,
                             stderr=subprocess.STDOUT, env=env, text=True)
        shown = None
        for line in p.stdout:
            if shown is None and "First frame shown" in line:
                shown = time.monotonic() - t0
        p.wait()
        return shown
with tempfile.TemporaryDirectory() as cache:
    cold = dict(os.environ, MESA_SHADER_CACHE_DISABLE="true")
    warm = dict(os.environ, MESA_SHADER_CACHE_DIR=cache)
    once(warm)  # fills the cache
    c = [once(cold) for _ in range(runs)]
    w = [once(warm) for _ in range(runs)]
print("cold (no shader cache): median %.3f s, min %.3f s" % (statistics.median(c), min(c)))
print("warm (shader cache):    median %.3f s, min %.3f s" % (statistics.median(w), min(w)))
PY
