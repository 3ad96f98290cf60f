#!/usr/bin/env python3
"""Writes the piece lists of the GT_STUNTS, Challege and Hard level sets (content/levels/<mode>/level_NN.json),
fifteen levels each, for the track builder (driving/track_builder.hpp describes the pieces).

GT_STUNTS: fast stunt courses — kickers over gaps, loops, megaramp drops and banked turns, longer and with
more stunts level by level. Challege: precision — bridges and narrow beams that get longer and narrower,
with jumps between them. Hard: race circuits for the races against computer opponents — long straights and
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
def jump(angle, gap, speed):
    """A kicker and the gap after it; the gap is at least long enough for the car to pass the top of its flight."""
    apex = speed * speed * math.sin(math.radians(2 * angle)) / (2 * 9.81)
    return [dict(type="kicker", length=14, angle=angle), dict(type="gap", length=round(max(gap, apex + 6), 1), speed=speed)]
def loop(**kw): return dict(type="loop", radius=10, **kw)
def finish(text): return dict(type="finish", instruction=text)


def gt_level(n):
    p = [straight(40, coins=4)]
    k = n  # stunts grow with the level
    if n % 3 == 1:
        p += [loop(), straight(40, coins=3)]
    if n >= 2:
        p += jump(14 + min(n, 10), 12 + n, 24 + min(n, 8) * 0.5) + [straight(30, coins=3)]
    if n >= 3:
        p += [curve(45, 60 if n % 2 else -60, coins=3), straight(30)]
    if n >= 4 and n % 2 == 0:
        p += [dict(type="megaramp", drop=20 + n * 2), straight(40, nitro=True)]
    if n >= 5:
        p += [bank(40, 90 if n % 2 else -90, 20, coins=4), straight(30, star=True)]
    if n >= 6:
        p += [loop(coins=3), straight(40)]
    if n >= 8:
        p += jump(18, 16 + n // 2, 26) + [straight(30, checkpoint=True)]
    if n >= 10:
        p += [curve(30, -90 if n % 2 else 90), straight(30), loop(), straight(30)]
    if n >= 12:
        p += [ramp(50, 8), straight(20)] + jump(20, 20, 27) + [straight(30, coins=4)]
    if n >= 14:
        p += [bank(35, 120, 25), straight(30), loop(), straight(40, star=True)]
    p += [finish("Pull off the stunts and reach the finish!")]
    return {"name": GT_NAMES[n - 1], "coinsReward": 150 + 25 * n, "giveReward": True,
            "spawn": {"piece": 0, "at": 6}, "pieces": p}


def ch_level(n):
    narrow = max(2.0, 2.8 - n * 0.05)
    p = [straight(30, coins=3), dict(type="bridge", length=40 + n * 3, width=round(max(3.2, 5.0 - n * 0.12), 2)), straight(20)]
    if n >= 2:
        p += [dict(type="beam", length=30 + n * 4, width=round(narrow, 2), coins=3), straight(20)]
    if n >= 4:
        p += jump(12, 10 + n // 2, 22) + [straight(25, checkpoint=True)]
    if n >= 5:
        p += [curve(35, 45 if n % 2 else -45), dict(type="bridge", length=50, width=round(max(3.0, 4.6 - n * 0.1), 2), star=True), straight(20)]
    if n >= 7:
        p += [dict(type="beam", length=40 + n * 2, width=round(narrow, 2)), straight(20)]
    if n >= 9:
        p += [ramp(40, 6), dict(type="beam", length=35, width=round(narrow, 2), coins=3), straight(20)]
    if n >= 11:
        p += jump(14, 12, 23) + [dict(type="bridge", length=60, width=3.2), straight(20)]
    if n >= 13:
        p += [curve(30, -60 if n % 2 else 60), dict(type="beam", length=60, width=round(narrow, 2), star=True), straight(20)]
    p += [finish("Keep to the beams and reach the finish!")]
    return {"name": CH_NAMES[n - 1], "coinsReward": 150 + 25 * n, "giveReward": True,
            "spawn": {"piece": 0, "at": 6}, "pieces": p}


def hard_level(n):
    p = [straight(80)]
    turns = 2 + n // 2
    for i in range(turns):
        sign = 1 if (i + n) % 3 else -1
        radius = max(30, 70 - n * 2 - (i % 3) * 5)
        angle = sign * (40 + (i * 17 + n * 7) % 50)
        p += [curve(radius, angle, coins=2 if i % 2 == 0 else 0), straight(50 + (i % 3) * 20)]
        if n >= 6 and i == turns // 2:
            p += [ramp(60, 6), straight(40, nitro=True)]
    p += [finish("Finish first!")]
    return {"name": HARD_NAMES[n - 1], "coinsReward": 200 + 30 * n, "giveReward": True, "width": 14,
            "spawn": {"piece": 0, "at": 10}, "pieces": p}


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
