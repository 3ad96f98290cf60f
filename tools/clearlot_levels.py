#!/usr/bin/env python3
"""Builds the Clear Lot scene (content/scenes/ClearLot.json) with its levels, and the crash effect
template (content/prefabs/CrashBurst.json).

Every level is a parking lot seen from above and behind: the queue of cars waits in the lot, the gate
sits in the middle of the lot's far edge (z = 0), the road runs past the gate at z = ROAD_Z, and an exit
road leads from the gate straight away from the camera. The road is either open (traffic drives left
to right and jumps back to the far left, off screen) or a loop round the whole lot. Difficulty rises
through the set: more cars, more and faster traffic, smaller gaps, queues laid out in a row and
numbered from the middle outwards.

Traffic on one road never drives through other traffic: the generator simulates the road for the first
TRAFFIC_CHECK_SECONDS and rejects a level whose traffic cars come closer than TRAFFIC_MIN_GAP on screen.

With --bot BINARY (the clearlot_bot tool of a build), the generator plays every level with the cautious
bot (a wider safety distance and a longer exposure than the game needs) and keeps only levels it wins;
a level that fails is retried with slower, wider-spaced traffic. Without it the scene is written as
designed (the level tests still play every level with the bot).

Run from the repository root: python3 tools/clearlot_levels.py [--bot build/tools/clearlot_bot]
"""
import argparse
import json
import math
import os
import subprocess
import sys
from scene_ui import image, rt, ui
from scene_ui import text as text_c

ROAD_Z = 1.7            # centre of the road's lane in front of the gate
ROAD_HALF = 1.45        # half the road's width
GATE_Z = -0.3           # the gate point, just inside the lot's far edge
APPROACH_Z = -2.6       # the exit path's point in front of the gate
CAR_GAP = 2.6           # the queue's gap, centre to centre
CAR_SPEED = 8.0
CAR_LEN, CAR_WIDTH = 1.8, 0.9
OPEN_ROAD_X = 24.0      # the open road runs from -OPEN_ROAD_BACK to +OPEN_ROAD_X (both ends off screen)
OPEN_ROAD_BACK = 56.0
VISIBLE_X = 17.0
TRAFFIC_CHECK_SECONDS = 60.0
TRAFFIC_MIN_GAP = 2.6

# ---- Themes --------------------------------------------------------------------------------------------
THEMES = {
    "park":   {"ground2": "#8cc05a", "lot2": "#6d5f52", "ground": "#6fae4f", "lot": "#4a4f57", "lines": "#f1f3f5", "curb": "#ced4da", "road": "#34373d",
               "dash": "#ffd43b", "accent": "#2f9e44"},
    "city":   {"ground2": "#a39384", "lot2": "#2f4858", "ground": "#8d939b", "lot": "#3d4148", "lines": "#ffe066", "curb": "#adb5bd", "road": "#2b2d31",
               "dash": "#f8f9fa", "accent": "#495057"},
    "beach":  {"ground2": "#f3e2b3", "lot2": "#4f7ca3", "ground": "#e9d39c", "lot": "#b08d63", "lines": "#fff9db", "curb": "#f1e3c2", "road": "#55575c",
               "dash": "#f8f9fa", "accent": "#1c7ed6"},
    "winter": {"ground2": "#d7e5ee", "lot2": "#4c5f75", "ground": "#eef3f7", "lot": "#6b7785", "lines": "#e7f5ff", "curb": "#ffffff", "road": "#4b525c",
               "dash": "#ffd43b", "accent": "#1864ab"},
    "desert": {"ground2": "#c98a5a", "lot2": "#6f7d4a", "ground": "#d9a066", "lot": "#8c5a3c", "lines": "#fff4e6", "curb": "#e8c39e", "road": "#5c4a3d",
               "dash": "#ffd8a8", "accent": "#e8590c"},
    "harbour": {"ground2": "#7f9c8a", "lot2": "#7a4e4e", "ground": "#6c8ea3", "lot": "#5a6470", "lines": "#ffd43b", "curb": "#9fb3c2", "road": "#33393f",
                "dash": "#f8f9fa", "accent": "#c92a2a"},
}
CAR_COLOURS = ["#e03131", "#1971c2", "#f08c00", "#2f9e44", "#9c36b5", "#0c8599", "#e8590c", "#d6336c",
               "#5c940d", "#3b5bdb", "#fab005", "#862e9c"]
TRAFFIC_COLOURS = ["#fcc419", "#f8f9fa", "#343a40", "#74c0fc", "#ff8787"]


# Each level: cars, layout ("file" or "row"), road ("open" or "loop"), traffic [(speed, offset along road)],
# lot size (width, depth), theme, gate x. Listed easiest first.
LEVELS = [
    dict(cars=1, layout="file", road="open", traffic=[(3.0, 0.0)], lot=(10, 8), theme="park", gate=0.0),
    dict(cars=3, layout="file", road="open", traffic=[(3.5, 0.0)], lot=(9, 9), theme="city", gate=-1.5),
    dict(cars=3, layout="row", road="open", traffic=[(3.5, 0.0), (3.5, 24.0)], lot=(10, 8), theme="beach", gate=0.0),
    dict(cars=6, layout="file", road="loop", traffic=[(4.0, 0.0), (4.0, 0.5)], lot=(10, 8), theme="winter", gate=0.0),
    dict(cars=4, layout="row", road="open", traffic=[(4.0, 0.0), (5.0, 20.0)], lot=(12, 8), theme="desert", gate=0.0),
    dict(cars=5, layout="file", road="loop", traffic=[(4.5, 0.0), (4.5, 0.35), (4.5, 0.7)], lot=(11, 9), theme="harbour", gate=1.5),
    dict(cars=5, layout="row", road="open", traffic=[(4.5, 0.0), (5.5, 17.0), (4.5, 32.0)], lot=(14, 8), theme="park", gate=0.0),
    dict(cars=6, layout="file", road="loop", traffic=[(5.0, 0.0), (5.0, 0.3), (5.0, 0.62)], lot=(10, 10), theme="city", gate=-2.0),
    dict(cars=6, layout="row", road="open", traffic=[(5.0, 0.0), (6.0, 15.0), (5.0, 30.0)], lot=(15, 8), theme="beach", gate=0.0),
    dict(cars=7, layout="file", road="loop", traffic=[(5.0, 0.0), (5.0, 0.25), (5.0, 0.5), (5.0, 0.75)], lot=(12, 9), theme="winter", gate=0.0),
    dict(cars=7, layout="row", road="open", traffic=[(5.5, 0.0), (6.5, 14.0), (5.5, 27.0), (6.0, 40.0)], lot=(16, 8), theme="desert", gate=0.0),
    dict(cars=8, layout="file", road="loop", traffic=[(5.5, 0.0), (5.5, 0.22), (5.5, 0.5), (5.5, 0.7)], lot=(12, 10), theme="harbour", gate=2.0),
    dict(cars=8, layout="file", road="open", traffic=[(6.0, 0.0), (7.0, 13.0), (6.0, 26.0), (7.0, 40.0)], lot=(11, 10), theme="park", gate=-1.0),
    dict(cars=9, layout="file", road="loop", traffic=[(6.0, 0.0), (6.0, 0.2), (6.0, 0.45), (6.0, 0.7)], lot=(13, 10), theme="city", gate=0.0),
    dict(cars=7, layout="row", road="loop", traffic=[(6.0, 0.0), (6.0, 0.3), (6.0, 0.6)], lot=(16, 9), theme="beach", gate=0.0),
    dict(cars=9, layout="file", road="open", traffic=[(6.5, 0.0), (7.5, 12.0), (6.5, 24.0), (7.0, 36.0)], lot=(12, 10), theme="winter", gate=1.0),
    dict(cars=10, layout="file", road="loop", traffic=[(6.5, 0.0), (6.5, 0.18), (6.5, 0.4), (6.5, 0.62), (6.5, 0.8)], lot=(13, 10), theme="desert", gate=-1.5),
    dict(cars=7, layout="row", road="open", traffic=[(7.0, 0.0), (8.0, 12.0), (7.0, 23.0), (7.5, 35.0)], lot=(16, 8), theme="harbour", gate=0.0),
    dict(cars=10, layout="file", road="open", traffic=[(7.0, 0.0), (7.5, 11.0), (7.0, 22.0), (7.5, 33.0), (7.0, 44.0)], lot=(12, 10), theme="park", gate=0.0),
    dict(cars=11, layout="file", road="loop", traffic=[(7.0, 0.0), (7.0, 0.17), (7.0, 0.36), (7.0, 0.55), (7.0, 0.76)], lot=(14, 10), theme="city", gate=1.5),
    dict(cars=7, layout="row", road="loop", traffic=[(7.5, 0.0), (7.5, 0.22), (7.5, 0.47), (7.5, 0.7)], lot=(16, 9), theme="beach", gate=0.0),
    dict(cars=11, layout="file", road="open", traffic=[(7.5, 0.0), (8.0, 10.0), (7.5, 20.0), (8.0, 31.0), (7.5, 42.0)], lot=(12, 10), theme="winter", gate=-1.0),
    dict(cars=12, layout="file", road="loop", traffic=[(8.0, 0.0), (8.0, 0.16), (8.0, 0.33), (8.0, 0.5), (8.0, 0.68), (8.0, 0.84)], lot=(14, 10), theme="desert", gate=0.0),
    dict(cars=12, layout="file", road="open", traffic=[(8.0, 0.0), (8.5, 10.0), (8.0, 19.0), (8.5, 29.0), (8.0, 39.0), (8.5, 48.0)], lot=(13, 10), theme="harbour", gate=0.0),
]

def paced(levels, scales=None):
    """From level 4 on the traffic comes at an even headway that shrinks across the set: each gap is long
    enough to send one car out, none is long enough to send the whole queue in one hold, and a tap every 2 s
    whatever the road does meets a car sooner or later. Loop offsets are fractions of the lap, open-road ones
    units up the road (the open road is OPEN_ROAD_BACK + OPEN_ROAD_X long)."""
    out = []
    for n, lv in enumerate(levels, start=1):
        lv = dict(lv)
        if n >= 4:
            t = (n - 4) / (len(levels) - 4)
            speed = round(SPEED_FIRST + (SPEED_LAST - SPEED_FIRST) * t, 2)
            # the gap a car leaves at the gate, then the time it takes to pass it
            # never long enough to send the whole queue in one hold
            gap = min(GAP_FIRST + (GAP_LAST - GAP_FIRST) * t, GAP_PER_CAR * lv["cars"])
            gap *= (scales or GAP_SCALE).get(n, 1.0)
            reach = 2 * (CAR_LEN / 2 + CAR_WIDTH / 2 + SAFE_MARGIN + 0.2)
            headway = gap + reach / speed
            if n > 4 and abs(headway - BLIND_TAP_EVERY) < 0.3:
                # a headway near the blind tap's beat would let blind taps stay in the gaps: slower traffic
                headway = BLIND_TAP_EVERY + 0.3
                speed = round(reach / (headway - gap), 2)
            length = path_length(road_points(normalise(lv)), lv["road"] == "loop")
            count = max(2, int(round(length / (speed * headway))))
            if lv["road"] == "loop":
                # a whole number of cars round the lap: the speed makes the headway exact
                speed = round(length / (count * headway), 2)
                lv["traffic"] = [(speed, round(k / count, 4)) for k in range(count)]
            else:
                lv["traffic"] = [(speed, round(k * length / count, 3)) for k in range(count)]
        out.append(lv)
    return out


GAP_FIRST, GAP_LAST = 1.7, 1.15     # seconds of clear road at the gate between two traffic cars, level 4 and the last
SPEED_FIRST, SPEED_LAST = 5.5, 8.0
GAP_PER_CAR = 0.27
# Per level, the scale of its gap that --tune found: the widest that no single hold and (after level 8) no
# blind tap wins while the cautious bot does, picked so that the safe share falls across the set.
GAP_SCALE = {5: 0.88, 6: 0.77, 7: 0.77, 8: 1.0, 9: 0.67, 10: 1.0, 11: 0.67, 12: 0.88, 13: 0.77, 14: 0.77, 15: 0.67,
             16: 0.67, 17: 0.88, 18: 0.67, 19: 0.67, 20: 0.58, 21: 0.58, 22: 0.58, 23: 0.58, 24: 0.58}
TUNE_SCALES = [1.0, 0.88, 0.77, 0.67, 0.58, 0.5]


HINTS = {
    1: "Hold the screen to open the gate.\nLet go before a car comes along the road!",
    3: "Cars in a row leave from the middle outwards.",
    4: "This road goes round the whole lot.",
}


# ---- Geometry ------------------------------------------------------------------------------------------
def r3(v):
    return [round(v[0], 3), round(v[1], 3), round(v[2], 3)]


def lot_rect(design):
    w, d = design["lot"]
    return (-w / 2.0, w / 2.0, -float(d), 0.0)


def loop_path(design):
    """The loop round the lot, clockwise seen from above: along the top left to right, down the right side,
    back along the bottom and up the left side, with rounded corners."""
    x0, x1, z0, _ = lot_rect(design)
    left, right, top, bottom = x0 - ROAD_Z, x1 + ROAD_Z, ROAD_Z, z0 - ROAD_Z
    r = 1.6
    pts = []

    def arc(cx, cz, a0, a1, n=6):
        for k in range(n + 1):
            a = math.radians(a0 + (a1 - a0) * k / n)
            pts.append((cx + r * math.cos(a), cz + r * math.sin(a)))

    # Start on the top edge at the far left so the traffic's first stretch runs past the gate.
    pts.append((left + r, top))
    pts.append((0.0, top))
    arc(right - r, top - r, 90, 0)
    arc(right - r, bottom + r, 0, -90)
    arc(left + r, bottom + r, 270, 180)
    arc(left + r, top - r, 180, 90)
    pts.pop()  # the last arc ends where the loop began
    return pts


def open_path():
    return [(-OPEN_ROAD_BACK + 8.0 * k, ROAD_Z) for k in range(int((OPEN_ROAD_BACK + OPEN_ROAD_X) / 8.0) + 1)]


def road_points(design):
    return loop_path(design) if design["road"] == "loop" else open_path()


def path_length(pts, closed):
    n = len(pts)
    segs = n if closed else n - 1
    return sum(math.dist(pts[i], pts[(i + 1) % n]) for i in range(segs))


def point_along(pts, s, closed):
    """The point and heading at arc length s along the polyline."""
    n = len(pts)
    segs = n if closed else n - 1
    total = path_length(pts, closed)
    s = s % total
    for i in range(segs):
        a, b = pts[i], pts[(i + 1) % n]
        L = math.dist(a, b)
        if s <= L or i == segs - 1:
            u = min(1.0, s / L) if L > 0 else 0.0
            return (a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u), (b[0] - a[0], b[1] - a[1])
        s -= L
    return pts[0], (1.0, 0.0)


# The first traffic car reaches the gate this long after the start, so that holding all the time fails;
# the generator tries these in turn for a level until it does.
ARRIVALS = [1.1, 1.3, 0.9, 1.5, 0.7, 1.7, 2.0, 1.2, 1.0, 1.4]
HOLD_STARTS = [0.0, 0.1, 0.2, 0.3]


WP_RADIUS = 0.15  # the game's Vehicle.WPradius: a waypoint this close counts as reached


def nearest_waypoint(pts, p):
    """The waypoint a traffic car makes for first: the nearest one, the lowest index on a tie."""
    return min(range(len(pts)), key=lambda i: (math.dist(p, pts[i]), i))


def heads_on(pts, s, closed):
    """Whether a car standing at arc length s drives on along the road from the start, not back to a
    waypoint behind it: it makes for the end of its stretch, or stands on the stretch's start (which it
    counts as reached at once)."""
    n = len(pts)
    segs = n if closed else n - 1
    s = s % path_length(pts, closed)
    p, _ = point_along(pts, s, closed)
    w = nearest_waypoint(pts, p)
    for i in range(segs):
        L = math.dist(pts[i], pts[(i + 1) % n])
        if s <= L or i == segs - 1:
            return w == (i + 1) % n or (w == i and s < WP_RADIUS * 0.5)
        s -= L
    return False


def on_road_heading_on(pts, s, closed, step=0.02):
    """The nearest arc length to s from which a car drives on along the road (see heads_on)."""
    for k in range(int(8.0 / step) + 1):
        for d in ((k * step,) if k == 0 else (k * step, -k * step)):
            if heads_on(pts, s + d, closed):
                return (s + d) % path_length(pts, closed)
    sys.exit("no place near %.2f on the road where a car drives on along it" % s)


def traffic_starts(design):
    pts = road_points(design)
    closed = design["road"] == "loop"
    total = path_length(pts, closed)
    gx = design["gate"]
    gate_s = gx - pts[0][0]  # both roads start on the gate's side of the lot, heading to the right
    out = []
    first_speed = design["traffic"][0][0]
    for speed, offset in design["traffic"]:
        # Loops give the offset as a fraction of the lap, open roads in units further back up the road.
        base = gate_s - first_speed * ARRIVALS[design.get("arrival", 0)]
        s = (base + offset * total) % total if closed else (base - offset) % total
        if not closed and s > total - 3.0:
            s = 0.0   # about to jump back to the road's start: start there
        p, h = point_along(pts, on_road_heading_on(pts, s, closed), closed)
        out.append((speed, p, h))
    return out


def simulate_traffic(design, seconds, dt=1.0 / 60.0):
    """Positions of every traffic car, frame by frame, by the game's own rule: move towards the current
    waypoint, go on within 0.15 of it, jump back to the start at the end of an open road."""
    pts = road_points(design)
    closed = design["road"] == "loop"
    cars = []
    for speed, p, _ in traffic_starts(design):
        order = sorted(range(len(pts)), key=lambda i: (math.dist(p, pts[i]), i))
        cars.append({"pos": p, "cur": order[0], "speed": speed})
    frames = []
    for _ in range(int(seconds / dt)):
        for c in cars:
            w = pts[c["cur"]]
            if math.dist(c["pos"], w) < 0.15:
                c["cur"] += 1
                if c["cur"] >= len(pts):
                    c["cur"] = 0
                    if not closed:
                        c["pos"] = pts[0]
                w = pts[c["cur"]]
            d = math.dist(c["pos"], w)
            step = c["speed"] * dt
            if d <= step:
                c["pos"] = w
            else:
                c["pos"] = (c["pos"][0] + (w[0] - c["pos"][0]) / d * step, c["pos"][1] + (w[1] - c["pos"][1]) / d * step)
        frames.append([c["pos"] for c in cars])
    return frames


def traffic_overlaps(design, dt=1.0 / 60.0):
    """The first time two traffic cars come too close where the player can see them, or None."""
    if len(design["traffic"]) < 2:
        return None
    frames = simulate_traffic(design, TRAFFIC_CHECK_SECONDS, dt)
    for f, poss in enumerate(frames):
        for i in range(len(poss)):
            for j in range(i + 1, len(poss)):
                a, b = poss[i], poss[j]
                if abs(a[0]) > VISIBLE_X and abs(b[0]) > VISIBLE_X:
                    continue
                if math.dist(a, b) < TRAFFIC_MIN_GAP:
                    return f * dt
    return None


def spread_traffic(design, number):
    """The level itself when its traffic never meets on screen; otherwise each car in turn is moved to the
    nearest place along the road (from its designed one) where it keeps clear of the cars before it."""
    if traffic_overlaps(design) is None:
        return design
    closed = design["road"] == "loop"
    total = path_length(road_points(design), closed)
    placed = []
    for k, (v, off) in enumerate(design["traffic"]):
        step = 1.0 / 60.0 if closed else 1.5
        span = 1.0 if closed else total
        candidates = sorted((off + d * step for d in range(-int(span / step), int(span / step))), key=lambda o: abs(o - off))
        for o in candidates:
            trial = dict(design)
            trial["traffic"] = placed + [(v, o)]
            if traffic_overlaps(trial) is None:
                placed.append((v, round(o, 3)))
                break
        else:
            print("level %d: traffic car %d finds no place on the road and is left out" % (number, k))
    s = dict(design)
    s["traffic"] = placed
    if traffic_overlaps(s) is not None:
        sys.exit("level %d: traffic cars meet on screen; space them differently" % number)
    print("level %d: traffic moved to %s to keep the cars apart" % (number, [o for _, o in placed]))
    return s


def set_ids(n):
    """Queue numbers and followed index of a row of n cars, numbered from the middle outwards (the same
    rule as LotManager.SetIDs)."""
    ids, targets = [0] * n, [None] * n
    mid = n // 2
    number = 1
    for i in range(mid - 1, -1, -1):
        ids[i], targets[i] = number, i + 1
        number += 2
    number = 2
    for i in range(mid + 1, n):
        ids[i], targets[i] = number, i - 1
        number += 2
    return ids, targets


def queue_layout(design):
    """Positions, headings (degrees about y), queue numbers and followed index of every car."""
    x0, x1, z0, _ = lot_rect(design)
    gx = design["gate"]
    n = design["cars"]
    if design["layout"] == "row":
        spacing = min(CAR_GAP, (x1 - x0 - 1.4) / max(1, n - 1))
        z = z0 + 1.8
        xs = [gx + (i - (n - 1) / 2.0) * spacing for i in range(n)]
        ids, targets = set_ids(n)
        return [((x, z), 0.0, ids[i], targets[i]) for i, x in enumerate(xs)]
    # A single file from the gate back into the lot, turning in a snake of columns when it is long; the
    # columns run to one side of the gate (normalise() leaves room for them).
    z_top, z_bottom = APPROACH_Z - 0.4, z0 + 1.3
    per_col = file_per_column(design)
    out = []
    for k in range(n):
        col, row = divmod(k, per_col)
        x = gx + design["_side"] * col * CAR_GAP
        z = z_top - row * CAR_GAP if col % 2 == 0 else z_bottom + row * CAR_GAP
        out.append(((x, z), k))
    cars = []
    for (pos, k) in out:
        if k == 0:
            heading = 0.0
        else:
            t = out[k - 1][0]
            heading = math.degrees(math.atan2(t[0] - pos[0], t[1] - pos[1]))
        cars.append((pos, round(heading, 2), k, k - 1 if k > 0 else None))
    return cars


def file_per_column(design):
    _, _, z0, _ = lot_rect(design)
    return max(1, int(((APPROACH_Z - 0.4) - (z0 + 1.3)) / CAR_GAP) + 1)


def normalise(design):
    """Makes room in the lot for a long single file: moves the gate or widens the lot."""
    s = dict(design)
    s["_side"] = 1
    if s["layout"] != "file":
        return s
    x0, x1, _, _ = lot_rect(s)
    cols = -(-s["cars"] // file_per_column(s))
    need = (cols - 1) * CAR_GAP
    gx = s["gate"]
    if gx + need <= x1 - 1.2:
        s["_side"] = 1
    elif gx - need >= x0 + 1.2:
        s["_side"] = -1
    else:
        w, d = s["lot"]
        if need + 2.4 > w:
            w = need + 2.4 + 0.4
            s["lot"] = (w, d)
        s["gate"] = round(-w / 2 + 1.2 + (w - 2.4 - need) / 2, 2)
    return s


# ---- Scene pieces ---------------------------------------------------------------------------------------
def mat(colour, shader="Lit", **extra):
    m = {"shader": shader, "color": colour}
    m.update(extra)
    return m


def mesh(name, shape, pos, colour, rot=None, static=True, shader="Lit", **dims):
    c = {"type": "ProceduralMesh", "shape": shape}
    c.update(dims)
    o = {"name": name, "position": r3(pos),
         "components": [c, {"type": "MeshRenderer", "material": mat(colour, shader), "isStatic": static}]}
    if rot:
        o["rotation"] = r3(rot)
    return o


# The sun and the ambient light brighten a surface facing straight up by this much; flat markings drawn
# unlit in the lit colour look the same and cost less to draw.
FLAT_LIGHT = 1.31


def lit_colour(colour):
    c = colour.lstrip("#")
    rgb = [min(255, round(int(c[k:k + 2], 16) * FLAT_LIGHT)) for k in (0, 2, 4)]
    return "#%02x%02x%02x" % tuple(rgb) + c[6:]


def box(name, pos, size, colour, rot=None, static=True):
    if static and size[1] <= 0.05 and not rot:
        return mesh(name, "Box", pos, lit_colour(colour), rot, static, shader="Unlit", size=r3(size))
    return mesh(name, "Box", pos, colour, rot, static, size=r3(size))


def car_visuals(colour, kind="car"):
    """A small car facing +z: body, cabin, glass, wheels and lights. The body comes first: it is the
    renderer whose material changes when the car leaves."""
    L, W = CAR_LEN, CAR_WIDTH
    if kind == "bus":
        L = 2.2
    dark = "#212529"
    parts = [box("Body", (0, 0.32, 0), (W, 0.36, L), colour, static=False),
             box("Cabin", (0, 0.62, -0.12 * L), (W * 0.86, 0.3, L * 0.5), colour, static=False),
             box("Glass", (0, 0.64, 0.07 * L), (W * 0.8, 0.24, L * 0.14), "#a5d8ff", static=False),
             box("Roof", (0, 0.78, -0.12 * L), (W * 0.8, 0.03, L * 0.44), "#f8f9fa" if kind == "taxi" else colour, static=False)]
    # Each axle is one cylinder through the car, so both of its wheels are a single draw.
    for i, sz in enumerate((1, -1)):
        parts.append(mesh("Axle%d" % i, "Cylinder", (0, 0.17, sz * L * 0.3), dark, rot=(0, 0, 90),
                          static=False, radius=0.17, height=W + 0.04, segments=10))
    parts.append(box("Lights", (0, 0.36, L / 2), (W * 0.8, 0.1, 0.04), "#fff3bf", static=False))
    parts.append(box("Tail", (0, 0.36, -L / 2), (W * 0.8, 0.1, 0.04), "#c92a2a", static=False))
    if kind == "taxi":
        parts.append(box("Sign", (0, 0.86, -0.12 * L), (0.34, 0.12, 0.16), "#ffe066", static=False))
    return parts, L


EXHAUST = {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "startLifetime": [0.4, 0.7],
           "startSpeed": [0.5, 1.2], "startSize": [0.18, 0.34], "startColors": ["#dee2e6cc", "#ced4dacc", "#f1f3f5cc"],
           "endColor": "#ffffff00", "gravityModifier": -0.05, "simulationSpace": "World", "rateOverTime": 30,
           "shape": "Sphere", "shapeRadius": 0.08, "maxParticles": 40}


def tinted(obj, colour):
    """A part whose colour comes from its renderer's tint over a white material (so templates can be
    recoloured per car)."""
    r = obj["components"][1]
    r["material"] = mat("#ffffff")
    r["color"] = colour
    return obj


def car_prefab(name, colour, kind="car", traffic=False):
    parts, L = car_visuals(colour, kind)
    for p in parts:
        if p["name"] in ("Body", "Cabin", "Roof"):
            tinted(p, p["components"][1]["material"]["color"])
    comps = [{"type": "Rigidbody", "isKinematic": True, "mass": 1.0},
             {"type": "BoxCollider", "size": [CAR_WIDTH, 0.6, L], "center": [0, 0.35, 0]}]
    children = parts
    if traffic:
        comps.append({"type": "Vehicle", "speed": 5.0})
        tag = "Traffic"
    else:
        comps.append({"type": "LotVehicle", "speed": CAR_SPEED, "distance": CAR_GAP, "particles": name + "/Exhaust"})
        tag = "Car"
        children = parts + [
            {"name": "Sensor", "position": [0, 0.35, L / 2 + 0.2],
             "components": [{"type": "BoxCollider", "isTrigger": True, "size": [CAR_WIDTH * 0.7, 0.4, 0.4]}]},
            {"name": "Exhaust", "active": False, "position": [0.25, 0.25, -L / 2 - 0.1], "rotation": [0, 180, 0],
             "components": [EXHAUST]}]
    return {"name": name, "tag": tag, "components": comps, "children": children}


def recolour(colour, roof=None):
    return {"Body": {"MeshRenderer": {"color": colour}}, "Cabin": {"MeshRenderer": {"color": colour}},
            "Roof": {"MeshRenderer": {"color": roof or colour}}}


def lot_car(level_path, index, pos, heading, car_id, target_index, colour):
    ov = recolour(colour)
    fields = {"ID": car_id}
    if target_index is not None:
        fields["target"] = "%s/Cars/Car%d" % (level_path, target_index)
    ov[""] = {"LotVehicle": fields}
    return {"prefab": "LotCar", "name": "Car%d" % index, "position": [round(pos[0], 3), 0, round(pos[1], 3)],
            "rotation": [0, heading, 0], "override": ov}


def traffic_car(index, speed, pos, heading, colour):
    kind = "TrafficTaxi" if colour == "#fcc419" else ("TrafficBus" if index % 4 == 3 else "TrafficCar")
    yaw = math.degrees(math.atan2(heading[0], heading[1]))
    ov = {"": {"Vehicle": {"speed": speed}}}
    if kind != "TrafficTaxi":
        ov.update(recolour(colour))
    return {"prefab": kind, "name": "Traffic%d" % index, "position": [round(pos[0], 3), 0, round(pos[1], 3)],
            "rotation": [0, round(yaw, 2), 0], "override": ov}


def tree(name, x, z, theme, scale=1.0):
    if theme == "winter":
        crown = [mesh("Crown", "Capsule", (0, 1.3 * scale, 0), "#2b8a3e", radius=0.55 * scale, height=1.8 * scale, segments=10, rings=6),
                 mesh("Snow", "Sphere", (0, 2.1 * scale, 0), "#ffffff", radius=0.32 * scale, segments=10, rings=6)]
    elif theme in ("beach", "desert"):
        if theme == "desert":
            return {"name": name, "position": [x, 0, z], "children": [
                mesh("Cactus", "Capsule", (0, 0.8 * scale, 0), "#5c940d", radius=0.28 * scale, height=1.6 * scale, segments=8, rings=4),
                mesh("Arm", "Capsule", (0.34 * scale, 0.9 * scale, 0), "#5c940d", rot=(0, 0, -35), radius=0.16 * scale,
                     height=0.7 * scale, segments=8, rings=4)]}
        crown = [mesh("Crown", "Sphere", (0, 2.0 * scale, 0), "#37b24d", radius=0.7 * scale, segments=10, rings=6)]
    else:
        crown = [mesh("Crown", "Sphere", (0, 1.45 * scale, 0), "#2f9e44", radius=0.8 * scale, segments=10, rings=6)]
    trunk = mesh("Trunk", "Cylinder", (0, 0.5 * scale, 0), "#8d5a35", radius=0.14 * scale, height=1.0 * scale, segments=8)
    return {"name": name, "position": [x, 0, z], "children": [trunk] + crown}


def building(name, x, z, w, d, h, colour, roof):
    return {"name": name, "position": [x, 0, z], "children": [
        box("Block", (0, h / 2, 0), (w, h, d), colour),
        box("Roof", (0, h + 0.06, 0), (w + 0.2, 0.12, d + 0.2), roof),
        box("Door", (0, 0.45, -d / 2 - 0.01), (0.6, 0.9, 0.04), "#495057")]}


def dressing(design, theme_name, seed):
    """Trees, buildings, cones and lamps round the lot, away from the roads and the lot itself."""
    th = palette(design)
    x0, x1, z0, _ = lot_rect(design)
    loop = design["road"] == "loop"
    margin = ROAD_Z + ROAD_HALF + 1.2 if loop else 1.2
    items = []
    k = 0
    # Left and right of the lot.
    for side in (-1, 1):
        xe = (x0 - margin) if side < 0 else (x1 + margin)
        for j in range(3):
            z = z0 + 1.5 + j * (-z0 - 3.3) / 2.0  # the nearest stays clear of the road in the picture
            x = xe + side * (0.8 + ((seed * 7 + j * 3) % 5) * 0.5)
            if theme_name in ("city", "harbour") and j != 1:
                colours = ["#f4a261", "#e9c46a", "#90a4ae", "#b5838d", "#8ecae6"]
                items.append(building("House%d" % k, round(x + side * 1.0, 2), round(z, 2), 2.2, 2.0, 1.6 + (j + seed) % 3 * 0.7,
                                      colours[(seed + j + k) % len(colours)], th["accent"]))
            else:
                items.append(tree("Tree%d" % k, round(x, 2), round(z, 2), theme_name, 0.9 + ((seed + j) % 3) * 0.15))
            k += 1
    # Behind the road, left and right of the exit road.
    far_z = ROAD_Z + ROAD_HALF + 2.2
    for j, x in enumerate((-9.0, -5.5, 5.5, 9.0, -13.0, 13.0)):
        if theme_name in ("city", "harbour"):
            colours = ["#ced4da", "#ffd8a8", "#b2f2bb", "#a5d8ff", "#eebefa"]
            items.append(building("Shop%d" % j, x, far_z + 1.4, 2.8, 2.4, 1.4 + (j + seed) % 3 * 0.8, colours[(j + seed) % 5], th["accent"]))
        else:
            items.append(tree("FarTree%d" % j, x, round(far_z + (j % 2) * 1.2, 2), theme_name, 1.0 + (j % 3) * 0.15))
    visit = design.get("_visit", 0)
    if visit == 1:
        # Hedges along the lot's sides.
        for side in (-1, 1):
            xe = (x0 - margin + 0.2) if side < 0 else (x1 + margin - 0.2)
            items.append(box("Hedge%s" % ("L" if side < 0 else "R"), (xe, 0.35, (z0 + 0.0) / 2), (0.7, 0.7, -z0 - 1.0),
                             "#2b8a3e" if theme_name not in ("desert", "beach") else "#74b816"))
    elif visit == 2:
        # A second, farther row behind the road.
        for j, x in enumerate((-11.0, -7.5, 7.5, 11.0)):
            items.append(tree("BackTree%d" % j, x, round(far_z + 4.0, 2), theme_name, 1.2))
    elif visit == 3:
        # Rocks and flower beds scattered on the ground.
        for j in range(6):
            side = -1 if j % 2 else 1
            x = (x1 + margin + 2.5 + (j % 3) * 1.3) if side > 0 else (x0 - margin - 2.5 - (j % 3) * 1.3)
            z = z0 + 1.0 + j * 1.4
            items.append(mesh("Rock%d" % j, "Sphere", (x, 0.15, z), "#adb5bd" if j % 3 else "#f783ac", radius=0.35,
                              segments=8, rings=5))
    # Cones along the lot's back edge and lamps at its corners.
    for j in range(3):
        items.append(mesh("Cone%d" % j, "Capsule", (x0 + 0.8 + j * 0.7, 0.25, z0 + 0.6), "#ff922b", radius=0.14, height=0.5,
                          segments=8, rings=4))
    for j, (lx, lz) in enumerate(((x0 - 0.5, z0 - 0.5), (x1 + 0.5, z0 - 0.5))):
        items.append({"name": "Lamp%d" % j, "position": [round(lx, 2), 0, round(lz, 2)], "children": [
            mesh("Post", "Cylinder", (0, 1.1, 0), "#495057", radius=0.06, height=2.2, segments=6),
            mesh("Bulb", "Sphere", (0, 2.25, 0), "#fff3bf", radius=0.16, segments=8, rings=5)]})
    return {"name": "Dressing", "children": items}


def palette(design):
    """The theme's colours, with the second ground and lot colours on every other visit of the theme."""
    th = dict(THEMES[design["theme"]])
    v = design.get("_visit", 0)
    if v % 2 == 1:
        th["ground"] = th["ground2"]
    if v in (1, 2):
        th["lot"] = th["lot2"]
    return th


def lot_surface(design, theme_name):
    th = palette(design)
    x0, x1, z0, z1 = lot_rect(design)
    gx = design["gate"]
    w, d = x1 - x0, z1 - z0
    parts = [box("Surface", ((x0 + x1) / 2, 0.02, (z0 + z1) / 2), (w, 0.04, d), th["lot"])]
    # Parking bay lines along both sides.
    for side in (-1, 1):
        xe = x0 if side < 0 else x1
        n = int(d / 1.6)
        for j in range(n + 1):
            z = z0 + 0.4 + j * 1.6
            if z > z1 - 0.5:
                break
            parts.append(box("Bay%s%d" % ("L" if side < 0 else "R", j), (xe - side * 0.9, 0.045, z), (1.8, 0.01, 0.08), th["lines"]))
    # The lane to the gate, with arrows.
    parts.append(box("LaneL", (gx - 0.75, 0.045, -2.0), (0.08, 0.01, 3.2), th["lines"]))
    parts.append(box("LaneR", (gx + 0.75, 0.045, -2.0), (0.08, 0.01, 3.2), th["lines"]))
    parts.append(box("Arrow", (gx, 0.046, -1.9), (0.18, 0.01, 0.9), th["lines"]))
    parts.append(box("ArrowHeadL", (gx - 0.16, 0.046, -1.35), (0.1, 0.01, 0.45), th["lines"], rot=(0, 35, 0)))
    parts.append(box("ArrowHeadR", (gx + 0.16, 0.046, -1.35), (0.1, 0.01, 0.45), th["lines"], rot=(0, -35, 0)))
    # Curbs round the lot with the gate opening.
    c = th["curb"]
    parts.append(box("CurbBack", ((x0 + x1) / 2, 0.1, z0 - 0.1), (w + 0.4, 0.2, 0.2), c))
    parts.append(box("CurbLeft", (x0 - 0.1, 0.1, (z0 + z1) / 2), (0.2, 0.2, d), c))
    parts.append(box("CurbRight", (x1 + 0.1, 0.1, (z0 + z1) / 2), (0.2, 0.2, d), c))
    gap = 1.2
    if gx - gap - x0 > 0.05:
        parts.append(box("CurbFrontL", ((x0 + gx - gap) / 2, 0.1, z1 + 0.1), (gx - gap - x0, 0.2, 0.2), c))
    if x1 - gx - gap > 0.05:
        parts.append(box("CurbFrontR", ((gx + gap + x1) / 2, 0.1, z1 + 0.1), (x1 - gx - gap, 0.2, 0.2), c))
    # The gate: two posts and a raised arm, striped.
    parts.append(mesh("PostL", "Cylinder", (gx - gap, 0.45, z1 + 0.1), "#f8f9fa", radius=0.12, height=0.9, segments=8))
    parts.append(mesh("PostR", "Cylinder", (gx + gap, 0.45, z1 + 0.1), "#f8f9fa", radius=0.12, height=0.9, segments=8))
    parts.append(box("Arm", (gx - gap + 0.1, 1.35, z1 + 0.1), (0.12, 1.8, 0.12), "#e03131", rot=(0, 0, -12)))
    parts.append(box("ArmStripe", (gx - gap + 0.16, 1.1, z1 + 0.1), (0.14, 0.25, 0.14), "#f8f9fa", rot=(0, 0, -12)))
    return {"name": "Lot", "children": parts}


def road_visuals(design, theme_name):
    th = palette(design)
    gx = design["gate"]
    parts = []
    x0, x1, z0, _ = lot_rect(design)
    hw = ROAD_HALF
    if design["road"] == "loop":
        left, right, top, bottom = x0 - ROAD_Z, x1 + ROAD_Z, ROAD_Z, z0 - ROAD_Z
        parts.append(box("Top", ((left + right) / 2, 0.01, top), (right - left + 2 * hw, 0.02, 2 * hw), th["road"]))
        parts.append(box("Bottom", ((left + right) / 2, 0.01, bottom), (right - left + 2 * hw, 0.02, 2 * hw), th["road"]))
        parts.append(box("Left", (left, 0.01, (top + bottom) / 2), (2 * hw, 0.02, top - bottom), th["road"]))
        parts.append(box("Right", (right, 0.01, (top + bottom) / 2), (2 * hw, 0.02, top - bottom), th["road"]))
        edge = [((left + right) / 2, top + hw, right - left + 2 * hw, True), ((left + right) / 2, bottom - hw, right - left + 2 * hw, True),
                (left - hw, (top + bottom) / 2, top - bottom + 2 * hw, False), (right + hw, (top + bottom) / 2, top - bottom + 2 * hw, False)]
        edge += [((left + right) / 2, top - hw + 0.12, right - left - 2 * hw, True),
                 ((left + right) / 2, bottom + hw - 0.12, right - left - 2 * hw, True),
                 (left + hw - 0.12, (top + bottom) / 2, top - bottom - 2 * hw, False),
                 (right - hw + 0.12, (top + bottom) / 2, top - bottom - 2 * hw, False)]
        for j, (cx, cz, L, horiz) in enumerate(edge):
            parts.append(box("Edge%d" % j, (cx, 0.025, cz), (L, 0.01, 0.1) if horiz else (0.1, 0.01, L), "#f8f9fa"))
        k = 0
        for cz in (top, bottom):
            x = left + 1.5
            while x < right - 1.5:
                if cz != top or abs(x - gx) > 1.6:
                    parts.append(box("Dash%d" % k, (x, 0.03, cz), (0.9, 0.01, 0.1), th["dash"]))
                    k += 1
                x += 2.0
        for cx in (left, right):
            z = bottom + 1.5
            while z < top - 1.5:
                parts.append(box("Dash%d" % k, (cx, 0.03, z), (0.1, 0.01, 0.9), th["dash"]))
                k += 1
                z += 2.0
    else:
        parts.append(box("Strip", (0, 0.01, ROAD_Z), (90, 0.02, 2 * hw), th["road"]))
        parts.append(box("EdgeNear", (0, 0.025, ROAD_Z - hw + 0.1), (90, 0.01, 0.1), "#f8f9fa"))
        parts.append(box("EdgeFar", (0, 0.025, ROAD_Z + hw - 0.1), (90, 0.01, 0.1), "#f8f9fa"))
        for j in range(-10, 11):
            if abs(j * 2.0 - gx) < 1.6:
                continue
            parts.append(box("Dash%d" % (j + 10), (j * 2.0, 0.03, ROAD_Z), (0.9, 0.01, 0.1), th["dash"]))
    # The exit road, away from the camera.
    parts.append(box("ExitRoad", (gx, 0.012, ROAD_Z + hw + 9.0), (2.4, 0.02, 18.0), th["road"]))
    parts.append(box("StopLine", (gx, 0.03, 0.25), (2.2, 0.01, 0.14), "#f8f9fa"))
    for j in range(4):
        parts.append(box("Zebra%d" % j, (gx - 0.75 + j * 0.5, 0.028, ROAD_Z - 0.9), (0.26, 0.01, 0.5), "#f8f9fa"))
    return {"name": "Road", "children": parts}


def waypoint(name, x, z):
    return {"name": name, "position": [round(x, 3), 0, round(z, 3)]}


def hint_canvas(text):
    return {"name": "Hint", "layer": "UI", "components": [{"type": "Canvas", "sortingOrder": -1}, rt(stretch=True)],
            "children": [ui("Panel", [rt((0, 40), (1240, 170 if "\n" in text else 110), anchor=(0.5, 0), pivot=(0.5, 0)),
                                      image("#000000a0", 40, raycast=False), safe()],
                            [ui("Label", [rt(stretch=True), text_c(text, 48)])]),
                         ui("Hand", [rt((720, 400), (150, 150), anchor=(0.5, 0), pivot=(0.5, 0.5)),
                                     {"type": "Animator", "defaultState": "Tap",
                                      "states": [{"name": "Tap", "clip": "Pulse", "duration": 1.0, "amplitude": 0.15, "loop": True}]}],
                            [ui("Ring", [rt((0, 0), (150, 150)), image("#ffffff60", 75, raycast=False)]),
                             ui("Dot", [rt((0, 0), (70, 70)), image("#ffffffe0", 35, raycast=False)])])]}


def build_level(i, design):
    n = i + 1
    path = "Levels/Level %d" % n
    theme = design["theme"]
    th = palette(design)
    gx = design["gate"]
    cars = []
    layout = queue_layout(design)
    for k, (pos, heading, cid, target) in enumerate(layout):
        cars.append(lot_car(path, k, pos, heading, cid, target, CAR_COLOURS[(k + i) % len(CAR_COLOURS)]))
    traffic = []
    for k, (speed, p, h) in enumerate(traffic_starts(design)):
        traffic.append(traffic_car(k, speed, p, h, TRAFFIC_COLOURS[(k + i) % len(TRAFFIC_COLOURS)]))
    road = road_points(design)
    route = [(gx, ROAD_Z + ROAD_HALF + 1.0), (gx, ROAD_Z + ROAD_HALF + 6.0), (gx, ROAD_Z + ROAD_HALF + 16.0)]
    children = [
        # The ground is the camera's clear colour (in its lit shade), not a plane to draw.
        {"name": "Ground", "components": [{"type": "LotGround", "color": lit_colour(th["ground"])}]},
        lot_surface(design, theme),
        road_visuals(design, theme),
        dressing(design, theme, i),
        {"name": "ExitPath", "children": [waypoint("Approach", gx, APPROACH_Z), waypoint("Gate", gx, GATE_Z)]},
        {"name": "Route", "children": [waypoint("R%d" % k, x, z) for k, (x, z) in enumerate(route)]},
        {"name": "RoadPoints", "children": [waypoint("W%d" % k, x, z) for k, (x, z) in enumerate(road)]},
        {"name": "Cars", "children": cars},
        {"name": "Traffic", "children": traffic},
    ]
    if n in HINTS:
        children.append(hint_canvas(HINTS[n]))
    return {"name": "Level %d" % n, "active": False,
            "components": [{"type": "ClearLotLevel", "loopInTrack": design["road"] == "loop",
                            "exitPath": [path + "/ExitPath/Approach", path + "/ExitPath/Gate"],
                            "lotCars": ["%s/Cars/Car%d" % (path, k) for k in range(len(cars))],
                            "vehicleWaypoints": ["%s/RoadPoints/W%d" % (path, k) for k in range(len(road))],
                            "lotVehicleWaypoints": ["%s/Route/R%d" % (path, k) for k in range(len(route))]}],
            "children": children}


# ---- Screen --------------------------------------------------------------------------------------------
def label(value, size, color="#ffffff", bold=True):
    return ui("Label", [rt(stretch=True), text_c(value, size, color, bold)])


def call(op, target="LotManager"):
    # The controller's object also carries its ambience source, which has a "Pause" of its own.
    c = {"target": target, "op": op}
    if target == "LotManager":
        c["component"] = "LotManager"
    return c


def button(name, caption, colour, pos, size, op, caption_size=52, target="LotManager"):
    return ui(name, [rt(pos, size), image(colour, 34), {"type": "Button", "onClick": [call(op, target)]}],
              [ui("Shadow", [rt((0, -8), (size[0], size[1])), image("#00000030", 34, raycast=False)]),
               ui("Face", [rt((0, 0), size), image(colour, 34, raycast=False)]),
               label(caption, caption_size)])


def safe(shrink=True, padding=20, min_size=None):
    """Lays the element out in the part of the screen the ads leave free, scaled down when it does not fit."""
    c = {"type": "SafeArea", "shrinkToFit": shrink, "padding": padding}
    if min_size:
        c["minSize"] = list(min_size)
    return c


def dim():
    return ui("Dim", [rt(stretch=True), image("#0b1f33b3")])


def card(size, children, colour="#fffaf0"):
    return ui("Card", [rt((0, 0), size), image(colour, 44, raycast=True), safe()],
              [ui("Shadow", [rt((0, -14), size), image("#00000026", 44, raycast=False)]),
               ui("Face", [rt((0, 0), size), image(colour, 44, raycast=False)])] + children)


def title(value, colour, y, size=80):
    return ui("Title", [rt((0, y), (760, 120)), text_c(value, size, colour)])


def offer_screen():
    """The rewarded interstitial offer shown over the complete card."""
    owner = "Canvas/LevelComplete"
    countdown = ui("CountDown", [rt((0, 0), (780, 500)), image("#fffaf0", 44), safe()], [
        ui("Title", [rt((0, 150), (700, 90)), text_c("Double your coins!", 62, "#e67700")]),
        ui("Pitch", [rt((0, 70), (700, 60)), text_c("A short video starts in", 38, "#495057", bold=False)]),
        ui("Count", [rt((0, -40), (300, 150)), text_c("03", 120, "#343a40")]),
        button("Skip", "No thanks", "#adb5bd", (0, -180), (360, 100), "onSkipButtonClick", 44, target=owner)])
    reward = ui("Reward", [rt((0, 0), (780, 460)), image("#fffaf0", 44), safe()], [
        ui("Title", [rt((0, 120), (700, 100)), text_c("Reward doubled!", 70, "#2b8a3e")]),
        ui("Coin", [rt((-120, 0), (90, 90)), image("#fcc419", 45, raycast=False)],
           [ui("Inner", [rt((0, 0), (60, 60)), image("#fab005", 30, raycast=False)])]),
        ui("Amount", [rt((60, 0), (300, 100)), text_c("x2", 80, "#e67700")]),
        button("Ok", "OK", "#40c057", (0, -140), (320, 110), "onRewardGrantedPanelOkClcik", target=owner)],
        active=False)
    return ui("Offer", [rt(stretch=True), image("#000000a0")], [countdown, reward], active=False)


def screen_ui():
    hold = ui("HoldArea", [rt(stretch=True), image("#00000000"),
                           {"type": "HoldArea", "onHold": [call("OnPointerFunction")]}])
    pause_btn = ui("PauseButton", [rt((40, -40), (120, 120), anchor=(0, 1), pivot=(0, 1)), image("#ffffff", 32),
                                   {"type": "Button", "onClick": [call("Pause")]}],
                   [ui("BarL", [rt((-17, 0), (20, 56)), image("#495057", 6, raycast=False)]),
                    ui("BarR", [rt((17, 0), (20, 56)), image("#495057", 6, raycast=False)])])
    level_badge = ui("LevelBadge", [rt((0, -40), (440, 120), anchor=(0.5, 1), pivot=(0.5, 1)), image("#00000055", 60, raycast=False)])
    level_text = ui("LevelText", [rt((0, -40), (440, 120), anchor=(0.5, 1), pivot=(0.5, 1)), text_c("Level 1", 70)])
    cars_badge = ui("CarsBadge", [rt((0, -168), (330, 58), anchor=(0.5, 1), pivot=(0.5, 1)), image("#00000055", 29, raycast=False)])
    cars_left = ui("CarsLeft", [rt((0, -168), (330, 58), anchor=(0.5, 1), pivot=(0.5, 1)), text_c("", 38, "#ffffff"),
                                {"type": "CarsLeftText"}])

    # The HUD row sits below the banner strip while it is up, and shrinks whole on a narrow screen.
    hud = ui("Hud", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                      "sizeDelta": [0, 240]}, safe(padding=0, min_size=(1300, 240))],
             [level_badge, level_text, cars_badge, cars_left, pause_btn])

    pause = ui("PausePanel", [rt(stretch=True), {"type": "BackKey", "onBack": [call("Resume")]}], [dim(), card((760, 700), [
        title("Paused", "#343a40", 240),
        button("Resume", "Resume", "#40c057", (0, 80), (480, 130), "Resume"),
        button("Restart", "Restart", "#fd7e14", (0, -80), (480, 130), "RestartLevel"),
        button("Menu", "Menu", "#339af0", (0, -240), (480, 130), "MainMenu")])], active=False)

    complete = ui("LevelComplete", [rt(stretch=True),
                                    {"type": "InterstitialRewardedWork", "interstitailScreen": "Canvas/LevelComplete/Offer",
                                     "rewardInterstitialCountDownPanel": "Canvas/LevelComplete/Offer/CountDown",
                                     "countDownText": "Canvas/LevelComplete/Offer/CountDown/Count",
                                     "rewardedPanel": "Canvas/LevelComplete/Offer/Reward",
                                     "oncompleteEvent": [call("RrewardedInterCompleted")]}],
                  [dim(), card((860, 780), [
                      title("Lot Cleared!", "#2b8a3e", 280),
                      ui("Stars", [rt((0, 150), (600, 150)), text_c("\u2605\u2605\u2605", 130, "#fcc419")]),
                      ui("RewardBox", [rt((0, -5), (520, 130)), image("#fff3bf", 40, raycast=False)], [
                          ui("Coin", [rt((-150, 0), (90, 90)), image("#fcc419", 45, raycast=False)],
                             [ui("Inner", [rt((0, 0), (60, 60)), image("#fab005", 30, raycast=False)])])]),
                      button("Next", "Next Level", "#40c057", (0, -170), (520, 140), "NextLevel", 58),
                      button("Menu", "Menu", "#339af0", (0, -310), (300, 100), "MainMenu", 44),
                      ui("CoinsReward", [rt((40, -5), (300, 120)), text_c("0", 76, "#e67700"),
                                         {"type": "DelayedCounter", "textUi": "Canvas/LevelComplete/Card/CoinsReward",
                                          "countingDuration": 1.5}])]),
                   offer_screen()], active=False)

    failed = ui("LevelFail", [rt(stretch=True)], [dim(), card((760, 640), [
        title("Crash!", "#e03131", 210, 96),
        ui("Pitch", [rt((0, 100), (700, 70)), text_c("Wait for a gap in the traffic.", 38, "#495057", bold=False)]),
        button("Retry", "Try Again", "#fd7e14", (0, -50), (480, 140), "RestartLevel", 58),
        button("Menu", "Menu", "#339af0", (0, -210), (300, 100), "MainMenu", 44)])], active=False)

    loading = ui("Loading", [rt(stretch=True), image("#12263a")], [
        ui("Label", [rt((0, 80), (800, 120)), text_c("Loading...", 72)]),
        ui("Track", [rt((0, -40), (900, 44)), image("#ffffff30", 22, raycast=False)]),
        ui("Fillbar", [rt((0, -40), (900, 44)), image("#fcc419", 22, raycast=False, imageType="Filled", fillMethod="Horizontal")])],
        active=False)

    return {"name": "Canvas", "layer": "UI",
            "components": [{"type": "Canvas"}, rt(stretch=True)],
            "children": [hold, hud, pause, complete, failed, loading]}


CRASH = {"type": "ParticleSystem", "looping": False, "duration": 1.5, "playOnAwake": True,
         "startLifetime": [0.5, 1.1], "startSpeed": [3.0, 7.0], "startSize": [0.15, 0.4],
         "startColors": ["#ffd43b", "#ff922b", "#f03e3e", "#ffffff"], "endColor": "#49505700",
         "gravityModifier": 0.6, "simulationSpace": "World", "rateOverTime": 0,
         "bursts": [{"time": 0.0, "count": 60}], "shape": "Sphere", "shapeRadius": 0.3, "maxParticles": 120}
SMOKE = {"type": "ParticleSystem", "looping": False, "duration": 2.0, "playOnAwake": True,
         "startLifetime": [1.0, 1.8], "startSpeed": [0.5, 1.5], "startSize": [0.5, 1.0],
         "startColors": ["#868e96aa", "#adb5bdaa", "#495057aa"], "endColor": "#ffffff00",
         "gravityModifier": -0.1, "simulationSpace": "World", "rateOverTime": 0,
         "bursts": [{"time": 0.0, "count": 18}], "shape": "Sphere", "shapeRadius": 0.4, "maxParticles": 30}


def crash_prefab():
    return {"name": "CrashBurst", "components": [CRASH], "children": [{"name": "Smoke", "components": [SMOKE]}]}


def build_scene(levels):
    count = len(levels)
    return {
        "_comment": "Generated by tools/clearlot_levels.py; edit the generator, not this file.",
        "settings": {"ambientLight": "#7d8796", "fog": {"enabled": False},
                     "sky": {"top": "#4d8fe0", "horizon": "#cfe3f5", "ground": "#6d6a5c"}},
        "objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 24, -18.0], "rotation": [58, 0, 0],
             "components": [{"type": "Camera", "fieldOfView": 45, "nearClipPlane": 0.5, "farClipPlane": 120,
                             "clearFlags": "SolidColor", "backgroundColor": "#8fb8d8"}]},
            {"name": "Sun", "rotation": [55, -30, 0], "components": [{"type": "Light", "lightType": "Directional",
                                                                       "color": "#fff3dc", "intensity": 1.0}]},
            {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [120, 1, 120]}]},
            {"name": "Levels", "children": [build_level(i, s) for i, s in enumerate(levels)]},
            {"name": "Music", "components": [{"type": "AudioSource", "clip": "music_drive.wav", "loop": True, "volume": 0.35}]},
            {"name": "Sfx", "components": [{"type": "AudioSource", "playOnAwake": False}]},
            screen_ui(),
            {"name": "LotManager", "components": [
                {"type": "AudioSource", "clip": "engine_loop.wav", "loop": True, "volume": 0.12, "pitch": 0.7},
                {"type": "BackKey", "onBack": [call("Pause")]},  # Escape pauses the level
                {"type": "LotManager", "nextScene": "ClearLot", "prevScene": "MainMenu", "collissionParticle": "CrashBurst",
                 "levels": ["Levels/Level %d" % (i + 1) for i in range(count)],
                 "exitMat": {"shader": "Lit", "color": "#ffffffa6", "transparent": True},
                 "sfxAudioSource": "Sfx", "BGM": "Music", "crashClip": "crash.wav", "completeSound": "win_jingle.wav",
                 "failSound": "fail_jingle.wav", "carExit": "whoosh.wav",
                 "UI": {"levelComplete": "Canvas/LevelComplete", "levelFail": "Canvas/LevelFail",
                        "pausePanel": "Canvas/PausePanel", "loadingPanel": "Canvas/Loading",
                        "levelText": "Canvas/Hud/LevelText", "fillBar": "Canvas/Loading/Fillbar",
                        "coinsReward": "Canvas/LevelComplete/Card/CoinsReward"}}]},
        ],
    }


def check_with_bot(bot, root, *mode):
    """Plays every level with the bot (mode "--cautious", or "--hold-after", S); returns {level number: result}."""
    out = subprocess.run([bot, "--content", os.path.join(root, "content")] + list(mode), capture_output=True, text=True)
    results = {}
    for line in out.stdout.splitlines():
        try:
            r = json.loads(line)
        except ValueError:
            continue
        results[r["level"]] = r
    if not results:
        sys.exit("the bot gave no results:\n" + out.stdout + out.stderr)
    return results


# ---- Figures per level ----------------------------------------------------------------------------------
# Measured on the written scene: the safe share of the traffic (simulated here by the game's rule), and with
# the bot the start times from which one hold wins, and whether a blind tap every 2 s wins.
HOLD_SWEEP = [k * 0.25 for k in range(41)]   # one hold from 0 to 10 s after the start
BLIND_TAP_EVERY = 2.0
EXPOSURE = 0.5          # a released car is safe this long after the gate
SAFE_MARGIN = 0.3       # outline widening when telling whether a release is safe


def scene_roads(root):
    """Per level (in order): its road points, whether it is a loop, its gate x and its traffic [(x, z, speed)]."""
    with open(os.path.join(root, "content", "scenes", "ClearLot.json")) as f:
        doc = json.load(f)
    levels = next(o for o in doc["objects"] if o.get("name") == "Levels")["children"]
    out = []
    for lv in levels:
        kids = {c["name"]: c for c in lv["children"]}
        comp = lv["components"][0]
        road = [(w["position"][0], w["position"][2]) for w in kids["RoadPoints"]["children"]]
        gate = kids["ExitPath"]["children"][1]["position"][0]
        traffic = [(t["position"][0], t["position"][2], t["override"][""]["Vehicle"]["speed"]) for t in kids["Traffic"]["children"]]
        out.append({"road": road, "loop": comp.get("loopInTrack", False), "gate": gate, "traffic": traffic,
                    "cars": len(kids["Cars"]["children"])})
    return out


def safe_share(level, seconds=60.0, dt=1.0 / 60.0):
    """The share of moments in the first `seconds` at which a car sent out of the gate would meet no traffic
    on its way across the road (the level's timing window: smaller is harder)."""
    pts, closed = level["road"], level["loop"]
    cars = []
    for x, z, speed in level["traffic"]:
        cars.append({"pos": (x, z), "cur": nearest_waypoint(pts, (x, z)), "speed": speed})
    track = []
    for _ in range(int((seconds + EXPOSURE) / dt) + 1):
        track.append([c["pos"] for c in cars])
        for c in cars:
            w = pts[c["cur"]]
            if math.dist(c["pos"], w) < WP_RADIUS:
                c["cur"] += 1
                if c["cur"] >= len(pts):
                    c["cur"] = 0
                    if not closed:
                        c["pos"] = pts[0]
                w = pts[c["cur"]]
            d = math.dist(c["pos"], w)
            step = c["speed"] * dt
            c["pos"] = w if d <= step else (c["pos"][0] + (w[0] - c["pos"][0]) / d * step, c["pos"][1] + (w[1] - c["pos"][1]) / d * step)
    gx = level["gate"]
    reach_x = CAR_LEN / 2 + CAR_WIDTH / 2 + SAFE_MARGIN + 0.2   # a bus is a little longer
    reach_z = CAR_LEN / 2 + CAR_WIDTH / 2 + SAFE_MARGIN
    span = int(EXPOSURE / dt)
    safe = 0
    frames = int(seconds / dt)
    for f in range(frames):
        ok = True
        for k in range(span + 1):
            cz = GATE_Z + CAR_SPEED * k * dt
            for (x, z) in track[f + k]:
                if abs(x - gx) < reach_x and abs(z - cz) < reach_z:
                    ok = False
                    break
            if not ok:
                break
        safe += ok
    return safe / frames


def measure(bot, root):
    """The figures of every level of the written scene, as {level number: {...}}."""
    roads = scene_roads(root)
    figs = {n + 1: {"cars": r["cars"], "traffic": len(r["traffic"]), "road": "loop" if r["loop"] else "open",
                    "safe_share": round(safe_share(r), 3), "hold_wins_from": []} for n, r in enumerate(roads)}
    for start in HOLD_SWEEP:
        for n, r in check_with_bot(bot, root, "--hold-after", str(start)).items():
            if r["won"]:
                figs[n]["hold_wins_from"].append(start)
    for n, r in check_with_bot(bot, root, "--tap-every", str(BLIND_TAP_EVERY)).items():
        figs[n]["blind_tap_wins"] = bool(r["won"])
    for n, r in check_with_bot(bot, root).items():
        figs[n]["bot_wins"] = bool(r["won"])
        figs[n]["bot_seconds"] = r["seconds"]
    return figs


def goals_missed(figs):
    """The goals the figures miss, as lines to print."""
    out = []
    count = len(figs)
    for n in sorted(figs):
        f = figs[n]
        if not f.get("bot_wins"):
            out.append("level %d: the bot loses it" % n)
        if n >= 4 and f["hold_wins_from"]:
            out.append("level %d: one hold wins it (from %s s)" % (n, ", ".join("%g" % t for t in f["hold_wins_from"][:4])))
        if n > 8 and f.get("blind_tap_wins"):
            out.append("level %d: a blind tap every %g s wins it" % (n, BLIND_TAP_EVERY))
    shares = [figs[n]["safe_share"] for n in sorted(figs)]
    # Steadily: each third of the set has a smaller mean safe share than the one before, the last level the least.
    thirds = [shares[k * count // 3:(k + 1) * count // 3] for k in range(3)]
    means = [sum(t) / len(t) for t in thirds]
    if not (means[0] > means[1] > means[2]):
        out.append("the safe share does not fall across the thirds of the set (means %s)" % ", ".join("%.2f" % m for m in means))
    if shares[-1] > min(shares):
        out.append("level %d is not the hardest (safe share %.2f; level %d has %.2f)" % (
            count, shares[-1], shares.index(min(shares)) + 1, min(shares)))
    return out


def write_figures(root, figs):
    """docs/clearlot_curve.md (a table per level) and docs/clearlot_curve.svg (the safe share and the number of
    winning hold starts per level)."""
    count = len(figs)
    lines = ["# Clear Lot: figures per level", "",
             "Written by `tools/clearlot_levels.py --bot build/tools/clearlot_bot --figures` (edit the generator, not this",
             "file). *Safe share*: the share of moments in the first 60 s at which a car sent out of the gate meets no",
             "traffic (smaller is harder). *One hold wins from*: the start times (0 to 10 s, every 0.25 s) from which",
             "holding the screen to the end wins. *Blind tap*: a tap every %g s whatever the traffic does." % BLIND_TAP_EVERY, "",
             "![safe share per level](clearlot_curve.svg)", "",
             "| level | cars | traffic | road | safe share | one hold wins from | blind tap wins | bot |",
             "|---:|---:|---:|---|---:|---|---|---|"]
    for n in sorted(figs):
        f = figs[n]
        holds = f["hold_wins_from"]
        hold_text = "no start" if not holds else "%d starts (first %g s)" % (len(holds), holds[0])
        lines.append("| %d | %d | %d | %s | %.2f | %s | %s | %s |" % (
            n, f["cars"], f["traffic"], f["road"], f["safe_share"], hold_text, "yes" if f.get("blind_tap_wins") else "no",
            "won in %.1f s" % f["bot_seconds"] if f.get("bot_wins") else "LOST"))
    missed = goals_missed(figs)
    lines += ["", "Goals missed:" if missed else "All goals met."] + ["- " + m for m in missed]
    with open(os.path.join(root, "docs", "clearlot_curve.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
    # The plot: safe share (line, left axis 0-1) and winning hold starts (bars, right axis 0-41).
    W, H, L, R, T, B = 760, 340, 56, 56, 24, 44
    pw, ph = W - L - R, H - T - B

    def px(n):
        return L + (n - 0.5) * pw / count

    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" font-size="11">' % (W, H),
           '<rect width="100%" height="100%" fill="#ffffff"/>']
    for k in range(6):
        y = T + ph - k * ph / 5
        svg.append('<line x1="%d" x2="%d" y1="%.1f" y2="%.1f" stroke="#e9ecef"/>' % (L, L + pw, y, y))
        svg.append('<text x="%d" y="%.1f" text-anchor="end" fill="#1971c2">%.1f</text>' % (L - 6, y + 4, k / 5))
        svg.append('<text x="%d" y="%.1f" fill="#e8590c">%d</text>' % (L + pw + 6, y + 4, round(k * len(HOLD_SWEEP) / 5)))
    bw = pw / count * 0.6
    for n in sorted(figs):
        h = len(figs[n]["hold_wins_from"]) / len(HOLD_SWEEP) * ph
        svg.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#ffc078"/>' % (px(n) - bw / 2, T + ph - h, bw, h))
        if figs[n].get("blind_tap_wins"):
            svg.append('<circle cx="%.1f" cy="%.1f" r="4" fill="#c92a2a"/>' % (px(n), T + ph - 8))
        svg.append('<text x="%.1f" y="%d" text-anchor="middle">%d</text>' % (px(n), T + ph + 16, n))
    pts = " ".join("%.1f,%.1f" % (px(n), T + ph - figs[n]["safe_share"] * ph) for n in sorted(figs))
    svg.append('<polyline points="%s" fill="none" stroke="#1971c2" stroke-width="2"/>' % pts)
    svg.append('<text x="%d" y="%d" text-anchor="middle">level</text>' % (L + pw / 2, H - 8))
    svg.append('<text x="%d" y="16" fill="#1971c2">safe share (line)</text>' % L)
    svg.append('<text x="%d" y="16" text-anchor="end" fill="#e8590c">hold starts that win (bars); red dot: a blind tap wins</text>' % (L + pw))
    svg.append("</svg>")
    with open(os.path.join(root, "docs", "clearlot_curve.svg"), "w") as f:
        f.write("\n".join(svg) + "\n")
    print("wrote docs/clearlot_curve.md and docs/clearlot_curve.svg")
    return missed


def soften(design):
    """An easier variant of a level: slower traffic, spaced out further."""
    s = dict(design)
    if s["road"] == "loop":
        s["traffic"] = [(v * 0.9, off) for v, off in design["traffic"]]
        if len(s["traffic"]) > 2:
            s["traffic"] = s["traffic"][:-1]
    else:
        s["traffic"] = [(v * 0.9, off * 1.15) for v, off in design["traffic"]]
    return s


def write_scene(root, levels):
    with open(os.path.join(root, "content", "scenes", "ClearLot.json"), "w") as f:
        json.dump(build_scene(levels), f, indent=0, separators=(",", ":"))
        f.write("\n")


def scene_levels(scales):
    levels = [normalise(s) for s in paced(LEVELS, scales)]
    seen = {}
    for lv in levels:
        lv["_visit"] = seen.get(lv["theme"], 0)
        seen[lv["theme"]] = lv["_visit"] + 1
    return [spread_traffic(s, i + 1) for i, s in enumerate(levels)]


def tune(bot, root):
    """Measures every level at each scale of TUNE_SCALES (all levels at once, one scene per scale), keeps per
    level the scales the goals allow, and picks for each the one whose safe share is nearest a line falling
    from the widest allowed share of level 4 to the narrowest of the last level."""
    count = len(LEVELS)
    found = {n: [] for n in range(4, count + 1)}
    for scale in TUNE_SCALES:
        write_scene(root, scene_levels({n: scale for n in range(4, count + 1)}))
        figs = measure(bot, root)
        cautious = check_with_bot(bot, root, "--cautious")
        for n in found:
            f = figs[n]
            ok = cautious.get(n, {}).get("won") and not f["hold_wins_from"] and (n <= 8 or not f["blind_tap_wins"])
            print("scale %.2f level %2d: share %.3f hold %s blind %s cautious %s%s" % (
                scale, n, f["safe_share"], bool(f["hold_wins_from"]), f["blind_tap_wins"],
                cautious.get(n, {}).get("won"), "  ok" if ok else ""), flush=True)
            if ok:
                found[n].append((scale, f["safe_share"]))
    top = max((s for _, s in found[4]), default=0.6)
    low = min((s for _, s in found[count]), default=0.3)
    pick = {}
    for n, opts in found.items():
        if not opts:
            print("level %d: no scale meets the goals" % n)
            continue
        target = top + (low - top) * (n - 4) / (count - 4)
        pick[n] = min(opts, key=lambda o: abs(o[1] - target))[0]
    print("GAP_SCALE = %s" % pick)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bot", help="the clearlot_bot executable of a build; keeps only levels it wins with a margin")
    ap.add_argument("--figures", action="store_true",
                    help="with --bot: only measure the written scene, write docs/clearlot_curve.md and .svg")
    ap.add_argument("--tune", action="store_true",
                    help="with --bot: measure every level at each gap scale of TUNE_SCALES and print GAP_SCALE")
    ap.add_argument("--check", action="store_true",
                    help="with --bot: only measure the written scene and exit 1 when a goal is missed")
    args = ap.parse_args()
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if args.figures or args.check:
        if not args.bot:
            sys.exit("--figures and --check need --bot")
        figs = measure(args.bot, root)
        missed = write_figures(root, figs) if args.figures else goals_missed(figs)
        for m in missed:
            print("goal missed:", m)
        sys.exit(1 if args.check and missed else 0)
    if args.tune:
        tune(args.bot, root)
        return
    levels = [normalise(s) for s in paced(LEVELS)]
    seen = {}
    for lv in levels:
        lv["_visit"] = seen.get(lv["theme"], 0)
        seen[lv["theme"]] = lv["_visit"] + 1
    for i, s in enumerate(levels):
        levels[i] = spread_traffic(s, i + 1)

    def write():
        outputs = [(("content", "scenes", "ClearLot.json"), build_scene(levels)),
                   (("content", "prefabs", "CrashBurst.json"), crash_prefab()),
                   (("content", "prefabs", "LotCar.json"), car_prefab("LotCar", "#e03131")),
                   (("content", "prefabs", "TrafficCar.json"), car_prefab("TrafficCar", "#74c0fc", traffic=True)),
                   (("content", "prefabs", "TrafficTaxi.json"), car_prefab("TrafficTaxi", "#fcc419", "taxi", traffic=True)),
                   (("content", "prefabs", "TrafficBus.json"), car_prefab("TrafficBus", "#ff8787", "bus", traffic=True))]
        for parts, doc in outputs:
            path = os.path.join(root, *parts)
            with open(path, "w") as f:
                json.dump(doc, f, indent=0, separators=(",", ":"))
                f.write("\n")
            print("wrote", path)

    write()
    if not args.bot:
        return
    for attempt in range(len(ARRIVALS)):
        # Holding must lose however soon it starts, so that a level is not lost only by a hair.
        easy = set()
        for after in HOLD_STARTS:
            held = check_with_bot(args.bot, root, "--hold-after", str(after))
            easy |= {n for n in held if held[n]["won"]}
        easy = sorted(easy)
        if not easy:
            break
        if attempt == len(ARRIVALS) - 1:
            sys.exit("holding the screen all the time wins levels %s; give them more traffic" % easy)
        print("holding all the time wins levels %s; the traffic comes at another time" % easy)
        for n in easy:
            levels[n - 1]["arrival"] = attempt + 1
            levels[n - 1] = spread_traffic(levels[n - 1], n)
        write()
    for attempt in range(4):
        results = check_with_bot(args.bot, root, "--cautious")
        lost = [n for n in range(1, len(levels) + 1) if not results.get(n, {}).get("won")]
        for n in sorted(results):
            r = results[n]
            print("level %2d: %s in %.1f s, closest pass %.2f" % (n, "won" if r["won"] else "LOST", r["seconds"], r["closest"]))
        if not lost:
            return
        print("softening levels", lost)
        for n in lost:
            levels[n - 1] = soften(levels[n - 1])
            if traffic_overlaps(levels[n - 1]) is not None:
                levels[n - 1]["traffic"] = levels[n - 1]["traffic"][:1]
        write()
    sys.exit("levels still lost after softening: %s" % lost)


if __name__ == "__main__":
    main()
