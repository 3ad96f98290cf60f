#!/usr/bin/env python3
"""Launch to "fully on screen", read from the X server's own picture, so any game can be measured the same
way (ours and the peers'). It starts an Xvfb whose screen is a file (-fbdir), launches each command in turn,
and watches the screen: "first" is the first change of the screen after the launch, "ready" the first moment
the screen shows the picture it settles on (the picture at the end of the watch, within TOLERANCE of its
pixels differing by more than 24 levels). Runs are interleaved (one of each command, N times), cold (no GL
shader cache) then warm (a cache filled by one run before), and the 1-minute load is printed before and after.

    /usr/bin/python3 bench/screen_ready.py 7 ours='build/app/stuntyard --data-dir {data} --start-scene MainMenu' \\
        xmoto='/usr/games/xmoto --nowww --nosound -res 1280x720 -win'

{data} in a command is an empty folder made afresh for each run (a first launch); {home}, HOME for the
command, is kept across runs (a peer's own caches stay warm, as on a player's second launch). Needs numpy
(Debian's python3-numpy; PIL for SAVE_DIR).
Environment: WATCH (seconds watched per run, default 5), SIZE (screen, default 1280x720), TOLERANCE (default
0.002), SAVE_DIR (writes each run's ready picture there, to check by eye what counted as ready).
"""
import mmap
import os
import shlex
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

import numpy as np

WATCH = float(os.environ.get("WATCH", "5"))
SIZE = os.environ.get("SIZE", "1280x720")
TOLERANCE = float(os.environ.get("TOLERANCE", "0.002"))
SAVE_DIR = os.environ.get("SAVE_DIR")


def load():
    return open("/proc/loadavg").read().split()[0]


class Screen:
    def __init__(self, display):
        self.dir = tempfile.mkdtemp(prefix="screen-ready-")
        self.display = display
        self.server = subprocess.Popen(["Xvfb", display, "-screen", "0", SIZE + "x24", "-fbdir", self.dir, "-nolisten", "tcp"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        path = os.path.join(self.dir, "Xvfb_screen0")
        for _ in range(200):
            if os.path.exists(path) and os.path.getsize(path) > 100:
                break
            time.sleep(0.05)
        time.sleep(0.3)
        self.file = open(path, "rb")
        self.mm = mmap.mmap(self.file.fileno(), 0, access=mmap.ACCESS_READ)
        h = struct.unpack(">25I", self.mm[:100])
        self.offset, self.height, self.stride, self.width = h[0] + h[19] * 12, h[5], h[12], h[4]

    def pixels(self):
        return self.mm[self.offset:self.offset + self.stride * self.height]

    def close(self):
        self.mm.close()
        self.file.close()
        self.server.terminate()
        self.server.wait()
        subprocess.run(["rm", "-rf", self.dir])


def watch(screen, argv, env):
    before = zlib.crc32(screen.pixels())
    frames = []
    t0 = time.monotonic()
    p = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    last = before
    while time.monotonic() - t0 < WATCH:
        px = screen.pixels()
        c = zlib.crc32(px)
        if c != last:
            frames.append((time.monotonic() - t0, px))
            last = c
        time.sleep(0.0005)
    p.terminate()
    try:
        p.wait(5)
    except subprocess.TimeoutExpired:
        p.kill()
        p.wait()
    time.sleep(0.2)  # the window goes before the next launch
    if not frames:
        return None, None
    shape = (screen.height, screen.stride // 4, 4)
    final = np.frombuffer(frames[-1][1], np.uint8).reshape(shape)[:, :screen.width, :3].astype(np.int16)
    ready = frames[-1]
    for t, px in frames:
        a = np.frombuffer(px, np.uint8).reshape(shape)[:, :screen.width, :3].astype(np.int16)
        if (np.abs(a - final).max(axis=2) > 24).mean() <= TOLERANCE:
            ready = (t, px)
            break
    return frames[0][0], ready


def main():
    runs = int(sys.argv[1])
    commands = [a.split("=", 1) for a in sys.argv[2:]]
    screen = Screen(":%d" % (90 + os.getpid() % 100))
    homes = {name: tempfile.mkdtemp(prefix="screen-ready-home-") for name, _ in commands}
    cache = tempfile.mkdtemp(prefix="screen-ready-cache-")
    results = {(name, kind): ([], []) for name, _ in commands for kind in ("cold", "warm")}

    def once(name, command, kind, record=True):
        data = tempfile.mkdtemp(prefix="screen-ready-data-")
        argv = [a.format(data=data, home=homes[name]) for a in shlex.split(command)]
        env = dict(os.environ, DISPLAY=screen.display, HOME=homes[name])
        if kind == "cold":
            env["MESA_SHADER_CACHE_DISABLE"] = "true"
        else:
            env["MESA_SHADER_CACHE_DIR"] = cache
        first, ready = watch(screen, argv, env)
        subprocess.run(["rm", "-rf", data])
        if record and first is not None:
            results[(name, kind)][0].append(first)
            results[(name, kind)][1].append(ready[0])
            if SAVE_DIR:
                from PIL import Image
                shape = (screen.height, screen.stride // 4, 4)
                a = np.frombuffer(ready[1], np.uint8).reshape(shape)[:, :screen.width, 2::-1]
                Image.fromarray(a.copy()).save(os.path.join(SAVE_DIR, "%s-%s-%d.png" % (name, kind, len(results[(name, kind)][1]))))

    print("1-minute load before:", load(), flush=True)
    for name, command in commands:
        once(name, command, "warm", record=False)  # fills the caches
    for kind in ("cold", "warm"):
        for _ in range(runs):
            for name, command in commands:
                once(name, command, kind)
    print("1-minute load after: ", load())
    screen.close()
    base = commands[-1][0]
    for kind in ("cold", "warm"):
        for name, _ in commands:
            first, ready = results[(name, kind)]
            if not ready:
                print("%-8s %s: nothing shown" % (name, kind))
                continue
            line = "%-8s %s: first change median %.3f s; fully on screen median %.3f s (min %.3f, n %d)" % (
                name, kind, statistics.median(first), statistics.median(ready), min(ready), len(ready))
            if name != base and results[(base, kind)][1]:
                line += ", %.2fx %s" % (statistics.median(ready) / statistics.median(results[(base, kind)][1]), base)
            print(line)


if __name__ == "__main__":
    main()
