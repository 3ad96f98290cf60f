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
to time from level 8. Hard: race circuits for the races against computer opponents, with barriers along the
road, each with its own idea (hills, banked turns, chicanes, a road that narrows), harder through the set.
Run from the repository root: python3 tools/mode_levels.py
"""
import json
import math

from level_par import par_of

CH_NAMES = ["Plank Walk", "First Hop", "Bridge Line", "Beam Hop", "Narrow Way", "Gap and Plank", "Long Beam", "Cliff Bridge",
            "Steady Hands", "Hop Scotch", "Needle", "Beam Chain", "Rail Runner", "Tightrope", "Master Line"]
HARD_NAMES = ["Speedway", "Twin Bends", "Banked Bend", "Coast Road", "Figure Run", "Canyon Race", "River Bend", "Hill Climb",
              "Long Sweep", "Serpent", "Night Sprint", "Ridge Road", "Grand Prix", "Endurance", "Final Race"]


def straight(length, **kw): return dict(type="straight", length=length, **kw)
def curve(radius, angle, **kw): return dict(type="curve", radius=radius, angle=angle, **kw)
def bank(radius, angle, b, **kw): return dict(type="bank", radius=radius, angle=angle, bank=b, **kw)
def gt_bank(radius, angle, b):
    """A stunt course's banked turn, taken at a speed a player on the keys holds through it."""
    return bank(radius, angle, b, speed=round(math.sqrt(6.5 * radius), 1))
def ramp(length, rise, **kw): return dict(type="ramp", length=length, rise=rise, **kw)
def jump(angle, gap, speed, fix=False):
    """A kicker and the gap after it; the gap is at least long enough for the car to pass the top of its flight.
    With `fix` the car turns itself for the landing from the lip on."""
    apex = speed * speed * math.sin(math.radians(2 * angle)) / (2 * 9.81)
    g = dict(type="gap", length=round(max(gap, apex + 6), 1), speed=speed)
    if fix:
        g["fixRotation"] = True
    return [dict(type="kicker", length=14, angle=angle), g]
def loop(**kw): return dict(type="loop", radius=10, speed=27, **kw)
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


def run_up_jump(angle, gap, speed, fix=False, hint=None):
    """A straight run-up long enough to reach the jump's speed, then the kicker and the gap."""
    pieces = [straight(60)] + jump(angle, gap, speed, fix)
    if hint:
        pieces[1]["hint"] = hint
    return pieces


def megaramp(drop, slope, **kw): return dict(type="megaramp", drop=drop, slope=slope, **kw)
def loop_run(hint=None, **kw):
    """A long straight run-up to full speed, then a loop (a loop taken slow drops the car)."""
    run = straight(90)
    if hint:
        run["hint"] = hint  # at the start of the run-up, while there is still time to speed up
    return [run, loop(**kw), straight(40)]


# Each GT level has one idea of its own, named for it; the first three are wide and short, for learning.
GT_LEVELS = [
    ("First Jump", 14, [straight(40, coins=4)] + run_up_jump(12, 12, 21, hint="Let go of the gas to land") + [straight(40, coins=3), curve(60, 40), straight(30)]),
    ("Loop Starter", None, [straight(40, coins=4)] + loop_run(coins=3, hint="Full gas into the loop!") + [straight(30, star=True)]),
    ("Barrel Roll", 12, [straight(40, coins=4)] + roll_jump(1, False) + [straight(30, star=True)]),
    ("Drop In", 10, [straight(30), megaramp(16, 25, coins=3), straight(50, coins=3)] + run_up_jump(12, 12, 21) + [straight(30, star=True)]),
    ("Switchback", None, [straight(40, coins=4), curve(60, 90, coins=4), straight(40), curve(60, -90, coins=4), straight(30, nitro=True)]
     + run_up_jump(12, 12, 21) + [straight(30)]),
    ("Platform Ride", None, [straight(40, coins=4)] + run_up_jump(12, 12, 21) + [straight(30)] + platform_crossing(14) + [straight(30, star=True)]),
    ("Gap Runner", None, [straight(40, coins=4)] + run_up_jump(12, 12, 21, fix=True) + [straight(40, checkpoint=True)]
     + run_up_jump(12, 12, 21, fix=True) + [straight(40)] + run_up_jump(12, 12, 21, fix=True) + [straight(30, star=True)]),
    ("Big Drop", None, [straight(30), megaramp(40, 35, coins=4), straight(50, coins=3), dict(type="kicker", length=12, angle=16),
                       dict(type="gap", length=26, speed=30, coins=5), straight(40, star=True), curve(45, -50), straight(30)]),
    ("Double Loop", None, [straight(40, coins=4)] + loop_run(coins=3) + [straight(40, checkpoint=True)] + loop_run(coins=3)
     + [curve(45, 60), straight(30, star=True)]),
    ("Sky Hop", None, [straight(40, coins=4)] + platform_crossing(18, 4) + run_up_jump(12, 12, 21, fix=True) + [straight(40, checkpoint=True)]
     + platform_crossing(20) + [straight(30, star=True)]),
    ("Twin Rolls", None, [straight(40, coins=4)] + roll_jump(2, False) + [straight(30, checkpoint=True)] + roll_jump(2, True)
     + [gt_bank(45, 90, 15), straight(30)]),
    ("Mega Line", None, [straight(30), megaramp(30, 30, coins=4), straight(60, coins=3)] + loop_run(coins=3) + [straight(40, checkpoint=True)]
     + run_up_jump(12, 12, 21, fix=True) + [straight(30, star=True)]),
    ("Loop Valley", None, [straight(40, coins=4)] + loop_run() + [gt_bank(45, -90, 15) | dict(coins=4), straight(40, checkpoint=True)] + loop_run()
     + [gt_bank(45, 90, 15), straight(40)] + loop_run(coins=3)),
    ("Air Show", None, [straight(40, coins=4)] + roll_jump(3, True) + [straight(40, checkpoint=True)] + run_up_jump(12, 12, 21, fix=True)
     + [straight(30)] + platform_crossing(22, 4) + roll_jump(2, False)),
    ("Grand Stunt", None, [straight(30), megaramp(30, 30, coins=4), straight(60)] + roll_jump(3, True) + [straight(40, checkpoint=True)]
     + loop_run(coins=3) + [curve(45, 60), straight(30, checkpoint=True)] + platform_crossing(25) + run_up_jump(12, 12, 21, fix=True)
     + [straight(40, checkpoint=True), gt_bank(45, -90, 15) | dict(coins=4), straight(40)] + loop_run()),
]


# The order they are played in: by how often the novice bot wins them (tools/difficulty_curve.py), easiest first,
# the grand finale last. Loops are what new players find hardest.
GT_ORDER = ["First Jump", "Barrel Roll", "Drop In", "Gap Runner", "Platform Ride", "Air Show", "Sky Hop", "Switchback",
            "Big Drop", "Loop Starter", "Mega Line", "Twin Rolls", "Double Loop", "Loop Valley", "Grand Stunt"]
GT_WIDTH = {1: 14, 2: 13, 3: 12}


# How much of the keys' lock the cornering assist of the first levels steers with while neither Left nor Right is
# held (the races keep only its throttle help).
STEER_ASSIST = 0.65


def gt_level(n):
    """One stunt idea per level, from a first jump and a first roll to chains of rolls, drops, loops and platforms."""
    name = GT_ORDER[n - 1]
    pieces = next(p for nm, _, p in GT_LEVELS if nm == name)
    width = GT_WIDTH.get(n, round(11.5 - 0.2 * n, 1))  # then narrowing level by level, to 8.5 m for the last
    lv = {"name": name, "coinsReward": 150 + 25 * n, "giveReward": True, "spawn": {"piece": 0, "at": 6},
          "pieces": pieces + [finish("Pull off the stunts and reach the finish!")]}
    if width:
        lv["width"] = width
    if n <= 3:
        lv["assist"] = 1  # the cornering assist eases the gas before a bend taken too fast
        lv["steerAssist"] = STEER_ASSIST  # and steers along the road between the player's presses
    return lv


CH_START = {5: 4, 8: 0, 14: 15}
# The challenge levels' own last set pieces (ch_level).
CH_EXTRA = {8: ["bank"], 9: [], 10: ["fix"], 11: ["bank"], 12: ["bank", "fix"], 13: ["fix"], 14: ["bank", "nitro"], 15: ["bank", "fix"]}


# The first three levels of a mode are for learning: a wider road (and in the challenge, wider beams and bridges).
EARLY_WIDTH = {1: 14, 2: 13, 3: 12}
EARLY_BEAM = {1: 5.0, 2: 5.0, 3: 4.6}
EARLY_BRIDGE = {1: 7.0, 2: 6.5, 3: 6.0}


def ch_level(n):
    """Precision: bridges and beams that get longer and narrower, with turns and jumps between them."""
    beam_w = EARLY_BEAM.get(n, round(4.6 - n * 0.07, 2))
    bridge_w = EARLY_BRIDGE.get(n, round(6.0 - n * 0.08, 2))
    crates = 0 if n < 3 else min(1 + n // 4, 4)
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
    count = 2 + n // 3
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
    if n >= 7 and n % 2:
        p += [ramp(60, 5), straight(30), ramp(60, -5), straight(20)]  # a hill to end on
    # From level 8 each level has last set pieces of its own, so no two share a mix of pieces: a banked turn, a
    # jump that turns the car for its landing, a nitro straight, or two of them.
    if n >= 8:
        extra = CH_EXTRA[n]
        if "bank" in extra:
            p += [bank(55, 60 if n % 2 else -60, 14, speed=17), straight(30)]
        if "nitro" in extra:
            p += [straight(60, nitro=True)]
        if "fix" in extra:
            p += run_up_jump(12, 12, 21, fix=True) + [straight(30)]
    if n == 1:  # the first beam of the mode
        next(piece for piece in p if piece["type"] == "beam")["hint"] = "Easy on the keys: small taps!"
    p += [finish("Keep to the beams and reach the finish!")]
    lv = {"name": CH_NAMES[n - 1], "coinsReward": 150 + 25 * n, "giveReward": True,
          "spawn": {"piece": 0, "at": 6}, "pieces": p}
    if n in EARLY_WIDTH:
        lv["width"] = EARLY_WIDTH[n]
        lv["assist"] = 1
        lv["steerAssist"] = STEER_ASSIST
    return lv


def race_curve(radius, angle, **kw):
    """A flat bend at the speed the tyres hold on the racing line."""
    return curve(radius, angle, speed=round(min(24.0, math.sqrt(5.5 * radius)), 1), **kw)


def race_bank(radius, angle, tilt, **kw):
    """A banked bend: the tilt holds the car in, so it is taken faster than a flat one of its radius."""
    return bank(radius, angle, tilt, speed=round(min(26.0, math.sqrt((5.5 + tilt * 0.2) * radius)), 1), **kw)


def fast(length, **kw): return straight(length, speed=30, **kw)
def hill(rise, length=70, **kw):
    """Up and over a crest and down again: the cars go light over the top."""
    return [ramp(length, rise, speed=26), fast(30, **kw), ramp(length, -rise, speed=26)]
def chicane(radius=45, angle=35, sign=1):
    """Left-right (or right-left) in quick succession: the line straightens it out."""
    return [race_curve(radius, sign * angle), straight(12, speed=22), race_curve(radius, -sign * angle * 2), straight(12, speed=22),
            race_curve(radius, sign * angle)]
def race_jump():
    """A low kicker over a short gap whose landing is long enough that a car at 70 % of the design speed still
    lands on it (the field does not all arrive at full speed)."""
    return [fast(60), dict(type="kicker", length=10, angle=5), dict(type="gap", length=11.2, speed=24, coins=2), fast(50)]


def narrows(width, length=90, back=None):
    """The road narrows to `width` for `length` metres (a single file where passing is hard), then widens again."""
    return [dict(type="taper", length=40, width=width, speed=28), straight(length, speed=28),
            dict(type="taper", length=40, width=back or 14, speed=30)]


# Each race has one idea of its own (its signature), no two the same mix of pieces; the first three are wide,
# gentle and short, for learning, and every race has barriers along its road, so a slip costs time, not the race.
# Races set in a world of their own whatever the environment panel chose; the others race in the player's choice.
HARD_ENVIRONMENTS = {6: "desert", 11: "night", 12: "mountains", 13: "city"}
# Lap races: their piece lists close (the finish pad's end meets the start), and the race runs round so often.
HARD_LAPS = {4: 2}


def hard_pieces(n):
    if n == 1:  # Speedway: a long straight, one gentle bend, a straight to the line
        return [fast(90), race_curve(80, 40, coins=2), fast(120)]
    if n == 2:  # Twin Bends: one bend each way
        return [fast(80), race_curve(70, 45, coins=2), fast(70), race_curve(70, -50), fast(90)]
    if n == 3:  # Banked Bend: a big banked turn to sweep round
        return [fast(80), race_curve(80, -30), fast(60), race_bank(75, 110, 14, coins=2), fast(100)]
    if n == 4:  # Coast Road: a chicane on the shore
        # a lap race: a closed circuit, a chicane down either long side (HARD_LAPS)
        side = [fast(30)] + chicane(45, 30) + [fast(30)]
        return ([fast(40), race_curve(50, 90)] + side + [race_curve(50, 90), fast(100), race_curve(50, 90)] + side
                + [race_curve(50, 90), fast(30)])
    if n == 5:  # Figure Run: a banked turn each way, a crest between them
        return ([fast(80), race_bank(55, 100, 14, coins=2), fast(40)] + hill(6) + [fast(40), race_bank(55, -110, 14), fast(80)])
    if n == 6:  # Canyon Race: the road narrows between the canyon walls
        return ([fast(70), race_curve(60, 50), fast(50)] + narrows(11) + [fast(40), race_curve(55, -70, coins=2), fast(60),
                 race_curve(60, 45), fast(80)])
    if n == 7:  # River Bend: a jump over the river, a long bend along it, then a bank back
        return ([fast(80)] + race_jump() + [race_curve(90, -110, coins=2), fast(60)] + chicane(45, 30, -1) + [fast(60, nitro=True),
                 race_bank(50, 120, 16), fast(50), race_curve(60, -40), fast(80)])
    if n == 8:  # Hill Climb: three crests, each higher
        return ([fast(70)] + hill(5) + [race_curve(60, 45), fast(40)] + hill(8) + [race_curve(55, -60, coins=2), fast(40)]
                + hill(11, 80) + [fast(40), race_curve(60, 50), fast(70)])
    if n == 9:  # Long Sweep: long banked sweepers, one after the other
        return ([fast(80), race_bank(80, 90, 12), fast(40), race_bank(70, -100, 14, coins=2), fast(60, nitro=True),
                 race_bank(60, 110, 16), fast(40), race_curve(55, -50), fast(80)])
    if n == 10:  # Serpent: chicane after chicane
        return ([fast(70)] + chicane(45, 35) + [fast(50)] + chicane(40, 35, -1) + [fast(60, nitro=True), race_curve(55, 70, coins=2),
                fast(40)] + chicane(45, 30) + [fast(80)])
    if n == 11:  # Night Sprint: flat out through a narrows and round a bank
        return ([fast(90)] + narrows(12, 70) + [race_curve(60, 60), fast(90, nitro=True), race_curve(55, -75, coins=2), fast(40)]
                + [race_bank(55, 90, 15), fast(90)])
    if n == 12:  # Ridge Road: a narrow road over the ridge's crests
        return ([fast(70), race_curve(60, 40), fast(30)] + narrows(11, 40, 12) + hill(7) + [race_curve(50, -70), fast(30)] + hill(9)
                + [race_curve(55, 60, coins=2), fast(40)] + chicane(45, 30, -1) + [dict(type="taper", length=40, width=14, speed=30),
                fast(80)])
    if n == 13:  # Grand Prix: a bit of everything, the classic circuit
        return ([fast(100), race_bank(60, 100, 15), fast(50)] + chicane(45, 35) + [fast(60)] + hill(6) + [race_curve(55, -80, coins=2),
                fast(60, nitro=True), race_curve(50, 60), fast(40), race_bank(55, -90, 14), fast(90)])
    if n == 14:  # Endurance: long, with every kind of bend twice
        return ([fast(90), race_curve(70, 50), fast(50)] + chicane(45, 30) + [fast(50), race_bank(60, -110, 15), fast(40)] + hill(8)
                + [race_curve(55, 70), fast(50)] + narrows(12, 60, 16) + [race_bank(55, 100, 16, coins=2), fast(60, nitro=True)]
                + [race_curve(60, -60), fast(90)])
    # Final Race: the hardest of everything: narrows, the highest crests, the tightest chicanes and banks
    return ([fast(90), race_bank(50, 110, 16), fast(40)] + narrows(12, 70, 16) + chicane(45, 30) + [fast(50)] + hill(12, 80)
            + [race_curve(45, -80, coins=2), fast(60, nitro=True), race_bank(45, 120, 18), fast(40)] + hill(9)
            + [race_curve(50, 70), fast(100)])


def piece_length(p):
    if p["type"] in ("curve", "bank"):
        return abs(math.radians(p["angle"])) * p["radius"]
    return p.get("length", 0)


def hard_level(n):
    """A race circuit with barriers along its road: its own idea per race (hills, banks, chicanes, a road that
    narrows), more and tighter level by level. Speeds on the pieces are the racing line the expert drives: flat
    out on the straights, as fast as the tyres (and the banking) hold in the bends. A race longer than about
    40 s has a checkpoint every 900 m or so, where "Reset car" puts a stuck car back."""
    p = hard_pieces(n)
    run = 0.0
    for piece in p:
        run += piece_length(piece)
        if run > 900 and piece["type"] == "straight" and piece.get("length", 0) >= 40:
            piece["checkpoint"] = True
            run = 0.0
    if n == 1:  # the first bend of the mode
        first = next(piece for piece in p if piece["type"] == "curve")
        first["hint"] = "Steer right!" if first["angle"] > 0 else "Steer left!"
    p += [finish("Finish first!")]
    env = HARD_ENVIRONMENTS.get(n)
    laps = HARD_LAPS.get(n)
    return {**({"environment": env} if env else {}), **({"laps": laps} if laps else {}), "name": HARD_NAMES[n - 1], "coinsReward": 200 + 30 * n, "giveReward": True, "width": 16 if n <= 3 or n >= 14 else 14,
            "barriers": 1.0, **({"assist": 1} if n <= 3 else {}), "spawn": {"piece": 0, "at": 22}, "pieces": p}


def main():
    for mode, fn, name in (("gt_stunts", gt_level, "GT_STUNTS"), ("challege", ch_level, "Challege"), ("hard", hard_level, "Hard")):
        for n in range(1, 16):
            lv = fn(n)
            for piece in lv["pieces"]:
                for key, value in list(piece.items()):
                    if isinstance(value, float):
                        piece[key] = round(value, 2)
            lv["par"] = par_of(name, n)
            with open("content/levels/%s/level_%02d.json" % (mode, n), "w") as f:
                json.dump(lv, f, indent=1)
                f.write("\n")


if __name__ == "__main__":
    main()
