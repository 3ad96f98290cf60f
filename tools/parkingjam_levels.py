#!/usr/bin/env python3
"""Generates the 30 Parking Jam level records (content/levels/parkingjam/level_NN.json) and proves each one
solvable with a solver that follows the game's own rules:

- a vehicle moves only along its axis, forward or backward, until it hits a vehicle or an obstacle; it then
  stops short of it, pushed back by the reverse distance (0.35), and can be moved again later;
- a vehicle with nothing ahead leaves the lot and frees its lane for the others;
- a pedestrian walks back and forth along its line of cells, so a lane that crosses that line is blocked for
  good: driving into it fails the level.

Where a vehicle stops after a hit is known only to within the physics step, so every stopped position is an
interval, and a move whose outcome would depend on where in that interval the vehicle stands is not used.
Each record stores the shortest known solution as a list of swipes; the level tests play it through the touch
input. A car-out record stores a shortest one (only the car-out car has to leave, so no other vehicle is
sent out unless it must be): `--check` proves that no solution with fewer swipes exists among the solver's
moves, searching at most CAR_OUT_STATES states. `--check` only re-solves the stored records (the proof CI
runs) and prints the time it took.

Each record also carries the level's depth figures, measured by the solver (see depth_figures); the generator
writes them to docs/parkingjam_depth.md with a plot, and `--check` proves the stored figures are the solver's
and prints the depth goals the records miss.

Run from the repository root: python3 tools/parkingjam_levels.py [--check | --figures]
"""
import collections
import json
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from parkingjam_scene import CELL, HURDLES, LOTS, VEHICLES, lot_bounds  # noqa: E402

REVERSE = 0.35
# Where a vehicle that hit something ends, relative to the contact: its leading edge lies between these
# distances short of what it hit (pushed back 0.35, give or take the distance it travelled in its last step).
STOP_NEAR, STOP_FAR = 0.0, 0.65
MARGIN = 0.15       # a pass this close (or an overlap this small) is too near to call
CAR_OUT = 10        # the car-out template
CAR_OUT_STATES = 100000   # the most states the shortest car-out search looks at
BLOCKING_HURDLES = [0, 1, 2, 3]
MANHOLE = 4


class Level:
    def __init__(self, lot):
        self.lot = lot
        self.cols, self.rows = LOTS[lot]
        self.xl, self.xr, self.zb, self.zt = lot_bounds(self.cols, self.rows)
        self.vehicles = []   # dicts: t, axis ('x'|'z'), sign (+1 forward along +axis, -1 along -axis), lane, pos, cells
        self.hurdles = []    # dicts: t, cell, yaw
        self.walkers = []    # dicts: t, cells (list of (c, r))
        self.car_out = False
        self.boss = False

    def cell_center(self, c, r):
        return self.xl + (c + 0.5) * CELL, self.zb + (r + 0.5) * CELL


def vehicle_dims(t):
    _, cells, (w, h, l), _, _ = VEHICLES[t]
    return cells, w / 2.0, l / 2.0


def rects(level, state, skip):
    """Every object as (kind, x-interval-range, z-interval-range): each interval given as (lo0, lo1, hi0, hi1)
    meaning its low edge lies in [lo0, lo1] and its high edge in [hi0, hi1]."""
    out = []
    for i, v in enumerate(level.vehicles):
        if i == skip or state[i] is None:
            continue
        _, hw, hl = vehicle_dims(v["t"])
        lo, hi = state[i]
        axial = (lo - hl, hi - hl, lo + hl, hi + hl)
        lateral = (v["lane"] - hw, v["lane"] - hw, v["lane"] + hw, v["lane"] + hw)
        out.append(("vehicle", axial, lateral) if v["axis"] == "x" else ("vehicle", lateral, axial))
    for h in level.hurdles:
        if h["t"] == MANHOLE:
            continue
        fx, fz = HURDLES[h["t"]][1]
        if h["yaw"] in (90, -90):
            fx, fz = fz, fx
        x, z = level.cell_center(*h["cell"])
        out.append(("hurdle", (x - fx / 2,) * 2 + (x + fx / 2,) * 2, (z - fz / 2,) * 2 + (z + fz / 2,) * 2))
    for w in level.walkers:
        xs = [level.cell_center(c, r)[0] for c, r in w["cells"]]
        zs = [level.cell_center(c, r)[1] for c, r in w["cells"]]
        x0, x1 = min(xs) - CELL / 2, max(xs) + CELL / 2
        z0, z1 = min(zs) - CELL / 2, max(zs) + CELL / 2
        out.append(("walker", (x0, x0, x1, x1), (z0, z0, z1, z1)))
    return out


def move(level, state, i, s):
    """Vehicle i driven towards sign s of its axis. Returns the new state, or None when the move would hit a
    pedestrian or its outcome cannot be told."""
    v = level.vehicles[i]
    _, hw, hl = vehicle_dims(v["t"])
    lo, hi = state[i]
    lane0, lane1 = v["lane"] - hw, v["lane"] + hw
    # the leading edge, as a range over where the mover may stand
    lead_lo, lead_hi = (lo + hl, hi + hl) if s > 0 else (lo - hl, hi - hl)
    hits = []
    for kind, rx, rz in rects(level, state, i):
        ax, lat = (rx, rz) if v["axis"] == "x" else (rz, rx)
        # lateral overlap, at its smallest and largest over the possible positions
        most = min(lane1, lat[3]) - max(lane0, lat[0])
        least = min(lane1, lat[2]) - max(lane0, lat[1])
        if most < -MARGIN:
            continue
        certain = least > MARGIN
        near = (ax[0], ax[1]) if s > 0 else (ax[2], ax[3])   # the edge the mover meets
        if s > 0:
            if near[1] < lead_lo - 1e-6:
                continue   # behind the mover
            if near[0] < lead_hi + 1e-6:
                return None   # touching already, or maybe behind: cannot tell
            dist = near[0] - lead_hi
        else:
            if near[0] > lead_hi + 1e-6:
                continue
            if near[1] > lead_lo - 1e-6:
                return None
            dist = lead_lo - near[1]
        hits.append((dist, certain, kind, near))
    hits.sort(key=lambda h: h[0])
    new = list(state)
    for dist, certain, kind, near in hits:
        if not certain or kind == "walker":
            return None
        if s > 0:
            a, b = near[0] - hl - STOP_FAR, near[1] - hl - STOP_NEAR
            a = max(a, lo)
        else:
            a, b = near[0] + hl + STOP_NEAR, near[1] + hl + STOP_FAR
            b = min(b, hi)
        if b - a > 0.9 or b < a:
            return None   # where it would stand is too loosely known to build on
        new[i] = (round(a, 3), round(b, 3))
        if abs(new[i][0] - lo) < 0.2 and abs(new[i][1] - hi) < 0.2:
            return None   # already against it: a wasted swipe
        return tuple(new)
    new[i] = None
    return tuple(new)


def swipe_of(level, i, s):
    return ("up" if s > 0 else "down") if level.vehicles[i]["axis"] == "z" else ("right" if s > 0 else "left")


def initial_state(level):
    return tuple((v["pos"], v["pos"]) for v in level.vehicles)


def exit_closure(level, state, path):
    """Sends out every vehicle that can leave, in index order, until none can; the car-out car first."""
    changed = True
    while changed:
        changed = False
        order = list(range(len(level.vehicles)))
        if level.car_out:
            order.sort(key=lambda k: level.vehicles[k]["t"] != CAR_OUT)
        for i in order:
            if state[i] is None:
                continue
            for s in (1, -1) if level.vehicles[i]["sign"] > 0 else (-1, 1):
                nxt = move(level, state, i, s)
                if nxt is not None and nxt[i] is None:
                    state = nxt
                    path = path + [(i, s)]
                    changed = True
                    if level.car_out and level.vehicles[i]["t"] == CAR_OUT:
                        return state, path
                    break
    return state, path


def solved(level, state):
    if level.car_out:
        return any(state[i] is None for i, v in enumerate(level.vehicles) if v["t"] == CAR_OUT)
    return all(p is None for p in state)


def solve(level, max_states=4000):
    """Breadth-first over the moves that stop short of something; leaving the lot is always taken at once.
    Returns the list of (vehicle, sign) moves, or None."""
    return solve_from(level, initial_state(level), max_states)


def blockers_ahead(level, state, i, s):
    """How many vehicles surely stand in vehicle i's way out towards sign s (each has to move at least once
    before i can leave that way); None when an obstacle or a walker's line surely closes that way for good."""
    v = level.vehicles[i]
    _, hw, hl = vehicle_dims(v["t"])
    lo, hi = state[i]
    lane0, lane1 = v["lane"] - hw, v["lane"] + hw
    count = 0
    for kind, rx, rz in rects(level, state, i):
        ax, lat = (rx, rz) if v["axis"] == "x" else (rz, rx)
        if min(lane1, lat[2]) - max(lane0, lat[1]) <= MARGIN:
            continue   # not surely in the lane
        if (s > 0 and ax[0] < hi + hl) or (s < 0 and ax[3] > lo - hl):
            continue   # not surely ahead
        if kind != "vehicle":
            return None
        count += 1
    return count


def moves_left_at_least(level, state):
    """A lower bound on the swipes still needed: every vehicle still in the lot leaves with one at least; in a
    car-out level the car-out car leaves, after each vehicle surely in its way on its better side has moved."""
    if not level.car_out:
        return sum(1 for p in state if p is not None)
    best = None
    for i, v in enumerate(level.vehicles):
        if v["t"] != CAR_OUT or state[i] is None:
            continue
        for s in (1, -1):
            n = blockers_ahead(level, state, i, s)
            if n is not None and (best is None or n + 1 < best):
                best = n + 1
    return best


def shortest(level, max_swipes, max_states=200000):
    """The shortest list of (vehicle, sign) moves, one per swipe (leaving the lot is a swipe too, taken or
    not), that solves the level in at most max_swipes swipes: an A* search over the solver's states with
    moves_left_at_least as its estimate, which never overestimates and drops by at most one a swipe, so the
    first solution it takes is a shortest one. Returns (moves or None, states seen); None with fewer than
    max_states states seen proves that no solution of at most max_swipes swipes exists."""
    import heapq
    start = initial_state(level)
    h0 = moves_left_at_least(level, start)
    if h0 is None or h0 > max_swipes:
        return None, 1
    best_g = {start: 0}
    heap = [(h0, 0, 0, start, [])]
    tie = 0
    while heap:
        f, neg_g, _, state, path = heapq.heappop(heap)
        g = -neg_g
        if best_g.get(state, 1 << 30) < g:
            continue
        if solved(level, state):
            return path, len(best_g)
        for i in range(len(level.vehicles)):
            if state[i] is None:
                continue
            for s in (1, -1):
                nxt = move(level, state, i, s)
                if nxt is None or best_g.get(nxt, 1 << 30) <= g + 1:
                    continue
                h = 0 if solved(level, nxt) else moves_left_at_least(level, nxt)
                if h is None or g + 1 + h > max_swipes:
                    continue
                best_g[nxt] = g + 1
                if len(best_g) > max_states:
                    return None, len(best_g)
                tie += 1
                heapq.heappush(heap, (g + 1 + h, -(g + 1), tie, nxt, path + [(i, s)]))
    return None, len(best_g)


def first_hit(level, state, i, s):
    """What vehicle i driven towards sign s surely meets first: "walker", "hurdle", "vehicle" or None."""
    v = level.vehicles[i]
    _, hw, hl = vehicle_dims(v["t"])
    lo, hi = state[i]
    lane0, lane1 = v["lane"] - hw, v["lane"] + hw
    best = None
    for kind, rx, rz in rects(level, state, i):
        ax, lat = (rx, rz) if v["axis"] == "x" else (rz, rx)
        if min(lane1, lat[2]) - max(lane0, lat[1]) <= MARGIN:
            continue
        if s > 0 and ax[0] >= hi + hl:
            d = ax[0] - (hi + hl)
        elif s < 0 and ax[3] <= lo - hl:
            d = (lo - hl) - ax[3]
        else:
            continue
        if best is None or d < best[0]:
            best = (d, kind)
    return best[1] if best else None


def depth_figures(level, sol):
    """The depth of a level, by the solver: the swipes of its shortest solution, how many of them move a vehicle
    without sending it out (repositioning), the dependency depth (rounds of vehicles that can leave together,
    playing the solution's repositioning moves only when no vehicle can leave), and over the first swipes a player
    can make, the share that lead to a dead end (a state the solver cannot win from) and the share that lose at
    once (driving into a walker's line)."""
    start = initial_state(level)
    reposition = sum(1 for idx in range(len(sol)) if not exits_at(level, sol, idx))
    # Dependency depth: peel the vehicles that can leave, round by round.
    state, rounds = start, 0
    pending = [m for idx, m in enumerate(sol) if not exits_at(level, sol, idx)]
    while not solved(level, state):
        leaving = []
        for i in range(len(level.vehicles)):
            if state[i] is None:
                continue
            for sg in (1, -1):
                nxt = move(level, state, i, sg)
                if nxt is not None and nxt[i] is None:
                    leaving.append((i, sg))
                    break
        if leaving:
            rounds += 1
            for i, sg in leaving:
                nxt = move(level, state, i, sg)
                if nxt is not None:
                    state = nxt
                if level.car_out and solved(level, state):
                    break
        elif pending:
            i, sg = pending.pop(0)
            nxt = move(level, state, i, sg)
            if nxt is None:
                break
            state = nxt
        else:
            break
    firsts = dead = losing = 0
    for i in range(len(level.vehicles)):
        for sg in (1, -1):
            firsts += 1
            nxt = move(level, start, i, sg)
            if nxt is None:
                if first_hit(level, start, i, sg) == "walker":
                    losing += 1
                continue
            if nxt == start:
                continue
            if not solved(level, nxt) and solve_from(level, nxt) is None:
                dead += 1
    return {"shortestSwipes": len(sol), "repositioningMoves": reposition, "dependencyDepth": rounds,
            "deadEndFirstMoves": round(dead / firsts, 3), "losingFirstMoves": round(losing / firsts, 3)}


def solve_from(level, state, max_states=4000):
    """solve() from a given state of the lot."""
    start, path = exit_closure(level, state, [])
    if solved(level, start):
        return path
    seen = {start}
    queue = collections.deque([(start, path)])
    while queue and len(seen) < max_states:
        st, path = queue.popleft()
        for i in range(len(level.vehicles)):
            if st[i] is None:
                continue
            for sg in (1, -1):
                nxt = move(level, st, i, sg)
                if nxt is None or nxt[i] is None:
                    continue
                nxt, p = exit_closure(level, nxt, path + [(i, sg)])
                if nxt in seen:
                    continue
                if solved(level, nxt):
                    return p
                seen.add(nxt)
                queue.append((nxt, p))
    return None


# ---- generation -----------------------------------------------------------------------------------------
def free_cells(level):
    taken = set()
    for v in level.vehicles:
        taken.update(v["cells"])
    for h in level.hurdles:
        taken.add(h["cell"])
    for w in level.walkers:
        taken.update(w["cells"])
    return taken


def place_vehicle(level, rng, t, taken, axis=None):
    cells, _, _ = vehicle_dims(t)
    for _ in range(40):
        ax = axis or rng.choice("xz")
        sign = rng.choice((1, -1))
        if ax == "z":
            c, r = rng.randrange(level.cols), rng.randrange(level.rows - cells + 1)
            occ = [(c, r + k) for k in range(cells)]
        else:
            c, r = rng.randrange(level.cols - cells + 1), rng.randrange(level.rows)
            occ = [(c + k, r) for k in range(cells)]
        if any(o in taken for o in occ):
            continue
        if ax == "z":
            lane = level.cell_center(c, 0)[0]
            pos = level.zb + (r + cells / 2.0) * CELL
        else:
            lane = level.cell_center(0, r)[1]
            pos = level.xl + (c + cells / 2.0) * CELL
        v = {"t": t, "axis": ax, "sign": sign, "lane": lane, "pos": round(pos, 3), "cells": occ}
        level.vehicles.append(v)
        taken.update(occ)
        return True
    return False


def place_walker(level, rng, taken, t):
    for _ in range(200):
        horizontal = rng.random() < 0.5
        length = rng.choice((3, 3, 4))
        if horizontal:
            c, r = rng.randrange(level.cols - length + 1), rng.randrange(1, level.rows - 1)
            cells = [(c + k, r) for k in range(length)]
        else:
            c, r = rng.randrange(1, level.cols - 1), rng.randrange(level.rows - length + 1)
            cells = [(c, r + k) for k in range(length)]
        if any(x in taken for x in cells):
            continue
        level.walkers.append({"t": t, "cells": cells})
        taken.update(cells)
        return True
    return False


def template_for(rng, k):
    roll = rng.random()
    big = min(0.45, 0.08 + 0.015 * k)
    if roll < big:
        return rng.choice((7, 8, 9))
    if roll < big + 0.25:
        return rng.choice((5, 6))
    return rng.choice((0, 1, 2, 3, 4))


def plan(k):
    """What level k (1-based) asks for: lot, vehicles, obstacles, walkers, least moves that stop short."""
    lot = 0 if k <= 6 else 1 if k <= 17 else 2
    vehicles = min(20, 4 + (k * 16) // 30)
    hurdles = 0 if k <= 2 else min(5, 1 + k // 7)
    walkers = 0 if k < 8 else 1 if k < 16 else 2 if k < 25 else 3
    partial = 0 if k <= 2 else min(6, 1 + k // 6)
    return lot, vehicles, hurdles, walkers, partial


CAR_OUT_LEVELS = (12, 26)
BOSS_LEVELS = (10, 20, 30)


def first_level():
    lvl = Level(0)
    # Three cars that drive straight out, one after another, then a van that needed them gone.
    for c, r, ax, sign, t in ((1, 4, "z", 1, 0), (3, 0, "z", -1, 1), (0, 2, "x", -1, 2), (2, 2, "x", -1, 5)):
        cells, _, _ = vehicle_dims(t)
        occ = [(c, r + i) for i in range(cells)] if ax == "z" else [(c + i, r) for i in range(cells)]
        lane = lvl.cell_center(c, 0)[0] if ax == "z" else lvl.cell_center(0, r)[1]
        pos = (lvl.zb + (r + cells / 2.0) * CELL) if ax == "z" else (lvl.xl + (c + cells / 2.0) * CELL)
        lvl.vehicles.append({"t": t, "axis": ax, "sign": sign, "lane": lane, "pos": round(pos, 3), "cells": occ})
    return lvl


def generate(k, rng, budget_s):
    lot, nv, nh, nw, want_partial = plan(k)
    best, best_score = None, None
    deadline = time.time() + budget_s
    tries = 0
    while time.time() < deadline or best is None:
        tries += 1
        lvl = Level(lot)
        lvl.car_out = k in CAR_OUT_LEVELS
        lvl.boss = k in BOSS_LEVELS
        taken = set()
        if lvl.car_out:
            place_vehicle(lvl, rng, CAR_OUT, taken)
        for _ in range(nh):
            free = [(c, r) for c in range(lvl.cols) for r in range(lvl.rows) if (c, r) not in taken]
            cell = rng.choice(free)
            t = rng.choice(BLOCKING_HURDLES)
            lvl.hurdles.append({"t": t, "cell": cell, "yaw": rng.choice((0, 90)) if t == 2 else 0})
            taken.add(cell)
        for j in range(nw):
            place_walker(lvl, rng, taken, j % 2)
        while len(lvl.vehicles) < nv:
            if not place_vehicle(lvl, rng, template_for(rng, k), taken):
                break
        if len(lvl.vehicles) < nv - 1:
            continue
        # A manhole or two on free cells from level 5 on: scenery that reacts to the cars.
        if k >= 5:
            free = [(c, r) for c in range(lvl.cols) for r in range(lvl.rows) if (c, r) not in taken]
            if free:
                lvl.hurdles.append({"t": MANHOLE, "cell": rng.choice(free), "yaw": 0})
        sol = solve(lvl)
        if sol is None:
            continue
        partial = sum(1 for idx, (i, s) in enumerate(sol) if not exits_at(lvl, sol, idx))
        if lvl.car_out and partial < 1:
            continue
        score = (min(partial, want_partial), len(lvl.vehicles), -abs(partial - want_partial))
        if best is None or score > best_score:
            best, best_score = (lvl, sol), score
        if partial >= want_partial and len(lvl.vehicles) >= nv:
            break
    return best


def exits_at(level, sol, idx):
    state = initial_state(level)
    for j, (i, s) in enumerate(sol[:idx + 1]):
        state = move(level, state, i, s)
        if state is None:
            return False
    return state[sol[idx][0]] is None


def record(level, sol, k):
    rot = {("z", 1): [0, 0, 0], ("z", -1): [0, 180, 0], ("x", 1): [0, 90, 0], ("x", -1): [0, -90, 0]}
    vpos, vrot = [], []
    for v in level.vehicles:
        if v["axis"] == "z":
            vpos.append([round(v["lane"], 3), 0, v["pos"]])
        else:
            vpos.append([v["pos"], 0, round(v["lane"], 3)])
        vrot.append(rot[(v["axis"], v["sign"])])
    hpos, hrot, hscl = [], [], []
    for h in level.hurdles:
        x, z = level.cell_center(*h["cell"])
        hpos.append([round(x, 3), 0, round(z, 3)])
        hrot.append([0, h["yaw"], 0])
        hscl.append([1, 1, 1])
    cpos, crot, cwp = [], [], []
    for w in level.walkers:
        pts = [level.cell_center(c, r) for c, r in w["cells"]]
        first, second = pts[0], pts[1]
        yaw = 90 if second[0] > first[0] else -90 if second[0] < first[0] else 0 if second[1] > first[1] else 180
        start = pts[1] if w["t"] == 1 else pts[0]
        cpos.append([round(start[0], 3), 0, round(start[1], 3)])
        crot.append([0, yaw, 0])
        cwp.append({"waypointsCount": len(pts), "waypointPOSArr": [[round(x, 3), 0, round(z, 3)] for x, z in pts],
                    "waypointROTArr": [[0, yaw, 0] for _ in pts]})
    moves = len(sol)
    return {
        "_comment": "Generated by tools/parkingjam_levels.py; edit the generator, not this file.",
        "dataAlreadyStored": True,
        "gridSize": "%dx%d" % (level.cols, level.rows),
        "envPatchIndex": level.lot,
        "envNum": (k - 1) % 3,
        "hasCharactersInIt": bool(level.walkers),
        "isCarOutLevel": level.car_out,
        "isBossLevel": level.boss,
        "totalMoves": moves + 3 if level.boss else 0,
        "CameraPosition": [0, 0, 0],
        "CameraRotation": [0, 0, 0],
        "vehiclePrefabIndexArr": [v["t"] for v in level.vehicles],
        "vehiclePOSArr": vpos,
        "vehicleROTArr": vrot,
        "hurdlePrefabIndexArr": [h["t"] for h in level.hurdles],
        "hurdlePOSArr": hpos,
        "hurdleROTArr": hrot,
        "hurdleSCLArr": hscl,
        "characterPrefabIndexArr": [w["t"] for w in level.walkers],
        "characterPOSArr": cpos,
        "characterROTArr": crot,
        "characterWPArr": cwp,
        "solution": [{"vehicle": i, "swipe": swipe_of(level, i, s)} for i, s in sol],
        "depth": depth_figures(level, sol),
    }


def level_from_record(rec):
    """Rebuilds the solver's view of a stored record."""
    lvl = Level(rec["envPatchIndex"])
    lvl.car_out = rec["isCarOutLevel"]
    lvl.boss = rec["isBossLevel"]
    for t, p, r in zip(rec["vehiclePrefabIndexArr"], rec["vehiclePOSArr"], rec["vehicleROTArr"]):
        yaw = r[1] % 360
        axis = "z" if yaw in (0, 180) else "x"
        sign = 1 if yaw in (0, 90) else -1
        lane, pos = (p[0], p[2]) if axis == "z" else (p[2], p[0])
        lvl.vehicles.append({"t": t, "axis": axis, "sign": sign, "lane": lane, "pos": pos, "cells": []})
    for t, p, r in zip(rec["hurdlePrefabIndexArr"], rec["hurdlePOSArr"], rec["hurdleROTArr"]):
        c = int(round((p[0] - lvl.xl) / CELL - 0.5))
        rr = int(round((p[2] - lvl.zb) / CELL - 0.5))
        lvl.hurdles.append({"t": t, "cell": (c, rr), "yaw": r[1]})
    for t, wp in zip(rec["characterPrefabIndexArr"], rec["characterWPArr"]):
        cells = [(int(round((x - lvl.xl) / CELL - 0.5)), int(round((z - lvl.zb) / CELL - 0.5))) for x, _, z in wp["waypointPOSArr"]]
        lvl.walkers.append({"t": t, "cells": cells})
    return lvl


def replay(lvl, swipes):
    """Plays stored swipes through the solver's rules; True when the level ends solved."""
    state = initial_state(lvl)
    for sw in swipes:
        i = sw["vehicle"]
        v = lvl.vehicles[i]
        s = 1 if sw["swipe"] in ("up", "right") else -1
        if (v["axis"] == "z") != (sw["swipe"] in ("up", "down")):
            return False
        state = move(lvl, state, i, s)
        if state is None:
            return False
    return solved(lvl, state)


def check(folder):
    t0 = time.time()
    ok = True
    all_figures = {}
    for k in range(1, 31):
        path = os.path.join(folder, "level_%02d.json" % k)
        with open(path) as f:
            rec = json.load(f)
        lvl = level_from_record(rec)
        stored = len(rec["solution"])
        stored_sol = [(sw["vehicle"], 1 if sw["swipe"] in ("up", "right") else -1) for sw in rec["solution"]]
        figures = depth_figures(lvl, stored_sol)
        all_figures[k] = figures
        if rec.get("depth") != figures:
            print("level %2d: the record's depth figures %s are not the solver's %s FAILED" % (k, rec.get("depth"), figures))
            ok = False
        if lvl.car_out:
            # The stored swipes win, and a search of every sequence of fewer swipes finds none that does.
            shorter, states = shortest(lvl, stored - 1, max_states=CAR_OUT_STATES)
            proved = shorter is None and states <= CAR_OUT_STATES
            good = replay(lvl, rec["solution"]) and proved
            print("level %2d: %2d vehicles, stored %2d swipes, car-out: %s" % (
                k, len(lvl.vehicles), stored,
                "no solution in %d swipes or fewer (searched %d states, bound %d)" % (stored - 1, states, CAR_OUT_STATES)
                if proved else "a solution in %s swipes" % (len(shorter) if shorter else "? (state bound reached)")),
                "" if good else "FAILED")
            ok = ok and good
            continue
        sol = solve(lvl, max_states=20000)
        good = sol is not None and replay(lvl, rec["solution"]) and len(sol) <= stored
        print("level %2d: %2d vehicles, stored %2d swipes, solver %s" % (k, len(lvl.vehicles), stored,
                                                                       len(sol) if sol else "none"), "" if good else "FAILED")
        ok = ok and good
    print("proved 30 levels in %.2f s" % (time.time() - t0))
    for m in depth_goals_missed(all_figures, folder):
        print("goal missed:", m)
    return ok


def depth_goals_missed(figures, folder):
    """The depth goals the records miss (reported, not yet enforced)."""
    out = []
    for k in sorted(figures):
        with open(os.path.join(folder, "level_%02d.json" % k)) as f:
            car_out = json.load(f)["isCarOutLevel"]
        d = figures[k]
        if k >= 8 and not car_out and d["repositioningMoves"] < 1:
            out.append("level %d needs no repositioning move" % k)
        if k >= 8 and not car_out and d["deadEndFirstMoves"] <= 0:
            out.append("level %d has no first move into a dead end" % k)
    return out


def write_depth_docs(root, folder):
    """docs/parkingjam_depth.md (the depth figures of every record) and docs/parkingjam_depth.svg (a plot)."""
    recs = {}
    for k in range(1, 31):
        with open(os.path.join(folder, "level_%02d.json" % k)) as f:
            recs[k] = json.load(f)
    figs = {k: r["depth"] for k, r in recs.items()}
    lines = ["# Parking Jam: depth per level", "",
             "Written by `tools/parkingjam_levels.py` (or `--figures` from the stored records); the same figures are in",
             "each record's `depth`. *Repositioning*: swipes of the shortest solution that move a vehicle without sending",
             "it out. *Depth*: rounds of vehicles that can leave together. *Dead-end* and *losing first moves*: the share",
             "of the first swipes after which the level cannot be won, or that drive into a walker's line.", "",
             "![depth per level](parkingjam_depth.svg)", "",
             "| level | kind | vehicles | shortest | repositioning | depth | dead-end first moves | losing first moves |",
             "|---:|---|---:|---:|---:|---:|---:|---:|"]
    for k in sorted(figs):
        d, r = figs[k], recs[k]
        kind = "car-out" if r["isCarOutLevel"] else ("boss" if r["isBossLevel"] else "normal")
        lines.append("| %d | %s | %d | %d | %d | %d | %.2f | %.2f |" % (
            k, kind, len(r["vehiclePrefabIndexArr"]), d["shortestSwipes"], d["repositioningMoves"], d["dependencyDepth"],
            d["deadEndFirstMoves"], d["losingFirstMoves"]))
    all_figs = {k: figs[k] for k in figs}
    missed = depth_goals_missed(all_figs, folder)
    lines += ["", "Goals missed:" if missed else "All goals met."] + ["- " + m for m in missed]
    with open(os.path.join(root, "docs", "parkingjam_depth.md"), "w") as f:
        f.write("\n".join(lines) + "\n")
    W, H, L, R, T, B = 760, 320, 48, 20, 24, 44
    pw, ph = W - L - R, H - T - B
    top = max(6, max(max(d["dependencyDepth"], d["repositioningMoves"]) for d in figs.values()))

    def px(k):
        return L + (k - 0.5) * pw / 30

    def py(v):
        return T + ph - v / top * ph

    svg = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" font-family="sans-serif" font-size="11">' % (W, H),
           '<rect width="100%" height="100%" fill="#ffffff"/>']
    for v in range(top + 1):
        svg.append('<line x1="%d" x2="%d" y1="%.1f" y2="%.1f" stroke="#e9ecef"/>' % (L, L + pw, py(v), py(v)))
        svg.append('<text x="%d" y="%.1f" text-anchor="end">%d</text>' % (L - 6, py(v) + 4, v))
    for k in sorted(figs):
        svg.append('<text x="%.1f" y="%d" text-anchor="middle">%d</text>' % (px(k), T + ph + 16, k))
    for key, colour in (("dependencyDepth", "#1971c2"), ("repositioningMoves", "#e8590c")):
        pts = " ".join("%.1f,%.1f" % (px(k), py(figs[k][key])) for k in sorted(figs))
        svg.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="2"/>' % (pts, colour))
    svg.append('<text x="%d" y="%d" text-anchor="middle">level</text>' % (L + pw / 2, H - 8))
    svg.append('<text x="%d" y="16" fill="#1971c2">dependency depth</text>' % L)
    svg.append('<text x="%d" y="16" fill="#e8590c">repositioning moves</text>' % (L + 140))
    svg.append("</svg>")
    with open(os.path.join(root, "docs", "parkingjam_depth.svg"), "w") as f:
        f.write("\n".join(svg) + "\n")
    print("wrote docs/parkingjam_depth.md and docs/parkingjam_depth.svg")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "content", "levels", "parkingjam")
    if "--check" in sys.argv:
        sys.exit(0 if check(folder) else 1)
    if "--figures" in sys.argv:
        write_depth_docs(root, folder)
        return
    os.makedirs(folder, exist_ok=True)
    for k in range(1, 31):
        rng = random.Random(1000 + k)
        if k == 1:
            lvl = first_level()
            sol = solve(lvl)
        else:
            lvl, sol = generate(k, rng, 1.5)
        if lvl.car_out:
            # Only the car-out car has to leave: store the fewest swipes that send it out.
            short, _ = shortest(lvl, len(sol), max_states=CAR_OUT_STATES)
            sol = short or sol
        cells = [c for v in lvl.vehicles for c in v["cells"]]
        assert len(cells) == len(set(cells)), "level %d: vehicles overlap" % k
        rec = record(lvl, sol, k)
        with open(os.path.join(folder, "level_%02d.json" % k), "w") as f:
            json.dump(rec, f, indent=1)
            f.write("\n")
        partial = sum(1 for idx in range(len(sol)) if not exits_at(lvl, sol, idx))
        print("level %2d: lot %d, %2d vehicles, %d obstacles, %d walkers, %2d swipes (%d stop short)%s%s" % (
            k, lvl.lot, len(lvl.vehicles), len(lvl.hurdles), len(lvl.walkers), len(sol), partial,
            " car-out" if lvl.car_out else "", " boss" if lvl.boss else ""))
    write_depth_docs(root, folder)


if __name__ == "__main__":
    main()
