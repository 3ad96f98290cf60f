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
and that the depth goals hold (it fails on a missed one).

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
DEAD_END_STATES = 6000    # a first move counts as a dead end only when a search of all it reaches finds no win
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
    out.extend(static_rects(level))
    return out


def static_rects(level):
    """The obstacles and the walkers' crossings as rects, worked out once: they never move, and a layout's
    obstacles and walkers are all placed before it is first solved (a changed layout is a new Level)."""
    key = (len(level.hurdles), len(level.walkers))
    cached = level.__dict__.get("_static")
    if cached and cached[0] == key:
        return cached[1]
    out = []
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
    level._static = (key, out)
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


def guards(level, state, i):
    """Whether vehicle i stands between another vehicle and a walker's crossing: that vehicle, driven towards i,
    stops at i now, but would drive into the crossing once i has left. Sending i out is then a choice the
    solver weighs, not a move it takes at once."""
    gone = list(state)
    gone[i] = None
    gone = tuple(gone)
    for j in range(len(level.vehicles)):
        if j == i or state[j] is None:
            continue
        for s in (1, -1):
            if first_hit_index(level, state, j, s) == i and first_hit(level, gone, j, s) == "walker":
                return True
    return False


def first_hit_index(level, state, i, s):
    """The index of the vehicle that vehicle i driven towards sign s surely meets first, or None."""
    v = level.vehicles[i]
    _, hw, hl = vehicle_dims(v["t"])
    lo, hi = state[i]
    lane0, lane1 = v["lane"] - hw, v["lane"] + hw
    best = None
    for j, other in enumerate(level.vehicles):
        if j == i or state[j] is None:
            continue
        _, ohw, ohl = vehicle_dims(other["t"])
        olo, ohi = state[j]
        if other["axis"] == v["axis"]:
            if abs(other["lane"] - v["lane"]) > hw + ohw - MARGIN:
                continue
            ax0, ax1 = olo - ohl, ohi + ohl
        else:
            if not (olo - ohl < lane1 - MARGIN and ohi + ohl > lane0 + MARGIN):
                continue
            ax0, ax1 = other["lane"] - ohw, other["lane"] + ohw
        if s > 0 and ax0 >= hi + hl - 1e-6:
            d = ax0 - (hi + hl)
        elif s < 0 and ax1 <= lo - hl + 1e-6:
            d = (lo - hl) - ax1
        else:
            continue
        if best is None or d < best[0]:
            best = (d, j)
    if best is None:
        return None
    # an obstacle or a crossing nearer than that vehicle is what it meets
    kind = first_hit(level, state, i, s)
    return best[1] if kind == "vehicle" else None


def exit_closure(level, state, path):
    """Sends out every vehicle that can leave, in index order, until none can; the car-out car first. A vehicle
    that guards another from a walker's crossing is left for the search to decide."""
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
                if nxt is not None and nxt[i] is None and not guards(level, state, i):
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
    can make, the share that lead to a dead end (a state from which no line of the solver's moves wins, proved by
    searching all it reaches) and the share that lose at once (driving into a walker's crossing)."""
    reposition = sum(1 for idx in range(len(sol)) if not exits_at(level, sol, idx))
    dead, losing = first_move_figures(level)
    return {"shortestSwipes": len(sol), "repositioningMoves": reposition,
            "dependencyDepth": dependency_depth(level, sol), "deadEndFirstMoves": dead, "losingFirstMoves": losing}


def dependency_depth(level, sol):
    """Rounds of vehicles that can leave together, peeled from the start; when none can leave, the solution's
    next repositioning move is played."""
    state, rounds = initial_state(level), 0
    pending = [m for idx, m in enumerate(sol) if not exits_at(level, sol, idx)]
    while not solved(level, state):
        leaving = []
        for i in range(len(level.vehicles)):
            if state[i] is None:
                continue
            for sg in (1, -1):
                nxt = move(level, state, i, sg)
                if nxt is not None and nxt[i] is None and not guards(level, state, i):
                    leaving.append((i, sg))
                    break
        if leaving:
            rounds += 1
            for i, sg in leaving:
                nxt = move(level, state, i, sg) if state[i] is not None else None
                if nxt is not None:
                    state = nxt
                if level.car_out and solved(level, state):
                    break
        elif pending:
            i, sg = pending.pop(0)
            if state[i] is None:
                continue
            nxt = move(level, state, i, sg)
            if nxt is None:
                break
            state = nxt
        else:
            break
    return rounds


def solve_from(level, state, max_states=4000):
    """solve() from a given state of the lot."""
    return search_from(level, state, max_states)[0]


def search_from(level, state, max_states=4000):
    """Breadth-first from a given state: (moves or None, complete). complete tells that every state the solver's
    moves reach was seen, so a None there proves the state a dead end (no winning line among the moves whose
    outcome the game fixes)."""
    path, complete, _ = search_stats(level, state, max_states)
    return path, complete


def search_stats(level, state, max_states=4000):
    """search_from, and the fewest vehicles left in the lot over the states it saw (how near a layout the solver
    cannot win comes to being won; the generator climbs on it)."""
    start, path = exit_closure(level, state, [])
    if solved(level, start):
        return path, True, 0
    seen = {start}
    fewest = sum(1 for p in start if p is not None)
    queue = collections.deque([(start, path)])
    while queue:
        if len(seen) >= max_states:
            return None, False, fewest
        st, path = queue.popleft()
        for i in range(len(level.vehicles)):
            if st[i] is None:
                continue
            for sg in (1, -1):
                nxt = move(level, st, i, sg)
                if nxt is None or (nxt[i] is None and not guards(level, st, i)):
                    continue
                nxt, p = exit_closure(level, nxt, path + [(i, sg)])
                if nxt in seen:
                    continue
                if solved(level, nxt):
                    return p, True, 0
                seen.add(nxt)
                fewest = min(fewest, sum(1 for q in nxt if q is not None))
                queue.append((nxt, p))
    return None, True, fewest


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


CAR_OUT_LEVELS = (6, 12, 26)
BOSS_LEVELS = (5, 10, 20, 30)
# The first levels teach one idea each: 1 the direction a vehicle leaves by, 2 a vehicle blocking another,
# 3 a walker's crossing, 4 an obstacle, 5 a boss level's move budget, 6 a car-out; 7 a first vehicle that has to
# be moved out of the way and back.
TEACHES = {1: "direction", 2: "blocking", 3: "walker", 4: "obstacle", 5: "boss move budget", 6: "car-out",
           7: "repositioning"}


def plan(k):
    """What level k (1-based) asks for: lot, vehicles, obstacles, walkers, the range of repositioning moves and of
    dependency depth its shortest solution must have, and whether a first move must lead into a dead end
    (True), must not (False), or either (None)."""
    if k <= 7:
        table = {  # lot, vehicles, obstacles, walkers, repositioning, depth, dead end
            2: (0, 5, 0, 0, (0, 0), (3, 4), False),
            3: (0, 5, 0, 1, (0, 0), (2, 3), False),
            4: (0, 6, 2, 0, (0, 0), (3, 4), False),
            5: (0, 6, 0, 0, (0, 0), (3, 4), False),
            6: (0, 7, 0, 0, (0, 1), (2, 4), False),
            7: (1, 7, 1, 0, (1, 1), (2, 4), None),
        }
        return table[k]
    lot = 1 if k <= 17 else 2
    vehicles = min(20, 7 + ((k - 8) * 13) // 22)
    hurdles = min(6, 3 + k // 6)
    walkers = 1 if k < 16 else 2
    # at least one repositioning move, more allowed as the levels go on; dependency depth from 3 to 7
    dep = 3 + ((k - 8) * 4 + 11) // 22
    rep = (1, 1) if k < 16 else (1, 2) if k < 22 else (2, 3)
    return lot, vehicles, hurdles, walkers, rep, (dep, dep + 2), True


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


def quick_figures(level, sol):
    """The repositioning moves and the dependency depth of a solution (depth_figures without the first moves)."""
    reposition = sum(1 for idx in range(len(sol)) if not exits_at(level, sol, idx))
    return reposition, dependency_depth(level, sol)


def first_move_figures(level):
    """(share of first swipes into a dead end, share of first swipes that lose at once)."""
    start = initial_state(level)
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
            if not solved(level, nxt) and search_from(level, nxt, DEAD_END_STATES) == (None, True):
                dead += 1
    return round(dead / firsts, 3), round(losing / firsts, 3)


# Gadgets: small hand-made knots the generator plants in a lot (turned and mirrored at random) before it fills
# the rest. Cells are (column, row); vehicles are lists of cells from back to front.
# ASIDE: four vehicles that block one another in a ring, each with an obstacle on its other side; the ring
# opens only when V is first moved out of W's way (one repositioning move).
ASIDE = {"hurdles": [(0, 3), (3, 0), (4, 5), (6, 2)],
         "vehicles": {"V": [(2, 3), (3, 3)], "W": [(3, 1), (3, 2)], "Y": [(4, 3), (4, 4)], "Z": [(4, 2), (5, 2)]},
         "walkers": []}
# GUARD: the same ring, but what V is moved against is a car (X) standing between it and a walker's crossing.
# X is free to leave at the start; sent out first, it leaves V nothing to stop against but the crossing, and
# the level cannot be won any more (a dead end one swipe from the start).
GUARD = {"hurdles": [(4, 0), (5, 5), (7, 2)],
         "vehicles": {"X": [(1, 3), (1, 4)], "V": [(3, 3), (4, 3)], "W": [(4, 1), (4, 2)], "Y": [(5, 3), (5, 4)],
                      "Z": [(5, 2), (6, 2)]},
         "walkers": [[(0, 3), (0, 4), (0, 5)]]}


def plant(level, gadget, rng, taken):
    """Places a gadget at a random turn, mirror and offset where all its cells are free; False when none fits."""
    cells = list(gadget["hurdles"]) + [c for v in gadget["vehicles"].values() for c in v] + \
        [c for w in gadget["walkers"] for c in w]
    transforms = [(sw, fx, fy) for sw in (False, True) for fx in (1, -1) for fy in (1, -1)]
    rng.shuffle(transforms)
    for sw, fx, fy in transforms:
        def tf(c, sw=sw, fx=fx, fy=fy):
            x, y = (c[1], c[0]) if sw else c
            return fx * x, fy * y
        pts = [tf(c) for c in cells]
        x0, y0 = min(p[0] for p in pts), min(p[1] for p in pts)
        w, h = max(p[0] for p in pts) - x0 + 1, max(p[1] for p in pts) - y0 + 1
        if w > level.cols or h > level.rows:
            continue
        offsets = [(ox, oy) for ox in range(level.cols - w + 1) for oy in range(level.rows - h + 1)]
        rng.shuffle(offsets)
        for ox, oy in offsets:
            def at(c, tf=tf, ox=ox, oy=oy, x0=x0, y0=y0):
                x, y = tf(c)
                return x - x0 + ox, y - y0 + oy
            if any(at(c) in taken for c in cells):
                continue
            for c in gadget["hurdles"]:
                t = rng.choice((0, 1, 3))
                level.hurdles.append({"t": t, "cell": at(c), "yaw": 0, "fixed": True})
            for name, vc in gadget["vehicles"].items():
                occ = sorted(at(c) for c in vc)
                axis = "x" if occ[0][1] == occ[1][1] else "z"
                t = rng.choice((0, 1, 2, 3, 4, 5, 6))
                c, r = occ[0]
                if axis == "z":
                    lane, pos = level.cell_center(c, 0)[0], level.zb + (r + len(occ) / 2.0) * CELL
                else:
                    lane, pos = level.cell_center(0, r)[1], level.xl + (c + len(occ) / 2.0) * CELL
                level.vehicles.append({"t": t, "axis": axis, "sign": rng.choice((1, -1)), "lane": lane,
                                       "pos": round(pos, 3), "cells": occ, "fixed": True, "role": name})
            for j, wc in enumerate(gadget["walkers"]):
                level.walkers.append({"t": len(level.walkers) % 2, "cells": [at(c) for c in wc], "fixed": True})
            taken.update(at(c) for c in cells)
            return True
    return False


def trapped(level, i):
    """Whether vehicle i has an obstacle or a crossing first in both directions (it could never leave)."""
    state = initial_state(level)
    return all(first_hit(level, state, i, s) in ("hurdle", "walker") for s in (1, -1))


def place_free_vehicle(level, rng, t, taken):
    """place_vehicle, refusing a place where the vehicle could never leave."""
    for _ in range(6):
        if not place_vehicle(level, rng, t, taken):
            return False
        if not trapped(level, len(level.vehicles) - 1):
            return True
        v = level.vehicles.pop()
        taken.difference_update(v["cells"])
    return False


def random_layout(k, rng, fewer=0):
    lot, nv, nh, nw, rep_range, _, dead_wanted = plan(k)
    nv -= fewer
    lvl = Level(lot)
    lvl.car_out = k in CAR_OUT_LEVELS
    lvl.boss = k in BOSS_LEVELS
    taken = set()
    planted = rep_range[0] > 0 and plant(lvl, GUARD if dead_wanted else ASIDE, rng, taken)
    if lvl.car_out:
        if planted:
            # the car-out car is the knot's V: it has to be moved aside before the ring can open for it
            next(v for v in lvl.vehicles if v.get("role") == "V")["t"] = CAR_OUT
        else:
            place_vehicle(lvl, rng, CAR_OUT, taken)
    while sum(1 for h in lvl.hurdles) < nh:
        free = [(c, r) for c in range(lvl.cols) for r in range(lvl.rows) if (c, r) not in taken]
        cell = rng.choice(free)
        t = rng.choice(BLOCKING_HURDLES)
        lvl.hurdles.append({"t": t, "cell": cell, "yaw": rng.choice((0, 90)) if t == 2 else 0})
        taken.add(cell)
    for j in range(len(lvl.walkers), nw):
        place_walker(lvl, rng, taken, j % 2)
    while len(lvl.vehicles) < nv:
        if not place_free_vehicle(lvl, rng, template_for(rng, k), taken):
            break
    return lvl


def mutate(lvl, k, rng):
    """A copy of the layout with one vehicle, obstacle or walker placed anew."""
    new = Level(lvl.lot)
    new.car_out, new.boss = lvl.car_out, lvl.boss
    new.vehicles = [dict(v) for v in lvl.vehicles]
    new.hurdles = [dict(h) for h in lvl.hurdles]
    new.walkers = [dict(w) for w in lvl.walkers]
    roll = rng.random()
    if roll < 0.7 or not (new.hurdles or new.walkers):
        movable = [i for i, v in enumerate(new.vehicles) if v["t"] != CAR_OUT and not v.get("fixed")]
        if not movable:
            return new
        i = rng.choice(movable)
        old = new.vehicles.pop(i)
        taken = free_cells(new)
        t = old["t"] if rng.random() < 0.5 else (template_for(rng, k) if old["t"] != CAR_OUT else CAR_OUT)
        if not place_free_vehicle(new, rng, t, taken):
            new.vehicles.append(old)
        else:
            # keep the index order (the first vehicles are the tutorial's)
            new.vehicles.insert(i, new.vehicles.pop())
    elif roll < 0.9 and any(not h.get("fixed") for h in new.hurdles):
        j = rng.choice([j for j, h in enumerate(new.hurdles) if not h.get("fixed")])
        new.hurdles.pop(j)
        taken = free_cells(new)
        free = [(c, r) for c in range(new.cols) for r in range(new.rows) if (c, r) not in taken]
        t = rng.choice(BLOCKING_HURDLES)
        new.hurdles.insert(j, {"t": t, "cell": rng.choice(free), "yaw": rng.choice((0, 90)) if t == 2 else 0})
    elif any(not w.get("fixed") for w in new.walkers):
        j = rng.choice([j for j, w in enumerate(new.walkers) if not w.get("fixed")])
        w = new.walkers.pop(j)
        taken = free_cells(new)
        if place_walker(new, rng, taken, w["t"]):
            new.walkers.insert(j, new.walkers.pop())
        else:
            new.walkers.insert(j, w)
    return new


def miss(value, rng_):
    lo, hi = rng_
    return lo - value if value < lo else value - hi if value > hi else 0


def score(lvl, k):
    """How far a layout is from what level k asks for (0: all of it), with its solution (None while unsolved)."""
    _, nv, _, nw, rep_range, dep_range, dead_wanted = plan(k)
    sol, _, fewest = search_stats(lvl, initial_state(lvl))
    if sol is None:
        # Not won: as near as the solver came, when a goal needs a vehicle moved out of the way first
        return (30 + 3 * fewest, None) if rep_range[0] > 0 else None
    if lvl.car_out:
        sol = shortest(lvl, len(sol), max_states=20000)[0] or sol
    rep, dep = quick_figures(lvl, sol)
    bad = 10 * miss(rep, rep_range) + 3 * miss(dep, dep_range) + 5 * max(0, nv - len(lvl.vehicles))
    if bad == 0:
        figs = first_move_figures(lvl)
        if dead_wanted is True and figs[0] <= 0:
            bad += 4
        if dead_wanted is False and figs[0] > 0:
            bad += 4
        if nw and figs[1] <= 0:
            bad += 2   # a walker whose crossing no first swipe meets teaches nothing
        if k == 4 and not any(first_hit(lvl, initial_state(lvl), i, sg) == "hurdle"
                              for i in range(len(lvl.vehicles)) for sg in (1, -1)):
            bad += 2   # the obstacle level: an obstacle closes a way out
    else:
        bad += 4
    return bad, sol


def generate(k, rng, budget_s):
    """Climbs from random layouts towards what plan(k) asks for: a mutation that brings the layout no further
    from the goal is kept; after many that do not help, a fresh layout. Returns the best (level, solution)."""
    deadline = time.time() + budget_s
    best = None
    fewer = 0
    while time.time() < deadline or best is None:
        if best is None and time.time() > deadline:
            fewer = 1 + int((time.time() - deadline) / 15)   # nothing won yet: one vehicle fewer every 15 s
        cur = random_layout(k, rng, fewer)
        got = score(cur, k)
        if got is None:
            continue
        stale = 0
        while stale < 150 and time.time() < deadline:
            cand = mutate(cur, k, rng)
            res = score(cand, k)
            if res is None:
                stale += 1
                continue
            if res[0] <= got[0]:
                stale = 0 if res[0] < got[0] else stale + 1
                cur, got = cand, res
                if got[0] == 0:
                    break
            else:
                stale += 1
        if got[1] is not None and (best is None or got[0] < best[0]):
            best = (got[0], cur, got[1])
        if best is not None and best[0] == 0:
            break
    return best[1], best[2]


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
        n = vehicle_dims(t)[0]
        if axis == "z":
            c, r0 = int(round((lane - lvl.xl) / CELL - 0.5)), int(round((pos - lvl.zb) / CELL - n / 2.0))
            cells = [(c, r0 + j) for j in range(n)]
        else:
            r, c0 = int(round((lane - lvl.zb) / CELL - 0.5)), int(round((pos - lvl.xl) / CELL - n / 2.0))
            cells = [(c0 + j, r) for j in range(n)]
        lvl.vehicles.append({"t": t, "axis": axis, "sign": sign, "lane": lane, "pos": pos, "cells": cells})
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
    missed = depth_goals_missed(all_figures, folder)
    for m in missed:
        print("goal missed:", m, "FAILED")
    if not missed:
        print("all depth goals met")
    return ok and not missed


def depth_goals_missed(figures, folder):
    """The depth goals the records miss: from level 8 on every level but a car-out needs a repositioning move and
    has a first move into a dead end; dependency depth and repositioning rise (over the levels that are not
    car-outs, their means over levels 1-10, 11-20 and 21-30 never fall and the last is above the first); levels
    1-7 teach one idea each."""
    out = []
    recs = {}
    for k in sorted(figures):
        with open(os.path.join(folder, "level_%02d.json" % k)) as f:
            recs[k] = json.load(f)
    for k in sorted(figures):
        car_out = recs[k]["isCarOutLevel"]
        d = figures[k]
        if k >= 8 and not car_out and d["repositioningMoves"] < 1:
            out.append("level %d needs no repositioning move" % k)
        if k >= 8 and not car_out and d["deadEndFirstMoves"] <= 0:
            out.append("level %d has no first move into a dead end" % k)
    if len(figures) == 30:
        for key, name in (("dependencyDepth", "dependency depth"), ("repositioningMoves", "repositioning")):
            means = []
            for lo in (1, 11, 21):
                vals = [figures[k][key] for k in range(lo, lo + 10) if not recs[k]["isCarOutLevel"]]
                means.append(sum(vals) / len(vals))
            # rises: no third below the one before, the last above the first
            if not (means[0] <= means[1] <= means[2] and means[0] < means[2]):
                out.append("%s does not rise: means %s over levels 1-10, 11-20, 21-30" % (
                    name, ", ".join("%.2f" % m for m in means)))
        out += teaching_missed(recs, figures)
    return out


def teaching_missed(recs, figures):
    """Levels 1-6 teach one idea each (see TEACHES)."""
    out = []

    def kinds(r):
        return (len(r["hurdlePrefabIndexArr"]) - sum(1 for t in r["hurdlePrefabIndexArr"] if t == MANHOLE),
                len(r["characterPrefabIndexArr"]), r["isBossLevel"], r["isCarOutLevel"])
    want = {1: (0, 0, False, False), 2: (0, 0, False, False), 3: (0, 1, False, False), 4: (None, 0, False, False),
            5: (0, 0, True, False), 6: (0, 0, False, True)}
    for k, (h, w, boss, car_out) in want.items():
        got = kinds(recs[k])
        if (h is not None and got[0] != h) or (h is None and got[0] < 1) or got[1:] != (w, boss, car_out):
            out.append("level %d does not teach %s alone (obstacles, walkers, boss, car-out: %s)" % (k, TEACHES[k], got))
    d = figures
    if d[1]["dependencyDepth"] != 1:
        out.append("level 1 (direction) has vehicles waiting for others")
    if d[2]["dependencyDepth"] < 2:
        out.append("level 2 (blocking) has no vehicle blocked by another")
    if d[3]["losingFirstMoves"] <= 0:
        out.append("level 3 (walker) has no first swipe onto the walker's crossing")
    for k in range(1, 7):
        if d[k]["repositioningMoves"] and not recs[k]["isCarOutLevel"]:
            out.append("level %d needs a repositioning move before level 7 teaches it" % k)
    if d[7]["repositioningMoves"] < 1:
        out.append("level 7 (repositioning) needs no repositioning move")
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
             "of the first swipes after which the level cannot be won (proved by searching every state they lead to), or",
             "that drive onto a walker's crossing. Levels 1-7 teach: " + ", ".join(
                 "%d %s" % (k, TEACHES[k]) for k in sorted(TEACHES)) + ".", "",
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


def add_manhole(lvl, k, rng):
    """From level 5 on a manhole on a free cell: scenery that reacts to the cars (it blocks nothing)."""
    if k < 5 or any(h["t"] == MANHOLE for h in lvl.hurdles):
        return
    taken = free_cells(lvl)
    free = [(c, r) for c in range(lvl.cols) for r in range(lvl.rows) if (c, r) not in taken]
    if free:
        lvl.hurdles.append({"t": MANHOLE, "cell": rng.choice(free), "yaw": 0})


def build(k):
    """Level k's layout and solution, from its own seed."""
    rng = random.Random(1000 + k)
    if k == 1:
        lvl = first_level()
        sol = solve(lvl)
    else:
        lvl, sol = generate(k, rng, BUDGET_S)
    if lvl.car_out:
        # Only the car-out car has to leave: store the fewest swipes that send it out.
        short, _ = shortest(lvl, len(sol), max_states=CAR_OUT_STATES)
        sol = short or sol
    add_manhole(lvl, k, rng)
    cells = [c for v in lvl.vehicles for c in v["cells"]]
    assert len(cells) == len(set(cells)), "level %d: vehicles overlap" % k
    return k, record(lvl, sol, k), (lvl.lot, len(lvl.vehicles), len(lvl.hurdles), len(lvl.walkers))


BUDGET_S = 45.0   # the most seconds the climb spends on one level


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    folder = os.path.join(root, "content", "levels", "parkingjam")
    if "--check" in sys.argv:
        sys.exit(0 if check(folder) else 1)
    if "--figures" in sys.argv:
        write_depth_docs(root, folder)
        return
    only = [int(a) for a in sys.argv[1:] if a.isdigit()] or list(range(1, 31))
    os.makedirs(folder, exist_ok=True)
    import multiprocessing
    with multiprocessing.Pool(4) as pool:
        for k, rec, (lot, nv, nh, nw) in pool.imap_unordered(build, only):
            with open(os.path.join(folder, "level_%02d.json" % k), "w") as f:
                json.dump(rec, f, indent=1)
                f.write("\n")
            d = rec["depth"]
            print("level %2d: lot %d, %2d vehicles, %d obstacles, %d walkers, %2d swipes, %d repositioning, depth %d, "
                  "dead-end %.2f, losing %.2f%s%s" % (
                      k, lot, nv, nh, nw, d["shortestSwipes"], d["repositioningMoves"], d["dependencyDepth"],
                      d["deadEndFirstMoves"], d["losingFirstMoves"], " car-out" if rec["isCarOutLevel"] else "",
                      " boss" if rec["isBossLevel"] else ""), flush=True)
    write_depth_docs(root, folder)


if __name__ == "__main__":
    main()
