#!/usr/bin/env python3
"""Builds the twenty parking levels (content/prefabs/ParkingLevel01.json .. ParkingLevel20.json).

A level is a walled lane from the spawn point to a marked bay at its end. Difficulty rises through the set:
the lane narrows (9 m to 5.5 m), turns are added (one bend, a chicane, S-bends, a U-turn, zigzags), cones
stand at the bay's mouth closer and closer to the car, and the bay itself narrows (3.6 m to 2.7 m). Every
wall, cone and parked car carries ParkingFail; the bay carries ParkingComplete on a small trigger at its
centre, so the car has to stand over the middle of the bay.

Each level also carries "BotRoute", the lane's centre line with rounded corners, which the parking bot
of the level tests follows. Run from the repository root: python3 tools/parking_levels.py
"""
import json
import math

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


def paint(name, centre, size, yaw):
    return {"name": name, "position": [round(centre[0], 3), 0.015, round(centre[1], 3)], "rotation": [0, round(yaw, 2), 0],
            "components": [{"type": "ProceduralMesh", "shape": "Box", "size": [size[0], 0.02, size[1]]},
                           {"type": "MeshRenderer", "material": "Default", "color": "#f4f4f0"}]}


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


def level(n, layout):
    corners, lane, bay_w, radius, cone_pairs, parked = layout
    # The lane runs on past the last corner point into the bay.
    last_dir = norm(sub(corners[-1], corners[-2]))
    bay_centre = add(corners[-1], mul(last_dir, BAY_LEN / 2 + 1.0))
    lane_end = add(bay_centre, mul(last_dir, BAY_LEN / 2 + 0.6))
    start = add(corners[0], mul(last_dir if len(corners) == 2 else norm(sub(corners[1], corners[0])), -4.0))
    centre = [start] + corners[1:] + [lane_end]
    centre[-2:-1] = []  # the bay extends the last leg; its end is the back wall
    centre = [start] + corners[1:-1] + [lane_end]
    # Walls stand outside the lane, so `lane` is the clear width between their faces.
    left = offset_line(centre, -(lane + WALL_T) / 2)
    right = offset_line(centre, (lane + WALL_T) / 2)
    objects = []
    objects += walls_along(left, "WallL")
    objects += walls_along(right, "WallR")
    back_dir = right_of(last_dir)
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
    bay = {"name": "Bay", "position": [round(bay_centre[0], 3), 0, round(bay_centre[1], 3)], "rotation": [0, round(yaw, 2), 0],
           "components": [{"type": "BoxCollider", "isTrigger": True, "size": [1.2, 1.0, 2.0], "center": [0, 0.5, 0]},
                          {"type": "ParkingComplete"}],
           "children": [paint("LineL", (-bay_w / 2, 0), (0.15, BAY_LEN), 0), paint("LineR", (bay_w / 2, 0), (0.15, BAY_LEN), 0),
                        paint("LineBack", (0, BAY_LEN / 2), (bay_w + 0.15, 0.15), 0),
                        {"name": "Mark", "position": [0, 0.012, 0], "components": [
                            {"type": "ProceduralMesh", "shape": "Box", "size": [bay_w - 0.4, 0.02, BAY_LEN - 0.4]},
                            {"type": "MeshRenderer", "material": "Default", "color": "#2f8fe0"}]}]}
    route = rounded([corners[0]] + corners[1:] + [bay_centre], radius) if radius > 0 else rounded([corners[0], bay_centre], 1)
    first = norm(sub(corners[1], corners[0]))
    xs = [p[0] for p in left + right]
    zs = [p[1] for p in left + right]
    cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
    ground_size = [round(max(xs) - min(xs) + 30, 1), 1, round(max(zs) - min(zs) + 30, 1)]
    root = {"name": "ParkingLevel%02d" % n, "children": [
        {"name": "SpawnPoint", "position": [corners[0][0], 0.8, corners[0][1]], "rotation": [0, round(heading(first), 2), 0]},
        {"name": "Lot", "position": [round(cx, 2), -0.5, round(cz, 2)], "components": [
            {"type": "BoxCollider", "size": ground_size},
            {"type": "ProceduralMesh", "shape": "Box", "size": ground_size},
            {"type": "MeshRenderer", "material": "Asphalt", "color": "#4a4c52", "isStatic": True}]},
        {"name": "Obstacles", "children": objects},
        bay,
        {"name": "BotRoute", "components": [{"type": "WaypointPath", "points": [[round(p[0], 3), 0, round(p[1], 3)] for p in route]}]}]}
    return root


def main():
    for i, layout in enumerate(LEVELS, start=1):
        with open("content/prefabs/ParkingLevel%02d.json" % i, "w") as f:
            json.dump(level(i, layout), f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
