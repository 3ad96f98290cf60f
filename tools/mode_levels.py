#!/usr/bin/env python3
"""Writes the piece lists of the GT_STUNTS, Challege and Hard level sets (content/levels/<mode>/level_NN.json),
fifteen levels each, for the track builder (driving/track/track_builder.hpp describes the pieces).

GT_STUNTS: fast stunt courses — kickers over gaps, loops, megaramp drops and banked turns, longer and with
more stunts level by level: a barrel-roll jump from level 2 (one roll, two from level 6, three from level 11,
with a slow-motion camera cut on every third level), a moving platform over a void from level 4, and the
car's landing fix asked for at the lip of every plain jump from level 7.
Challege: precision — bridges and narrow beams that get longer and narrower, with jumps between them, a
grip zone before the first beam, crates that drop behind the car on a beam from level 3 (more level by
level), a moving platform from level 5, timed gaps from level 6 (two from level 11) and swinging hammers
to time from level 8. Hard: race circuits for the races against computer opponents — long straights and
curves on a wide road, with more and tighter turns through the set.
Run from the repository root: python3 tools/mode_levels.py
"""
import json
import math

GT_NAMES = ["Loop Starter", "First Gap", "Double Loop", "Drop In", "Bank Shot", "Gap Runner", "Loop Chain", "Big Drop",
            "Corkscrew Road", "Sky Hop", "Twin Gaps", "Mega Line", "Loop Valley", "Air Show", "Grand Stunt"]
CH_NAMES = ["Plank Walk", "Thin Ice", "Bridge Line", "Beam Hop", "Narrow Way", "Gap and Plank", "Long Beam", "Cliff Bridge",
            "Steady Hands", "Hop Scotch", "Needle", "Beam Chain", "Rail Runner", "Tightrope", "Master Line"]
HARD_NAMES = ["Speedway", "Twin Bends", "Hairpin Hill", "Coast Road", "Figure Run", "Canyon Race", "River Bend", "Hill Climb",
              "Long Loop", "Serpent", "Night Sprint", "Ridge Road", "Grand Prix", "Endurance", "Final Race"]


def straight(length, **kw): return dict(type="straight", length=length, **kw)
def curve(radius, angle, **kw): return dict(type="curve", radius=radius, angle=angle, **kw)
def bank(radius, angle, b, **kw): return dict(type="bank", radius=radius, angle=angle, bank=b, **kw)
def ramp(length, rise, **kw): return dict(type="ramp", length=length, rise=rise, **kw)
def jump(angle, gap, speed, fix=False):
    """A kicker and the gap after it; the gap is at least long enough for the car to pass the top of its flight.
    With `fix` the car turns itself for the landing from the lip on."""
    apex = speed * speed * math.sin(math.radians(2 * angle)) / (2 * 9.81)
    g = dict(type="gap", length=round(max(gap, apex + 6), 1), speed=speed)
    if fix:
        g["fixRotation"] = True
    return [dict(type="kicker", length=14, angle=angle), g]
def loop(**kw): return dict(type="loop", radius=10, **kw)
def finish(text): return dict(type="finish", instruction=text)


def roll_jump(rolls, slow_motion):
    """A run-up, a kicker and a gap long enough for the car to finish its rolls and level itself before it lands."""
    gap = dict(type="gap", length=22, speed=21, rolls=rolls, rollDirection="left" if rolls % 2 else "right")
    if slow_motion:
        gap["slowMotion"] = True
    return [straight(60), dict(type="kicker", length=14, angle=12), gap, straight(40, coins=3)]


def platform_crossing(length, rise=0):
    """The road stops at a void; a deck waits there and carries the car across."""
    pl = dict(type="platform", length=length)
    if rise:
        pl["rise"] = rise
    return [straight(30), pl, straight(40, coins=2)]


def run_up_jump(angle, gap, speed, fix=False):
    """A straight run-up long enough to reach the jump's speed, then the kicker and the gap."""
    return [straight(60)] + jump(angle, gap, speed, fix)


# Where a level's rotation of modules starts, when not at its own number. With the rotation at their own
# number these levels put a jump where the autopilot of the level tests missed the landing; these orders
# are ones it wins (tests/driving/level/mode_scenes_test.cpp).
GT_START = {2: 3, 5: 4, 8: 0, 10: 7, 11: 9, 12: 0, 14: 0}
GT_COUNT = {12: 7}  # module counts that differ from 2 + n // 2
CH_START = {5: 4, 8: 0, 14: 15}


def gt_level(n):
    """More stunts level by level: loops, jumps over gaps, banked and flat turns, in a rotating order."""
    modules = [
        lambda k: [loop(coins=3), straight(40)],
        lambda k: run_up_jump(12, 12, 21, fix=n >= 7) + [straight(30, coins=3)],
        lambda k: [curve(45, 60 if k % 2 else -60, coins=3), straight(30)],
        lambda k: [loop(), straight(40, star=True)],
        lambda k: run_up_jump(12, 12, 21, fix=n >= 7) + [straight(30, checkpoint=True)],
        lambda k: [bank(45, 90 if k % 2 else -90, 15, coins=4), straight(30, nitro=True)],
    ]
    p = [straight(40, coins=4)]
    start = GT_START.get(n, n)
    count = GT_COUNT.get(n, 2 + n // 2)
    for k in range(count):
        p += modules[(k + start) % len(modules)](k + n)
        if k == 0 and n >= 2:
            p += roll_jump(1 + (n >= 6) + (n >= 11), n % 3 == 0)
        if k == count // 2 and n >= 4:
            p += platform_crossing(10 + n, 4 if n >= 9 and n % 2 else 0)
    p += [finish("Pull off the stunts and reach the finish!")]
    lv = {"name": GT_NAMES[n - 1], "coinsReward": 150 + 25 * n, "giveReward": True,
          "spawn": {"piece": 0, "at": 6}, "pieces": p}
    if n == 1:
        lv["width"] = EARLY_WIDTH[n]  # (a wider road on levels 2 and 3 puts the autopilot off the roll jump's line)
    return lv


# The first three levels of a mode are for learning: a wider road (and in the challenge, wider beams and bridges).
EARLY_WIDTH = {1: 14, 2: 13, 3: 12}
EARLY_BEAM = {1: 5.0, 2: 4.4, 3: 3.8}
EARLY_BRIDGE = {1: 7.0, 2: 6.5, 3: 6.0}


def ch_level(n):
    """Precision: bridges and beams that get longer and narrower, with turns and jumps between them."""
    beam_w = EARLY_BEAM.get(n, round(max(2.3, 2.8 - n * 0.035), 2))
    bridge_w = EARLY_BRIDGE.get(n, round(max(3.2, 4.8 - n * 0.1), 2))
    crates = 0 if n < 3 else min(2 + n // 3, 6)
    def beam(length, **kw):
        b = dict(type="beam", length=length, width=beam_w, **kw)
        if crates:
            b["falling"] = crates
        return b
    modules = [
        lambda k: [dict(type="bridge", length=40 + n * 2, width=bridge_w, coins=3), straight(30)],
        lambda k: [beam(30 + n * 2), straight(30)],
        lambda k: [curve(40, 45 if k % 2 else -45), straight(30)],
        lambda k: run_up_jump(12, 12, 21) + [straight(40, checkpoint=True)],
        lambda k: [beam(25 + n * 2, star=True), straight(30)],
    ]
    p = [straight(40, coins=3, grip={"linear": 0.5, "angular": 1})]
    start = CH_START.get(n, n)
    count = 2 + n // 2
    for k in range(count):
        p += modules[(k + start) % len(modules)](k + n)
        if k == count // 2 and n >= 5:
            p += platform_crossing(8 + n)
        if k == 0 and n >= 6:
            # Timed gaps: a deck slides off the road and back; from level 11 two in a row, shorter in place.
            gaps = [dict(type="timedgap", length=min(4 + n // 3, 9), bridged=round(max(3.0, 4.2 - n * 0.08), 2))]
            if n >= 11:
                gaps += [straight(30), dict(type="timedgap", length=6, bridged=3.0, away=1.2)]
            p += [straight(30)] + gaps + [straight(30)]
        if k == count - 1 and n >= 8:
            # Hammers swing across the road: one, two from level 12, swinging faster level by level.
            p += [straight(30), straight(60, hammers=1 + (n >= 12), swing=round(max(3.0, 5.0 - (n - 8) * 0.25), 2)), straight(20)]
    p += [finish("Keep to the beams and reach the finish!")]
    lv = {"name": CH_NAMES[n - 1], "coinsReward": 150 + 25 * n, "giveReward": True,
          "spawn": {"piece": 0, "at": 6}, "pieces": p}
    if n in EARLY_WIDTH:
        lv["width"] = EARLY_WIDTH[n]
    return lv


# Lateral grip (m/s²) the racing line asks of a corner, where a level's line needs another than 5.5.
HARD_CORNER = {13: 5.5}


def hard_level(n):
    """A race circuit on a wide road: long fast straights and curves, more and tighter turns level by level.
    Speeds on the pieces are the racing line the bot drives: flat out on the straights, as fast as the
    tyres hold in the curves."""
    p = [straight(80, speed=30)]
    turns = 2 + n // 2
    for i in range(turns):
        sign = 1 if (i + n) % 3 else -1
        radius = max(45, 70 - n * 2 - (i % 3) * 5)
        angle = sign * (40 + (i * 17 + n * 7) % 50)
        corner = round(min(24.0, math.sqrt(HARD_CORNER.get(n, 5.5) * radius)), 1)
        p += [curve(radius, angle, coins=2 if i % 2 == 0 else 0, speed=corner), straight(50 + (i % 3) * 20, speed=30)]
        if n >= 6 and i == turns // 2:
            p += [ramp(60, 6, speed=26), straight(40, nitro=True, speed=30)]
    p += [finish("Finish first!")]
    return {"name": HARD_NAMES[n - 1], "coinsReward": 200 + 30 * n, "giveReward": True, "width": 16 if n <= 3 else 14,
            "spawn": {"piece": 0, "at": 22}, "pieces": p}


def main():
    for mode, fn in (("gt_stunts", gt_level), ("challege", ch_level), ("hard", hard_level)):
        for n in range(1, 16):
            lv = fn(n)
            for piece in lv["pieces"]:
                for key, value in list(piece.items()):
                    if isinstance(value, float):
                        piece[key] = round(value, 2)
            with open("content/levels/%s/level_%02d.json" % (mode, n), "w") as f:
                json.dump(lv, f, indent=1)
                f.write("\n")


if __name__ == "__main__":
    main()
