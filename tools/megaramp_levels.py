#!/usr/bin/env python3
"""Writes the fifteen MegaRamp levels (content/levels/megaramp/level_NN.json) as compact piece lists; the game's
track builder turns them into meshes and colliders when a level is played (driving/track/track_builder.hpp lists the
pieces and their fields).

Difficulty rises through the set: the first three levels have a wider road, wide bends and the cornering assist
(a first bend, a first hill, a first jump), the last is the grand finale, and the ones between are played in the
order the novice bot of tools/difficulty_curve.py finds them (ORDER below): drops, bridges and leaps before beams and
loops, which new players find hardest. Every jump's gap names the speed its landing is matched to; the run-up
before it is long enough to reach that speed. The first levels carry tutorial hints ("hint" on a piece: shown on
the HUD as the car comes near it). Each level is proven by a test that lets
the autopilot drive it through the keys. Run from the repository root: python3 tools/megaramp_levels.py
"""
import json
import math
import os

from level_par import par_of

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def S(length, **kw):
    return dict(type="straight", length=length, **kw)


def R(length, rise, **kw):
    return dict(type="ramp", length=length, rise=rise, **kw)


def C(radius, angle, **kw):
    return dict(type="curve", radius=radius, angle=angle, **kw)


def B(radius, angle, bank, **kw):
    return dict(type="bank", radius=radius, angle=angle, bank=bank, **kw)


def K(length, angle, **kw):
    return dict(type="kicker", length=length, angle=angle, **kw)


def G(length, speed, **kw):
    return dict(type="gap", length=length, speed=speed, **kw)


def M(drop, slope=35, **kw):
    return dict(type="megaramp", drop=drop, slope=slope, **kw)


def L(radius, **kw):
    # The exit lies 9 m to the side of the entry on every level, whatever its road's width.
    return dict(type="loop", radius=radius, shift=9, speed=27, **kw)


def BR(length, width=5, **kw):
    return dict(type="bridge", length=length, width=width, **kw)


def BM(length, width=2.6, **kw):
    return dict(type="beam", length=length, width=width, **kw)


def F(instruction="Drive through the finish gate!", **kw):
    return dict(type="finish", instruction=instruction, **kw)


LEVELS = [
    ("Warm Up", 100, 20, [S(50, coins=4), R(60, 4, star=True), S(30, coins=3), C(90, 50, speed=24.5, coins=3, hint="Steer right!"),
                          S(40, nitro=True, hint="Hold NOS!"),
                          F("Drive to the finish line!")]),
    ("Easy Rider", 120, 20, [S(40, coins=3), R(60, 5), S(20, star=True), R(60, -5), C(110, -45, speed=25, coins=4, hint="Steer left!"), S(60),
                             B(110, 45, 14, speed=25, coins=4, hint="Steer right!"), S(40, coins=3), F()]),
    ("First Flight", 150, 20, [S(70, coins=4), K(10, 12, hint="Let go of the gas to land"), G(12, 22, coins=4), S(30, star=True), C(65, 50, speed=22), S(30, coins=3), F()]),
    ("Drop In", 180, 32, [S(30), M(16, 25, coins=3), S(40, coins=3), K(10, 14), G(14, 25, coins=4), S(30, star=True), C(40, -60),
                          S(30, nitro=True), F()]),
    ("Loop de Loop", 200, 20, [S(90, coins=5), L(10, coins=4), S(70, star=True), C(55, 70, coins=3), S(40), F()]),
    ("Narrow Bridge", 220, 24, [S(40, coins=3), BR(60, 5.5, coins=5), S(30, checkpoint=True), C(45, -60), S(85, nitro=True),
                                K(10, 14), G(14, 25, coins=4), S(30, star=True), F()]),
    ("Beam Walk", 250, 22, [S(40, coins=3), BM(40, 3.0, coins=5), S(40, checkpoint=True, star=True), C(40, 60), S(70, coins=3),
                            L(9, coins=3), S(40), F()]),
    ("Mega Drop", 280, 62, [S(30), M(40, 35, coins=4), S(50, coins=3), K(12, 16), G(26, 30, coins=5), S(40, star=True),
                            B(45, -50, 15, coins=3), S(30), F()]),
    ("Double Trouble", 300, 26, [S(60, coins=3), K(10, 14), G(14, 25, coins=3), S(40, checkpoint=True), C(45, 60), S(80, nitro=True),
                                 L(10, coins=4), S(30, star=True), K(10, 12), G(12, 23, coins=3), S(30), F()]),
    ("Banked Thunder", 330, 26, [S(50, coins=3), B(45, 90, 18, coins=5), S(40), B(45, -90, 18, coins=5), S(60, checkpoint=True),
                                 L(11, coins=4), S(85, star=True), K(10, 14), G(14, 25, coins=4), S(30), F()]),
    ("Sky Bridge", 360, 40, [S(40, coins=3), BR(70, 5, coins=5), S(30, checkpoint=True), K(10, 14), G(14, 25, coins=4),
                             S(30), C(45, 60), BM(35, 3.2, coins=4, star=True), S(40), M(14, 25), S(40), F()]),
    ("Twin Loops", 400, 24, [S(90, coins=4), L(10, coins=3), S(60, checkpoint=True), L(11, coins=3), S(40, star=True), B(50, -60, 15),
                             S(60, nitro=True), K(10, 14), G(14, 25, coins=4), S(30), F()]),
    ("Canyon Leap", 440, 70, [S(30), M(45, 38, coins=4), S(60, coins=3), K(12, 14), G(22, 29, coins=6), S(40, checkpoint=True, star=True),
                              C(45, 60), S(90), K(10, 14), G(14, 25, coins=4), S(30), F()]),
    ("Gauntlet", 480, 45, [S(40, coins=3), M(18, 25), S(40), K(10, 14), G(15, 26, coins=3), S(40, checkpoint=True),
                           BR(50, 5, coins=4), C(45, -60), S(70, nitro=True), L(10, coins=4), S(40, checkpoint=True, star=True),
                           C(50, 90, coins=4), S(40), BM(30, 3.2, coins=3), S(60), K(10, 14), G(14, 25, coins=4), S(30), F()]),
    ("Grand Finale", 550, 80, [S(30), M(45, 35, coins=4), S(50), K(12, 14), G(20, 28, coins=5), S(40, checkpoint=True),
                               C(45, 60, coins=3), S(80, nitro=True), L(11, coins=4), S(40, checkpoint=True), BR(50, 5, coins=4),
                               B(45, -90, 16), S(95, star=True), K(10, 14), G(14, 25, coins=4), S(40, checkpoint=True),
                               BM(30, 3.2, coins=3), S(80), L(10, coins=3), S(40), F("The final gate: bring it home!")]),
]


# The first levels are for learning: a wider road, so a new player's wobbles stay on it.
WIDTH = {1: 14, 2: 14, 3: 12}
# Then the road narrows level by level, to about 9.5 m for the last ones.
LATER_WIDTH = {n: round(12.3 - 0.18 * n, 1) for n in range(4, 16)}
# How much of the keys' lock the assist of those levels steers with between the player's presses: enough to
# settle a car a hold turned too far or taps turned too little, not enough to take a bend on its own.
STEER_ASSIST = 0.65


# The sideways pull (m/s²) a bend's speed asks of the tyres, where a level does not name the speed itself.
BEND_PULL = {"curve": 6.0, "bank": 6.5}


# The order they are played in: the first three and the finale stay; between them the levels go by how often
# the novice bot wins them (tools/difficulty_curve.py), easiest first. Loops are what new players find hardest.
ORDER = ["Warm Up", "Easy Rider", "First Flight", "Drop In", "Narrow Bridge", "Sky Bridge", "Canyon Leap", "Mega Drop",
         "Double Trouble", "Banked Thunder", "Beam Walk", "Gauntlet", "Twin Loops", "Loop de Loop", "Grand Finale"]
REWARDS = [100, 120, 150, 180, 200, 220, 250, 280, 300, 330, 360, 400, 440, 480, 550]


def main():
    out_dir = os.path.join(ROOT, "content/levels/megaramp")
    os.makedirs(out_dir, exist_ok=True)
    by_name = {lv[0]: lv for lv in LEVELS}
    for i, key in enumerate(ORDER):
        name, _, height, pieces = by_name[key]
        reward = REWARDS[i]
        for p in pieces:
            # Bends are built for a speed a player on the keys holds through them (the track's own default asks
            # 8 m/s² of the tyres, nearly all a held key gives at that speed).
            if p["type"] in ("curve", "bank") and "speed" not in p:
                p["speed"] = round(math.sqrt(BEND_PULL[p["type"]] * p["radius"]), 1)
        level = {"name": name, "coinsReward": reward, "giveReward": True, "start": {"height": height},
                 "spawn": {"piece": 0, "at": 6}, "par": par_of("MegaRamp", i + 1), "pieces": pieces}
        level["width"] = WIDTH[i + 1] if i + 1 in WIDTH else LATER_WIDTH[i + 1]
        if i + 1 in WIDTH:
            level["assist"] = 1  # the cornering assist eases the gas before a bend taken too fast
            level["steerAssist"] = STEER_ASSIST  # and steers along the road while neither Left nor Right is held
        path = os.path.join(out_dir, "level_%02d.json" % (i + 1))
        with open(path, "w") as f:
            f.write("{\n")
            head = {k: v for k, v in level.items() if k != "pieces"}
            for k, v in head.items():
                f.write(' "%s": %s,\n' % (k, json.dumps(v)))
            f.write(' "pieces": [\n')
            f.write(",\n".join("  " + json.dumps(p) for p in pieces))
            f.write("\n ]\n}\n")
    print("wrote %d levels to %s" % (len(LEVELS), out_dir))


if __name__ == "__main__":
    main()
