#!/usr/bin/env bash
# Process start to the first frame on the screen ("First frame shown" in the log), for the real first
# scene, with an empty GL shader cache (cold) and with the cache filled by the run before (warm). Median
# of N runs each, with the machine's load average before and after. Run under an X server, e.g.:
#   xvfb-run -a -s '-screen 0 1280x720x24' bash bench/cold_start.sh 9
# Given a second binary, the two are run in turn (one of each, N times), so both see the same load:
#   xvfb-run -a -s '-screen 0 1280x720x24' bash bench/cold_start.sh 15 /tmp/stuntyard-before
# SCENE=MainMenu starts there instead (a new player's hub: each run has an empty data folder). Each line
# also gives the split of the median run's start-up from the game's "Start-up split" line: before main
# (loading the program and its libraries), the engine, the window and GL context, the scene file, the
# first frame (starts, layout, drawing) and showing it.
set -euo pipefail
runs="${1:-9}"
bin="${STUNTYARD:-$(dirname "$0")/../build/app/stuntyard}"
other="${2:-}"
python3 - "$bin" "$runs" "$other" "${SCENE:-}" <<'PY'
import os, re, subprocess, sys, tempfile, time, statistics
binary, runs, other, scene = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]
splits = {}
def once(binary, env):
    with tempfile.TemporaryDirectory() as data:
        args = [binary, "--data-dir", data, "--seconds", "0.05"] + (["--start-scene", scene] if scene else [])
        t0 = time.monotonic()
        p = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env, text=True)
        shown = None
        split = None
        for line in p.stdout:
            if shown is None and "First frame shown" in line:
                shown = time.monotonic() - t0
            m = re.search(r"Start-up split: main at ([0-9.]+) s; (.*)", line)
            if m:
                split = [("before main", (float(m.group(1)) - t0) * 1000)]
                split += [(k.strip(), float(v)) for k, v in re.findall(r"([a-z ]+) ([0-9.]+) ms", m.group(2))]
        p.wait()
        splits[(binary, id(env), len(splits))] = (shown, split)
        return shown
def load():
    return " ".join(open("/proc/loadavg").read().split()[:3])
def report(label, values, binary, env):
    print("%-40s median %.3f s, min %.3f s" % (label, statistics.median(values), min(values)))
    runs = [v for k, v in splits.items() if k[0] == binary and k[1] == id(env) and v[1]]
    if runs:
        parts = [name for name, _ in runs[0][1]]
        print("    split, medians: " + ", ".join("%s %.1f ms" % (n, statistics.median(dict(r[1]).get(n, 0.0) for r in runs))
                                          for n in parts))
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
    report("cold (no shader cache)" + tag + ":", results[b][0], b, cold)
    report("warm (shader cache)" + tag + ":", results[b][1], b, warm)
PY
