"""Par times of the driving tracks: the gold time of a level's medal (silver and bronze follow from it in
core/best_times.cpp).

Par is derived from the track itself: the length of its driving line, piece by piece, over the average speed
of the expert autopilot from a standing start (12 m/s, its 20.4 s on career track 2's 251 m). It is stored in
the level file as "par" by the level generators (tools/megaramp_levels.py, tools/mode_levels.py).
"""
import math

EXPERT_SPEED = 12.0  # m/s, start to finish


def line_length(pieces):
    total = 0.0
    for p in pieces:
        kind = p["type"]
        if "length" in p:
            total += p["length"]
        elif kind in ("curve", "bank"):
            total += p["radius"] * math.radians(p["angle"])
        elif kind == "loop":
            total += 2 * math.pi * p["radius"]
        elif kind == "megaramp":
            total += p["drop"] / math.sin(math.radians(p.get("slope", 35)))
    return total


def par_of(pieces):
    return round(line_length(pieces) / EXPERT_SPEED, 1)
