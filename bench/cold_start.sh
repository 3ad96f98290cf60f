#!/usr/bin/env bash
# Process start to the first frame on the screen ("First frame shown" in the log), for the real first
# scene, with an empty GL shader cache (cold) and with the cache filled by the run before (warm). Median
# of N runs each, with the machine's load average before and after. Run under an X server, e.g.:
#   xvfb-run -a -s '-screen 0 1280x720x24' bash bench/cold_start.sh 9
# Given a second binary, the two are run in turn (one of each, N times), so both see the same load:
#   xvfb-run -a -s '-screen 0 1280x720x24' bash bench/cold_start.sh 15 /tmp/stuntyard-before
set -euo pipefail
runs="${1:-9}"
bin="${STUNTYARD:-$(dirname "$0")/../build/app/stuntyard}"
other="${2:-}"
python3 - "$bin" "$runs" "$other" <<'PY'
import os, subprocess, sys, tempfile, time, statistics
binary, runs, other = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def once(binary, env):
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
def load():
    return " ".join(open("/proc/loadavg").read().split()[:3])
def report(label, values):
    print("%-40s median %.3f s, min %.3f s" % (label, statistics.median(values), min(values)))
print("load average before:", load())
with tempfile.TemporaryDirectory() as cache:
    cold = dict(os.environ, MESA_SHADER_CACHE_DISABLE="true")
    warm = dict(os.environ, MESA_SHADER_CACHE_DIR=cache)
    binaries = [binary] + ([other] if other else [])
    results = {b: ([], []) for b in binaries}
    for b in binaries:
        once(b, warm)  # fills the cache
    for _ in range(runs):
        for b in binaries:
            results[b][0].append(once(b, cold))
    for _ in range(runs):
        for b in binaries:
            results[b][1].append(once(b, warm))
print("load average after: ", load())
for b in binaries:
    tag = "" if not other else " " + b
    report("cold (no shader cache)" + tag + ":", results[b][0])
    report("warm (shader cache)" + tag + ":", results[b][1])
PY
