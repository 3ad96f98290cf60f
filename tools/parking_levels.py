#!/usr/bin/env python3
"""Builds the twenty parking levels (content/prefabs/ParkingLevel01.json .. ParkingLevel20.json).

A level is a walled lane from the spawn point to a marked bay at its end. Difficulty rises through the set:
the lane narrows (9 m to 5.5 m), turns are added (one bend, a chicane, S-bends, a U-turn, zigzags), cones
stand at the bay's mouth closer and closer to the car, and the bay itself narrows (3.6 m to 2.7 m). Every
wall, cone and parked car carries ParkingFail; the bay carries ParkingComplete on a small trigger at its
centre, so the car has to stand over the middle of the bay. The bay is painted (white lines, a "P") and
lit by a glowing frame that pulses, so it reads at once from the high parking camera.

The lane is a paved road on the scene's ground; beside it each level carries its near dressing for each of
the scene's three parking surroundings (a city car park, a harbour quay, a garden), placed along the outside
of its own walls so nothing stands in the lane. Only the dressing of the surroundings picked for the run
shows (ParkingSurroundingsDressing). None of the dressing has colliders.

Each level also carries "BotRoute", the lane's centre line with rounded corners, which the parking bot
of the level tests follows. Run from the repository root: python3 tools/parking_levels.py
"""
import json
import math
import random

CAR_LEN = 4.0
BAY_LEN = 5.6
WALL_H = 1.1
WALL_T = 0.4

# (corner points of the lane's centre line from the spawn at the origin heading +z, lane width, bay width,
#  corner radius, cone pairs at the bay mouth, parked cars)
LEVELS = [
    ([(0, 0), (0, 30)], 9.0, 3.6, 0, 0, True),
    ([(0, 0), (0, 36)], 8.0, 3.4, 0, 1, True),
    ([(0, 0), (0, 26), (22, 26)], 8.0, 3.4, 6.0, 1, False),
    ([(0, 0), (0, 26), (-22, 26)], 8.0, 3.3, 6.0, 1, False),
    ([(0, 0), (0, 16), (7, 28), (7, 44)], 7.5, 3.3, 6.0, 1, False),
    ([(0, 0), (0, 14), (10, 26), (10, 36), (0, 48), (0, 60)], 7.5, 3.2, 6.0, 1, False),
    ([(0, 0), (0, 22), (22, 22), (22, 44)], 7.0, 3.2, 6.0, 2, False),
    ([(0, 0), (0, 22), (-22, 22), (-22, 44)], 7.0, 3.1, 6.0, 2, False),
    ([(0, 0), (0, 50)], 6.0, 3.0, 0, 2, False),
    ([(0, 0), (0, 28), (16, 28), (16, 4)], 7.0, 3.1, 5.5, 2, False),
    ([(0, 0), (0, 18), (18, 18), (18, 36), (0, 36), (0, 54)], 7.0, 3.0, 5.5, 2, False),
    ([(0, 0), (0, 26), (24, 26)], 6.0, 3.0, 5.0, 2, False),
    ([(0, 0), (0, 28), (-16, 28), (-16, 4)], 6.5, 3.0, 5.5, 2, False),
    ([(0, 0), (0, 16), (6, 28), (6, 40), (0, 52), (0, 64)], 6.0, 2.9, 5.5, 2, False),
    ([(0, 0), (0, 22), (22, 22), (22, 44), (0, 44)], 6.0, 2.9, 5.0, 3, False),
    ([(0, 0), (0, 20), (20, 20), (20, -6), (44, -6)], 6.0, 2.9, 5.0, 3, False),
    ([(0, 0), (0, 18), (16, 18), (16, 36), (0, 36), (0, 54), (16, 54)], 6.0, 2.8, 5.0, 3, False),
    ([(0, 0), (0, 60)], 5.5, 2.8, 0, 3, False),
    ([(0, 0), (0, 20), (-20, 20), (-20, 40), (0, 40), (0, 60)], 5.5, 2.8, 5.0, 3, False),
    ([(0, 0), (0, 18), (18, 18), (18, 38), (-4, 38), (-4, 58), (14, 58)], 5.5, 2.7, 5.0, 3, False),
]


def sub(a, b): return (a[0] - b[0], a[1] - b[1])
def add(a, b): return (a[0] + b[0], a[1] + b[1])
def mul(a, s): return (a[0] * s, a[1] * s)
def norm(a):
    l = math.hypot(*a)
    return (a[0] / l, a[1] / l)
def left_of(d): return (-d[1], d[0])  # +x is right when facing +z, so the left normal of (dx, dz) is (-dz, dx)... see below
def right_of(d): return (d[1], -d[0])


def heading(d):
    """Yaw in degrees for a direction (dx, dz): 0 faces +z, 90 faces +x."""
    return math.degrees(math.atan2(d[0], d[1]))


def offset_line(points, off):
    """The polyline moved sideways by `off` (positive to the right), with mitred corners."""
    out = []
    for i, p in enumerate(points):
        if i == 0:
            d = norm(sub(points[1], p))
            out.append(add(p, mul(right_of(d), off)))
        elif i == len(points) - 1:
            d = norm(sub(p, points[i - 1]))
            out.append(add(p, mul(right_of(d), off)))
        else:
            d0 = norm(sub(p, points[i - 1]))
            d1 = norm(sub(points[i + 1], p))
            n0, n1 = right_of(d0), right_of(d1)
            m = norm(add(n0, n1))
            out.append(add(p, mul(m, off / max(0.3, m[0] * n0[0] + m[1] * n0[1]))))
    return out


def rounded(points, radius, spacing=1.5):
    """Samples the centre line every `spacing` metres with each corner replaced by an arc."""
    pts = [points[0]]
    for i in range(1, len(points) - 1):
        a, b, c = points[i - 1], points[i], points[i + 1]
        d0, d1 = norm(sub(b, a)), norm(sub(c, b))
        turn = math.atan2(d0[0] * d1[1] - d0[1] * d1[0], d0[0] * d1[0] + d0[1] * d1[1])
        t = radius * math.tan(abs(turn) / 2)
        t = min(t, math.hypot(*sub(b, a)) / 2, math.hypot(*sub(c, b)) / 2)
        p0, p1 = sub(b, mul(d0, t)), add(b, mul(d1, t))
        pts.append(p0)
        # Arc from p0 to p1 tangent to both legs.
        side = right_of(d0) if turn < 0 else mul(right_of(d0), -1)
        r = t / math.tan(abs(turn) / 2) if abs(turn) > 1e-6 else 0
        centre = add(p0, mul(side, r))
        a0 = math.atan2(p0[1] - centre[1], p0[0] - centre[0])
        a1 = math.atan2(p1[1] - centre[1], p1[0] - centre[0])
        da = (a1 - a0 + math.pi) % (2 * math.pi) - math.pi
        n = max(2, int(abs(da) * r / spacing))
        for k in range(1, n):
            ang = a0 + da * k / n
            pts.append((centre[0] + r * math.cos(ang), centre[1] + r * math.sin(ang)))
        pts.append(p1)
    pts.append(points[-1])
    # Even spacing along the whole line.
    out = [pts[0]]
    carry = 0.0
    for a, b in zip(pts, pts[1:]):
        seg = math.hypot(*sub(b, a))
        if seg < 1e-9:
            continue
        d = norm(sub(b, a))
        s = spacing - carry
        while s <= seg:
            out.append(add(a, mul(d, s)))
            s += spacing
        carry = seg - (s - spacing)
    if math.hypot(*sub(out[-1], pts[-1])) > 0.3:
        out.append(pts[-1])
    return out


def box(name, centre, size, yaw, color, material="Crate", y=None, fail=True):
    h = size[1]
    comps = [{"type": "ProceduralMesh", "shape": "Box", "size": size},
             {"type": "MeshRenderer", "material": material, "color": color}]
    if fail:
        comps += [{"type": "BoxCollider", "size": size}, {"type": "AudioSource", "clip": "crash.wav", "playOnAwake": False},
                  {"type": "ParkingFail"}]
    return {"name": name, "position": [round(centre[0], 3), round(h / 2 if y is None else y, 3), round(centre[1], 3)],
            "rotation": [0, round(yaw, 2), 0], "components": comps}


def paint(name, centre, size, yaw, color="#f4f4f0", y=0.015):
    return {"name": name, "position": [round(centre[0], 3), y, round(centre[1], 3)], "rotation": [0, round(yaw, 2), 0],
            "components": [{"type": "ProceduralMesh", "shape": "Box", "size": [round(size[0], 3), 0.02, round(size[1], 3)]},
                           {"type": "MeshRenderer", "material": "Default", "color": color}]}


def prop(name, shape, pos, colour, material="Crate", rot=None, **dims):
    """A dressing mesh: drawn, never touched."""
    comp = {"type": "ProceduralMesh", "shape": shape}
    comp.update(dims)
    o = {"name": name, "position": [round(v, 3) for v in pos],
         "components": [comp, {"type": "MeshRenderer", "material": material, "color": colour, "isStatic": True}]}
    if rot:
        o["rotation"] = [0, round(rot, 1), 0]
    return o


def walls_along(line, prefix):
    out = []
    for i, (a, b) in enumerate(zip(line, line[1:])):
        d = sub(b, a)
        length = math.hypot(*d) + WALL_T
        out.append(box("%s%d" % (prefix, i), mul(add(a, b), 0.5), [WALL_T, WALL_H, round(length, 3)], heading(d), "#d9d2c3"))
    return out


def cone(name, p):
    return {"name": name, "position": [round(p[0], 3), 0.4, round(p[1], 3)], "components": [
        {"type": "ProceduralMesh", "shape": "Cylinder", "radius": 0.22, "height": 0.8, "segments": 10},
        {"type": "MeshRenderer", "material": "Crate", "color": "#ff7a1a"},
        {"type": "BoxCollider", "size": [0.44, 0.8, 0.44]},
        {"type": "AudioSource", "clip": "crash.wav", "playOnAwake": False},
        {"type": "ParkingFail"}]}


def parked_car(name, p, yaw, index):
    return {"name": name, "position": [round(p[0], 3), 0.75, round(p[1], 3)], "rotation": [0, round(yaw, 1), 0], "components": [
        {"type": "BoxCollider", "size": [1.8, 0.7, 4.0]},
        {"type": "AudioSource", "clip": "crash.wav", "playOnAwake": False},
        {"type": "ParkingFail"},
        {"type": "VehicleModelBuilder", "vehicleIndex": index}]}


ROAD_EDGE = 1.6  # paved shoulder beyond each wall
PAINT = "#f4f4f0"
CAR_COLOURS = (2, 3, 4, 5, 7, 9)  # road cars; never the player's own (0), the buggy, the monster truck or the racer


def point_segment_distance(p, a, b):
    ab, ap = sub(b, a), sub(p, a)
    t = max(0.0, min(1.0, (ab[0] * ap[0] + ab[1] * ap[1]) / max(1e-9, ab[0] ** 2 + ab[1] ** 2)))
    return math.hypot(*sub(p, add(a, mul(ab, t))))


def line_distance(p, line):
    return min(point_segment_distance(p, a, b) for a, b in zip(line, line[1:]))


def strips(line, prefix, width, y, height, colour, material="Default", clear_of=None):
    """Flat boxes along a polyline (a road, a pavement, a hedge), each leg lengthened to close the corners.
    With `clear_of` (the lane's centre line and the line's offset from it), a leg that comes closer to the
    lane than that offset (folded inside a tight bend, between two legs of a U-turn) is left out."""
    out = []
    for i, (a, b) in enumerate(zip(line, line[1:])):
        d = sub(b, a)
        length = math.hypot(*d)
        if length < 0.3:
            continue
        if clear_of and min(line_distance(p, clear_of[0]) for p in (a, b, mul(add(a, b), 0.5))) < clear_of[1] - 0.3:
            continue
        out.append(prop("%s%d" % (prefix, i), "Box", (((a[0] + b[0]) / 2), y, ((a[1] + b[1]) / 2)), colour, material,
                        rot=heading(d), size=[round(width, 3), height, round(length + width * 0.5, 3)]))
    return out


def spots(centre, off, spacing, first=0.0):
    """Points `off` metres to each side of the lane every `spacing` metres, with the lane's heading there.
    A point that comes closer to any part of the lane than its offset (inside a bend, between two legs) is
    dropped, so dressing never stands in the lane."""
    out = []
    for side in (1, -1):
        line = offset_line(centre, side * off)
        carry = first
        for a, b in zip(line, line[1:]):
            seg = math.hypot(*sub(b, a))
            if seg < 1e-6:
                continue
            d = norm(sub(b, a))
            t = carry
            while t <= seg:
                p = add(a, mul(d, t))
                if line_distance(p, centre) >= off - 0.25:
                    out.append((p, heading(d), side))
                t += spacing
            carry = t - seg
    return out


def behind(centre, off, spacing, reach):
    """Points across the lane's two ends, `off` metres beyond them (behind the back wall and the start
    wall), every `spacing` metres up to `reach` to each side, with the lane's heading there."""
    out = []
    for a, b, sign in ((centre[-2], centre[-1], 1), (centre[1], centre[0], -1)):
        d = norm(sub(b, a))
        base = add(b, mul(d, off))
        k = -reach
        while k <= reach + 1e-6:
            p = add(base, mul(right_of(d), k))
            if line_distance(p, centre) >= off - 0.25:
                out.append((p, heading(d) if sign > 0 else heading(mul(d, -1)), 1))
            k += spacing
    return out


def city_dressing(centre, lane, rng):
    """A city car park: pavements with lamp posts, rows of parked cars in painted bays, blocks behind."""
    edge = lane / 2 + WALL_T + ROAD_EDGE
    items = []
    for side in (1, -1):
        items += strips(offset_line(centre, side * (edge + 1.2)), "Pavement%s" % ("R" if side > 0 else "L"), 2.4, 0.05, 0.12, "#b8b4aa",
                        clear_of=(centre, edge + 1.2))
    for i, (p, yaw, side) in enumerate(spots(centre, edge + 1.2, 14.0, 5.0)):
        items.append({"name": "Lamp%d" % i, "position": [round(p[0], 3), 0, round(p[1], 3)], "children": [
            prop("Pole", "Cylinder", (0, 2.6, 0), "#4a4f57", radius=0.12, height=5.2, segments=6),
            prop("Head", "Box", (0, 5.2, 0), "#ffe9a8", "StreetLight", size=[0.6, 0.25, 0.6])]})
    for i, (p, yaw, side) in enumerate(spots(centre, edge + 5.0, 3.0, 1.5)):
        items.append(paint("BayLine%d" % i, add(p, mul(norm((math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))), -1.5)),
                           (4.6, 0.12), yaw + 90, y=0.012))
        if rng.random() < 0.55:
            items.append({"name": "Car%d" % i, "position": [round(p[0], 3), 0.75, round(p[1], 3)],
                          "rotation": [0, round(yaw + 90 * side + rng.choice((0, 180)), 1), 0],
                          "components": [{"type": "VehicleModelBuilder", "vehicleIndex": rng.choice(CAR_COLOURS)}]})
    for i, (p, yaw, side) in enumerate(behind(centre, 4.0, 3.2, lane / 2 + 6)):
        if rng.random() < 0.6:
            items.append({"name": "EndCar%d" % i, "position": [round(p[0], 3), 0.75, round(p[1], 3)],
                          "rotation": [0, round(yaw + rng.choice((0, 180)), 1), 0],
                          "components": [{"type": "VehicleModelBuilder", "vehicleIndex": rng.choice(CAR_COLOURS)}]})
    for i, (p, yaw, side) in enumerate(spots(centre, edge + 17.0, 21.0, 4.0) + behind(centre, 26.0, 20.0, 30.0)):
        h = rng.uniform(10, 34)
        items.append(prop("Block%d" % i, "Box", (p[0], h / 2, p[1]), rng.choice(["#8d939c", "#a8a39a", "#6f7886", "#c2bdb2", "#7d8a78"]),
                          rot=yaw, size=[round(rng.uniform(11, 15), 2), round(h, 2), round(rng.uniform(14, 19), 2)]))
    return items


def harbour_dressing(centre, lane, rng):
    """A harbour quay: the lane runs along a concrete pier with containers, bollards and a painted edge."""
    edge = lane / 2 + WALL_T + ROAD_EDGE
    items = []
    for side in (1, -1):
        s = "R" if side > 0 else "L"
        items += strips(offset_line(centre, side * (edge + 4.5)), "Quay" + s, 9.0, -0.066, 0.12, "#a7a296", clear_of=(centre, edge + 4.5))
        items += strips(offset_line(centre, side * (edge + 8.8)), "Edge" + s, 0.3, 0.0, 0.03, "#ffd43b", clear_of=(centre, edge + 8.8))
    for i, (p, yaw, side) in enumerate(spots(centre, edge + 8.3, 6.0, 2.0)):
        items.append(prop("Bollard%d" % i, "Cylinder", (p[0], 0.35, p[1]), "#2b2f36", radius=0.25, height=0.7, segments=8))
    ends = behind(centre, 5.0, 9.0, lane / 2 + 12)
    for i, (p, yaw, side) in enumerate(behind(centre, 4.5, 9.0, lane / 2 + 14)):
        items.append(prop("QuayEnd%d" % i, "Box", (p[0], -0.069, p[1]), "#a7a296", rot=yaw, size=[9.2, 0.12, 9.0]))
    for i, (p, yaw, side) in enumerate(spots(centre, edge + 4.2, 7.0, 3.0) + [(p, y + 90, s) for p, y, s in ends]):
        if rng.random() < 0.3:
            continue
        colour = rng.choice(["#d9480f", "#1971c2", "#2b8a3e", "#f08c00", "#c92a2a", "#5f3dc4"])
        items.append(prop("Container%d" % i, "Box", (p[0], 1.3, p[1]), colour, rot=yaw, size=[2.5, 2.6, 6.0]))
        if rng.random() < 0.4:
            items.append(prop("Stacked%d" % i, "Box", (p[0], 3.9, p[1]), rng.choice(["#e8590c", "#1864ab", "#087f5b"]), rot=yaw,
                              size=[2.5, 2.6, 6.0]))
    return items


def garden_dressing(centre, lane, rng):
    """A garden car park: hedges along the road, flower beds and trees on the lawn."""
    edge = lane / 2 + WALL_T + ROAD_EDGE
    items = []
    for side in (1, -1):
        items += strips(offset_line(centre, side * (edge + 0.7)), "Hedge%s" % ("R" if side > 0 else "L"), 1.0, 0.5, 1.0, "#2f6b2a",
                        clear_of=(centre, edge + 0.7))
    flowers = ["#f06595", "#ffd43b", "#ff922b", "#cc5de8", "#ffffff"]
    for i, (p, yaw, side) in enumerate(spots(centre, edge + 2.6, 3.5, 1.0) + behind(centre, 2.2, 3.0, lane / 2 + 3)):
        items.append(prop("Flowers%d" % i, "Sphere", (p[0], 0.25, p[1]), rng.choice(flowers), radius=0.55, segments=8, rings=4))
    for i, (p, yaw, side) in enumerate(spots(centre, edge + 6.5 + rng.uniform(0, 1.5), 8.0, 3.0) + behind(centre, 6.0, 7.0, lane / 2 + 10)):
        h = rng.uniform(4.5, 6.5)
        items.append({"name": "Tree%d" % i, "position": [round(p[0], 3), 0, round(p[1], 3)], "children": [
            prop("Trunk", "Cylinder", (0, h * 0.3, 0), "#6b4a2b", radius=0.3, height=h * 0.6, segments=6),
            prop("Crown", "Sphere", (0, h * 0.8, 0), rng.choice(["#3f8a3a", "#4f9c3c", "#2f7a34"]), radius=h * 0.36, segments=10, rings=6)]})
    return items


def arrows(route, bay_centre):
    """Painted chevrons on the lane pointing the way to the bay."""
    out = []
    k = 0
    for i in range(4, len(route) - 3, 7):
        p, q = route[i], route[i + 1]
        if math.hypot(*sub(p, bay_centre)) < BAY_LEN + 3.0:
            break
        a, b = norm(sub(route[i], route[i - 3])), norm(sub(route[i + 3], route[i]))
        if a[0] * b[0] + a[1] * b[1] < 0.98:
            continue  # not in a bend
        yaw = heading(sub(q, p))
        d = norm(sub(q, p))
        for s in (1, -1):
            arm = add(p, mul(right_of(d), s * 0.42))
            out.append(paint("Arrow%d%s" % (k, "R" if s > 0 else "L"), arm, (0.22, 1.3), yaw - s * 40, y=0.012))
        k += 1
    return out


def bay_object(bay_centre, yaw, bay_w):
    glow = lambda name, pos, size: {"name": name, "position": [pos[0], 0.018, pos[1]], "components": [
        {"type": "ProceduralMesh", "shape": "Box", "size": [size[0], 0.025, size[1]]}, {"type": "MeshRenderer", "material": "BayGlow"}]}
    inner_w, inner_l = bay_w - 0.55, BAY_LEN - 0.55
    p_sign = [paint("PStem", (-0.35, -0.2), (0.22, 1.8), 0, y=0.02), paint("PTop", (0.0, 0.6), (0.9, 0.22), 0, y=0.02),
              paint("PMid", (0.0, -0.02), (0.9, 0.22), 0, y=0.02), paint("PBow", (0.38, 0.29), (0.22, 0.8), 0, y=0.02)]
    return {"name": "Bay", "position": [round(bay_centre[0], 3), 0, round(bay_centre[1], 3)], "rotation": [0, round(yaw, 2), 0],
            "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.2, 1.0, 2.0], "center": [0, 0.5, 0]},
                           {"type": "ParkingComplete"}],
            "children": [paint("LineL", (-bay_w / 2, 0), (0.15, BAY_LEN), 0), paint("LineR", (bay_w / 2, 0), (0.15, BAY_LEN), 0),
                         paint("LineBack", (0, BAY_LEN / 2), (bay_w + 0.15, 0.15), 0),
                         {"name": "Mark", "position": [0, 0.01, 0], "components": [
                             {"type": "ProceduralMesh", "shape": "Box", "size": [round(bay_w - 0.3, 3), 0.02, BAY_LEN - 0.3]},
                             {"type": "MeshRenderer", "material": "Default", "color": "#1e5f3a"}]},
                         {"name": "Glow", "components": [{"type": "EmissionOnOff", "EmissionMaterial": ["BayGlow"], "Delay": 0.6}], "children": [
                             glow("Left", (-inner_w / 2, 0), (0.3, inner_l)), glow("Right", (inner_w / 2, 0), (0.3, inner_l)),
                             glow("Front", (0, -inner_l / 2), (inner_w, 0.3)), glow("Back", (0, inner_l / 2), (inner_w, 0.3)),
                             {"name": "Target", "position": [0, 0.02, 0], "components": [
                                 {"type": "ProceduralMesh", "shape": "Cylinder", "radius": 0.35, "height": 0.02, "segments": 16},
                                 {"type": "MeshRenderer", "material": "BayGlow"}]}]}] + p_sign}


def level(n, layout):
    corners, lane, bay_w, radius, cone_pairs, parked = layout
    # The lane runs on past the last corner point into the bay.
    last_dir = norm(sub(corners[-1], corners[-2]))
    bay_centre = add(corners[-1], mul(last_dir, BAY_LEN / 2 + 1.0))
    lane_end = add(bay_centre, mul(last_dir, BAY_LEN / 2 + 0.6))
    start = add(corners[0], mul(last_dir if len(corners) == 2 else norm(sub(corners[1], corners[0])), -4.0))
    # The bay extends the last leg; its end is the back wall.
    centre = [start] + corners[1:-1] + [lane_end]
    # Walls stand outside the lane, so `lane` is the clear width between their faces.
    left = offset_line(centre, -(lane + WALL_T) / 2)
    right = offset_line(centre, (lane + WALL_T) / 2)
    objects = []
    objects += walls_along(left, "WallL")
    objects += walls_along(right, "WallR")
    objects.append(box("BackWall", add(lane_end, mul(last_dir, WALL_T / 2)), [lane + WALL_T, WALL_H, WALL_T], heading(last_dir), "#d9d2c3"))
    objects.append(box("StartWall", add(start, mul(last_dir if len(corners) == 2 else norm(sub(corners[1], corners[0])), -WALL_T / 2)),
                       [lane + WALL_T, WALL_H, WALL_T], heading(norm(sub(corners[1], corners[0]))), "#d9d2c3"))
    # Cones in pairs at the bay's mouth, each pair a little further into the lane.
    side = right_of(last_dir)
    mouth = sub(bay_centre, mul(last_dir, BAY_LEN / 2))
    for k in range(cone_pairs):
        at = sub(mouth, mul(last_dir, 2.5 * k))
        for s, nm in ((1, "R"), (-1, "L")):
            objects.append(cone("Cone%s%d" % (nm, k), add(at, mul(side, s * (bay_w / 2 + 0.3)))))
    if parked:
        for k, s in enumerate((1, -1)):
            p = add(sub(bay_centre, mul(last_dir, 12.0)), mul(side, s * (lane / 2 - 1.3)))
            objects.append(parked_car("Parked%d" % k, p, heading(last_dir), 2 + k))
    yaw = heading(last_dir)
    route = rounded([corners[0]] + corners[1:] + [bay_centre], radius) if radius > 0 else rounded([corners[0], bay_centre], 1)
    first = norm(sub(corners[1], corners[0]))
    xs = [p[0] for p in left + right]
    zs = [p[1] for p in left + right]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    ground_size = [round(max(xs) - min(xs) + 30, 1), 1, round(max(zs) - min(zs) + 30, 1)]
    rng = random.Random(7100 + n)
    road = strips(centre, "Road", lane + 2 * (WALL_T + ROAD_EDGE), -0.05, 0.1, "#45474d", "Asphalt")
    edge_lines = strips(offset_line(centre, lane / 2 - 0.25), "EdgeR", 0.14, 0.012, 0.02, PAINT) + \
        strips(offset_line(centre, -(lane / 2 - 0.25)), "EdgeL", 0.14, 0.012, 0.02, PAINT)
    dressing = {"name": "Dressing", "components": [{"type": "ParkingSurroundingsDressing"}], "children": [
        {"name": "CityLot", "active": False, "children": city_dressing(centre, lane, rng)},
        {"name": "Harbour", "active": False, "children": harbour_dressing(centre, lane, rng)},
        {"name": "Garden", "active": False, "children": garden_dressing(centre, lane, rng)}]}
    root = {"name": "ParkingLevel%02d" % n, "children": [
        {"name": "SpawnPoint", "position": [corners[0][0], 0.8, corners[0][1]], "rotation": [0, round(heading(first), 2), 0]},
        # The ground the car drives on; the paved road drawn over it is only a picture.
        {"name": "Lot", "position": [round(cx, 2), -0.5, round(cz, 2)], "components": [{"type": "BoxCollider", "size": ground_size}]},
        {"name": "Road", "children": road + edge_lines + arrows(route, bay_centre)},
        {"name": "Obstacles", "children": objects},
        bay_object(bay_centre, yaw, bay_w),
        dressing,
        {"name": "BotRoute", "components": [{"type": "WaypointPath", "points": [[round(p[0], 3), 0, round(p[1], 3)] for p in route]}]}]}
    return root


def main():
    for i, layout in enumerate(LEVELS, start=1):
        with open("content/prefabs/ParkingLevel%02d.json" % i, "w") as f:
            json.dump(level(i, layout), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
