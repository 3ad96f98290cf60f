#!/usr/bin/env python3
"""Builds the Draw Line scene (content/scenes/DrawLine.json) with its thirty levels, the car template
(content/prefabs/Car2D.json) and the small keyboard driving scene (content/scenes/Car2dGame.json).

Every level is a side view about 28 units wide: the car starts on the left platform (top at y = -2), the
finish flag stands on the last platform, failure zones lie below every gap, and "DontDrawLine" areas keep
the player from propping the line up from below or drawing wide arcs over the gaps. Difficulty rises
through the set: wider gaps, steps up and down, two gaps, slopes and bumps.

Each level also carries a reference line (world points in drawing order) that wins it; the level tests
draw it through the input path. From level FIRST_POST_LEVEL on a post in the first gap stands above the
straight line between the reference line's ends: the tests draw that straight line too, and it must fail. Run from the repository root: python3 tools/drawline_levels.py
"""
import json
import math
import os
from scene_ui import image, rt, ui

START_TOP = -2.0
LEFT, RIGHT = -14.0, 14.0
BOTTOM = -10.0
LINE_CLEARANCE = 0.45   # the reference line runs this far above the ground it spans
OVERLAP = 1.3           # and starts/ends this far inside the platforms around a gap


def platform(x0, x1, tops):
    """Ground from x0 to x1; tops is a list of (x, y) across the top, left to right."""
    return {"x0": x0, "x1": x1, "tops": tops}


def flat(x0, x1, y):
    return platform(x0, x1, [(x0, y), (x1, y)])


def top_at(p, x):
    t = p["tops"]
    for (ax, ay), (bx, by) in zip(t, t[1:]):
        if ax <= x <= bx:
            u = (x - ax) / (bx - ax) if bx > ax else 0.0
            return ay + (by - ay) * u
    return t[-1][1] if x > t[-1][0] else t[0][1]


def level_layout(i):
    """Platforms, bumps and no-draw areas of level i (0-based)."""
    bumps = []
    nodraw = []
    tier = i // 5
    k = i % 5
    if tier == 0:      # one gap, wider each level
        gap = 2.5 + 0.6 * k
        a = -1.5 - gap / 2
        plats = [flat(LEFT, a, START_TOP), flat(a + gap, RIGHT, START_TOP)]
    elif tier == 1:    # one gap with a step up or down on the far side
        gap = 3.0 + 0.4 * k
        step = [0.8, -1.2, 1.2, -2.0, 1.5][k]
        a = -1.0 - gap / 2
        plats = [flat(LEFT, a, START_TOP), flat(a + gap, RIGHT, START_TOP + step)]
    elif tier == 2:    # two gaps, one line across both
        g1, g2 = 2.4 + 0.3 * k, 2.6 + 0.3 * k
        a = -6.0
        mid = 2.5 + 0.2 * k
        h = START_TOP + [0.0, 0.5, -0.5, 0.8, 0.0][k]
        plats = [flat(LEFT, a, START_TOP), flat(a + g1, a + g1 + mid, h),
                 flat(a + g1 + mid + g2, RIGHT, START_TOP + [0.0, 0.3, -0.3, 0.5, 0.2][k])]
    elif tier == 3:    # a gap with no-draw areas below it and above it
        gap = 3.5 + 0.5 * k
        a = -1.0 - gap / 2
        far = START_TOP + [0.0, 0.6, -0.8, 1.0, -1.2][k]
        plats = [flat(LEFT, a, START_TOP), flat(a + gap, RIGHT, far)]
        nodraw.append((a + 0.3, BOTTOM + 1.0, a + gap - 0.3, min(START_TOP, far) - 1.4))
        nodraw.append((a + 0.5, max(START_TOP, far) + 3.2, a + gap - 0.5, 7.5))
    elif tier == 4:    # slopes and bumps on the far side
        gap = 3.2 + 0.4 * k
        a = -3.0 - gap / 2
        b = a + gap
        far0 = START_TOP + [0.0, 0.5, -0.5, 0.7, -0.7][k]
        rise = [0.8, 1.0, 1.2, 0.9, 1.4][k]
        plats = [flat(LEFT, a, START_TOP),
                 platform(b, RIGHT, [(b, far0), (b + 3.0, far0), (b + 7.0, far0 + rise), (RIGHT, far0 + rise)])]
        bumps.append((b + 2.1, far0, 0.8, 0.18 + 0.02 * k))
        if k >= 2:
            bumps.append((b + 8.2, far0 + rise, 0.8, 0.2))
        nodraw.append((a + 0.3, BOTTOM + 1.0, b - 0.3, min(START_TOP, far0) - 1.6))
    else:              # the hardest: two wide gaps with steps, no-draw areas in both
        g1, g2 = 3.0 + 0.3 * k, 3.2 + 0.3 * k
        a = -7.0
        mid = 2.2
        h1 = START_TOP + [0.6, -0.6, 0.9, -0.9, 1.0][k]
        h2 = START_TOP + [0.0, 0.8, -0.4, 0.5, -0.6][k]
        m0 = a + g1
        m1 = m0 + mid
        plats = [flat(LEFT, a, START_TOP), flat(m0, m1, h1), flat(m1 + g2, RIGHT, h2)]
        nodraw.append((a + 0.3, BOTTOM + 1.0, m0 - 0.3, min(START_TOP, h1) - 1.5))
        nodraw.append((m1 + 0.3, BOTTOM + 1.0, m1 + g2 - 0.3, min(h1, h2) - 1.5))
        if k >= 2:
            bumps.append((m1 + g2 + 2.4, h2, 0.8, 0.2))
    return plats, bumps, nodraw


# From level 4 on a post stands in the first gap and reaches above the straight line across it, so the line
# has to bend up over it: no level from there on is won by one straight line.
FIRST_POST_LEVEL = 4
POST_WIDTH = 0.6
POST_ABOVE_CHORD = 0.55  # how far the post's top stands above the straight line between the line's ends
POST_BASE = BOTTOM + 3.0
POST_CLEARANCE = 0.2     # the reference line runs this far above the post's top
HUMP_SLOPE = 0.22        # the reference line's climb to the top of the post and back down


def chord_ends(plats):
    x_start = plats[0]["x1"] - OVERLAP
    x_end = plats[-1]["x0"] + OVERLAP
    return ((x_start, top_at(plats[0], x_start) + LINE_CLEARANCE), (x_end, top_at(plats[-1], x_end) + LINE_CLEARANCE))


# Levels whose steps already stop a straight line (it runs into a platform's side) need no post.
NO_POST = {12, 14, 26, 28, 30}


def gap_post(i, plats):
    """The post of level i (0-based) as (x, top, index of the platform before its gap), or None."""
    n = i + 1
    if n < FIRST_POST_LEVEL or n in NO_POST:
        return None
    # In the second gap where there are two (the first is too short to climb before it).
    g = 1 if len(plats) > 2 else 0
    x = plats[g]["x1"] + (plats[g + 1]["x0"] - plats[g]["x1"]) * 0.75
    (xa, ya), (xb, yb) = chord_ends(plats)
    chord_y = ya + (yb - ya) * (x - xa) / (xb - xa)
    # A far side much lower than the near one throws the car far: the post stands higher there.
    drop = max(0.0, top_at(plats[g], plats[g]["x1"]) - top_at(plats[g + 1], plats[g + 1]["x0"]))
    return x, chord_y + POST_ABOVE_CHORD + 0.4 * drop, g


def reference_line(plats, post=None):
    """A line that follows the ground just above it from before the first gap to after the last one, and
    climbs over the post in the first gap if there is one."""
    pts = []
    x_start = plats[0]["x1"] - OVERLAP
    x_end = plats[-1]["x0"] + OVERLAP
    if post:
        # The climb starts on the line's first point at the latest (the car drives onto the line from the
        # ground, never into a raised end), gentler where there is room.
        px, top, g = post
        x_climb = x_start if g == 0 else plats[g]["x0"]
        run = px - POST_WIDTH / 2 - (x_climb + 0.25)
        slope = max(HUMP_SLOPE, (top + POST_CLEARANCE - (top_at(plats[g], x_climb) + LINE_CLEARANCE)) / run)
    x = x_start
    step = 0.25
    while x <= x_end + 1e-6:
        # Over a gap the line runs straight between the platform edges around it.
        y = None
        for p in plats:
            if p["x0"] <= x <= p["x1"]:
                y = top_at(p, x)
        if y is None:
            left = max((p for p in plats if p["x1"] < x), key=lambda p: p["x1"])
            right = min((p for p in plats if p["x0"] > x), key=lambda p: p["x0"])
            ya, yb = top_at(left, left["x1"]), top_at(right, right["x0"])
            u = (x - left["x1"]) / (right["x0"] - left["x1"])
            y = max(ya, yb) if abs(ya - yb) < 1e-6 else ya + (yb - ya) * u
            # Never dip under the higher edge near it.
            y = max(y, min(ya, yb))
        y += LINE_CLEARANCE
        if post:
            px, top, _ = post
            y = max(y, top + POST_CLEARANCE - slope * max(0.0, abs(x - px) - POST_WIDTH / 2))
        pts.append([round(x, 3), round(y, 3)])
        x += step
    return pts


# ---- Look --------------------------------------------------------------------------------------------
# Depth in the side view: the camera looks along +z, so a smaller z lies in front.
Z_SKY, Z_CLOUDS, Z_HILLS, Z_SPIKES, Z_GROUND = 9.0, 8.0, 7.0, 3.0, 1.0
FILL_MATERIAL = {"shader": "Unlit", "vertexColors": True, "fog": False}


def grad(a, b=None):
    return {"keys": [{"color": a, "time": 0.0}, {"color": b or a, "time": 1.0}]}


def line(points, width, a, b=None, order=0, end_width=None, loop=False):
    c = {"type": "LineRenderer", "useWorldSpace": False, "startWidth": width,
         "endWidth": width if end_width is None else end_width, "sortingOrder": order,
         "positions": [[round(x, 3), round(y, 3), round(z, 3)] for (x, y, z) in points],
         "colorGradient": grad(a, b)}
    if loop:
        c["loop"] = True
    return c


def fill(name, outline, bottom, top_color, bottom_color, z, position=None):
    o = {"name": name, "position": [0, 0, z] if position is None else [position[0], position[1], z],
         "components": [
             {"type": "GroundFill", "outline": [[round(x, 3), round(y, 3)] for (x, y) in outline], "bottom": round(bottom, 3),
              "topColor": top_color, "bottomColor": bottom_color},
             {"type": "MeshRenderer", "material": FILL_MATERIAL}]}
    return o


def visual(name, components, z=0.0, position=None, rotation=None, active=True):
    o = {"name": name, "position": [0, 0, z] if position is None else [position[0], position[1], z],
         "components": components}
    if rotation:
        o["rotation"] = rotation
    if not active:
        o["active"] = False
    return o


def cloud(cx, cy, r):
    """A cloud: the top of overlapping round puffs above a flat base."""
    lobes = [(-1.6, 0.55), (-0.7, 0.95), (0.3, 1.15), (1.3, 0.8), (2.0, 0.5)]
    x0, x1 = cx + (-1.6 - 0.55) * r, cx + (2.0 + 0.5) * r
    pts = []
    n = 40
    for k in range(n + 1):
        x = x0 + (x1 - x0) * k / n
        y = 0.0
        for dx, rr in lobes:
            d = (x - (cx + dx * r)) / (rr * r)
            if abs(d) < 1.0:
                y = max(y, math.sqrt(1.0 - d * d) * rr * r)
        pts.append((x, cy + y))
    return pts


def backdrop():
    """Sky, clouds and distant hills, shared by every level."""
    # Wide and tall enough for the widest and the tallest view the camera takes (see camera()).
    hills = [(x * 0.5, -3.0 + 1.1 * math.sin(x * 0.5 * 0.35 + 0.6) + 0.5 * math.sin(x * 0.5 * 0.9))
             for x in range(-120, 121)]
    hills2 = [(x * 0.5, -1.2 + 0.9 * math.sin(x * 0.5 * 0.22 - 1.0) + 0.4 * math.sin(x * 0.5 * 0.7 + 2))
              for x in range(-120, 121)]
    return {"name": "Backdrop", "children": [
        fill("Sky", [(-60, 9), (60, 9)], -9, "#5fb6ec", "#d8f1fb", Z_SKY),
        fill("SkyHigh", [(-60, 60), (60, 60)], 8.95, "#5fb6ec", "#5fb6ec", Z_SKY),
        fill("Underground", [(-60, -9.0), (60, -9.0)], -60, "#7a4a2a", "#5a341c", Z_HILLS - 0.2),
        fill("Cloud0", cloud(-9.0, 5.0, 0.9), 5.0, "#ffffff", "#e3f2fb", Z_CLOUDS),
        fill("Cloud1", cloud(5.8, 5.4, 0.7), 5.4, "#ffffff", "#e3f2fb", Z_CLOUDS),
        fill("Cloud2", cloud(10.0, 4.3, 0.8), 4.3, "#ffffff", "#e3f2fb", Z_CLOUDS),
        fill("HillsFar", hills2, -9, "#b2dfc0", "#d5eedd", Z_HILLS + 0.5),
        fill("Hills", hills, -9, "#8fd0a0", "#b8e2c4", Z_HILLS),
    ]}


def spikes(x0, x1, base, height):
    pts = [(x0, base)]
    x = x0
    w = 0.6
    while x + w <= x1 + 1e-6:
        pts.append((x + w / 2, base + height))
        pts.append((x + w, base))
        x += w
    return pts


def ground_object(name, p, index):
    # The chain runs right to left so its solid side faces up and out.
    x0, x1 = p["x0"], p["x1"]
    tops = p["tops"]
    pts = [[x1, BOTTOM]] + [[x, y] for (x, y) in reversed(tops)] + [[x0, BOTTOM]]
    return {
        "name": name, "layer": "Ground",
        "components": [{"type": "EdgeCollider2D", "points": pts, "friction": 0.9}],
        "children": [
            fill("Soil", tops, BOTTOM, "#c68a55", "#7a4a2a", Z_GROUND),
            visual("EdgeLeft", [line([(x0, BOTTOM, 0), (x0, tops[0][1], 0)], 0.3, "#5a341c")], 0.6),
            visual("EdgeRight", [line([(x1, tops[-1][1], 0), (x1, BOTTOM, 0)], 0.3, "#5a341c")], 0.6),
            visual("GrassShade", [line([(x, y - 0.2, 0) for (x, y) in tops], 0.22, "#2f8a1e", "#3b9a26")], 0.55),
            visual("Grass", [line([(x, y + 0.02, 0) for (x, y) in tops], 0.3, "#69c22f", "#7fd13b")], 0.5),
        ],
    }


def box(name, x, y, w, h, layer, components, trigger=True, extra=None):
    o = {"name": name, "layer": layer, "position": [round(x, 3), round(y, 3), 0],
         "components": [{"type": "BoxCollider2D", "size": [round(w, 3), round(h, 3)], "isTrigger": trigger}] + components}
    if extra:
        o.update(extra)
    return o


def hatch(w, h, step=0.7):
    """Diagonal stripes clipped to a w x h box centred on the origin."""
    out = []
    c = -w / 2 - h / 2 + step / 2
    while c < w / 2 + h / 2:
        # Points on the line y = x - c inside the box.
        xa = max(-w / 2, c - h / 2)
        xb = min(w / 2, c + h / 2)
        if xb - xa > 0.05:
            out.append([(xa, xa - c, 0), (xb, xb - c, 0)])
        c += step
    return out


def no_draw_area(name, x0, y0, x1, y1):
    w, h = x1 - x0, y1 - y0
    children = [visual("Shade", [line([(-w / 2, 0, 0), (w / 2, 0, 0)], h, "#ff6b6b4d", "#ff87874d", order=1)], 0.4)]
    for n, seg in enumerate(hatch(w, h)):
        children.append(visual("Stripe%d" % n, [line(seg, 0.09, "#f03e3e66", order=2)], 0.38))
    corners = [(-w / 2, -h / 2, 0), (w / 2, -h / 2, 0), (w / 2, h / 2, 0), (-w / 2, h / 2, 0)]
    children.append(visual("Border", [line(corners, 0.1, "#e03131cc", order=3, loop=True)], 0.36))
    o = box(name, (x0 + x1) / 2, (y0 + y1) / 2, w, h, "DontDrawLine", [])
    o["children"] = children
    return o


def flag(name, colour_a, colour_b, active, height=2.9, size=1.0):
    pole = visual("Pole", [line([(0, -1.5, 0), (0, -1.5 + height, 0)], 0.12, "#495057", "#868e96", order=2)], 0.2)
    cloth = visual("Cloth", [line([(0.06, height - 1.5 - 0.4 * size, 0), (0.06 + 1.1 * size, height - 1.5 - 0.4 * size, 0)],
                                  0.75 * size, colour_a, colour_b, order=2, end_width=0.04)], 0.21)
    knob = visual("Knob", [line([(-0.09, height - 1.45, 0), (0.09, height - 1.45, 0)], 0.18, "#fcc419", order=3)], 0.19)
    o = {"name": name, "children": [pole, cloth, knob]}
    if not active:
        o["active"] = False
    return o


CONFETTI = {"type": "ParticleSystem", "looping": False, "duration": 3.0, "playOnAwake": True,
            "startLifetime": [1.4, 2.4], "startSpeed": [4.0, 8.0], "startSize": [0.14, 0.28],
            "startColors": ["#fa5252", "#fcc419", "#40c057", "#339af0", "#cc5de8", "#ffffff"],
            "endColor": "#ffffff00", "gravityModifier": 0.6, "simulationSpace": "World", "rateOverTime": 0,
            "bursts": [{"time": 0.0, "count": 70}, {"time": 0.35, "count": 40}], "shape": "Sphere",
            "shapeRadius": 0.3, "maxParticles": 200}


def build_level(i):
    plats, bumps, nodraw = level_layout(i)
    post = gap_post(i, plats)
    if post:
        bumps = bumps + [(post[0], POST_BASE, POST_WIDTH, post[1] - POST_BASE)]
    children = []
    for n, p in enumerate(plats):
        children.append(ground_object("Ground%d" % n, p, n))
    for n, (x, y, w, h) in enumerate(bumps):
        b = box("Bump%d" % n, x, y + h / 2, w, h, "Ground", [], trigger=False)
        corners = [(-w / 2, -h / 2, 0), (w / 2, -h / 2, 0), (w / 2, h / 2, 0), (-w / 2, h / 2, 0)]
        # In front of the grass it sits on.
        b["children"] = [fill("Rock", [(-w / 2, h / 2), (w / 2, h / 2)], -h / 2 - 0.12, "#adb5bd", "#6c757d", 0.3),
                         visual("Edge", [line(corners, 0.06, "#495057", loop=True)], 0.28)]
        children.append(b)
    for n, (x0, y0, x1, y1) in enumerate(nodraw):
        if y1 - y0 < 0.3:
            continue
        children.append(no_draw_area("NoDraw%d" % n, x0, y0, x1, y1))
    # Failure zone under the whole level (spikes show where it is), and a wall behind the finish.
    zone = box("FailZone", 0, BOTTOM + 2.4, 40, 2.0, "Ignore Raycast", [{"type": "DrawLineFailed"}])
    zone["children"] = [fill("Spikes", spikes(-16.0, 16.0, -1.0, 1.5), -2.4, "#ff8787", "#7d1f1f", Z_SPIKES)]
    children.append(zone)
    children.append(box("EndWall", RIGHT + 0.5, 0, 1.0, 30, "Ground", [], trigger=False))
    last = plats[-1]
    fx = RIGHT - 2.2
    fy = top_at(last, fx)
    root = "Levels/Level %d/Finish/" % (i + 1)
    children.append({
        "name": "Finish", "layer": "Ignore Raycast", "position": [fx, round(fy + 1.5, 3), 0],
        "components": [
            {"type": "BoxCollider2D", "size": [1.0, 3.0], "isTrigger": True},
            {"type": "Finish", "particles": root + "Particles", "finishFlag": root + "FinishFlag",
             "mileStoneFlag": root + "MileStoneFlag"}],
        "children": [
            {"name": "Particles", "active": False, "position": [0, 1.0, -0.5], "components": [CONFETTI]},
            flag("FinishFlag", "#40c057", "#8ce99a", False, height=3.3, size=1.25),
            flag("MileStoneFlag", "#f03e3e", "#ff8787", True),
        ],
    })
    ref = reference_line(plats, post)
    time_limit = 10.0 + (2.0 if i >= 10 else 0.0)
    return {"name": "Level %d" % (i + 1), "active": False,
            "components": [{"type": "DrawLineLevelData", "referenceLine": ref, "timeLimit": time_limit}],
            "children": children}


# ---- The car -----------------------------------------------------------------------------------------
def wheel_visuals():
    disc = lambda name, r, colour, z: {
        "name": name, "position": [0, 0, z], "rotation": [90, 0, 0],
        "components": [{"type": "ProceduralMesh", "shape": "Cylinder", "radius": r, "height": 0.02, "segments": 28},
                       {"type": "MeshRenderer", "material": {"shader": "Unlit", "color": colour, "fog": False}}]}
    return [disc("Tyre", 0.34, "#212529", -0.3), disc("Rim", 0.2, "#ced4da", -0.33), disc("Hub", 0.07, "#495057", -0.36),
            visual("Spokes", [line([(-0.19, 0, 0), (0.19, 0, 0)], 0.06, "#868e96", order=13),
                              ], -0.37),
            visual("Spokes2", [line([(0, -0.19, 0), (0, 0.19, 0)], 0.06, "#868e96", order=13)], -0.37)]


def car_body(main_a, main_b, cabin):
    return [
        visual("Chassis", [line([(-0.86, 0.02, 0), (0.86, 0.02, 0)], 0.42, main_a, main_b, order=10)], -0.1),
        visual("Cabin", [line([(-0.52, 0.37, 0), (0.22, 0.37, 0)], 0.36, cabin, order=9, end_width=0.26)], -0.05),
        visual("Window", [line([(-0.43, 0.39, 0), (0.13, 0.39, 0)], 0.2, "#a5d8ff", "#e7f5ff", order=11, end_width=0.14)], -0.12),
        visual("Headlight", [line([(0.76, 0.1, 0), (0.87, 0.1, 0)], 0.12, "#ffe066", order=12)], -0.15),
        visual("Taillight", [line([(-0.87, 0.1, 0), (-0.79, 0.1, 0)], 0.12, "#c92a2a", order=12)], -0.15),
        visual("Bumper", [line([(-0.92, -0.16, 0), (0.92, -0.16, 0)], 0.1, "#343a40", order=12)], -0.15),
        visual("Stripe", [line([(-0.8, -0.02, 0), (0.8, -0.02, 0)], 0.06, "#ffffffaa", order=11)], -0.13),
    ]


DUST = {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "startLifetime": [0.4, 0.8],
        "startSpeed": [0.4, 1.4], "startSize": [0.25, 0.55], "startColors": ["#c8996aee", "#b5865aee", "#dcb88eee"],
        "endColor": "#ffffff00", "gravityModifier": -0.04, "simulationSpace": "World", "rateOverTime": 40,
        "shape": "Sphere", "shapeRadius": 0.12, "maxParticles": 60}
SMOKE = {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "startLifetime": [0.6, 1.1],
         "startSpeed": [0.3, 0.8], "startSize": [0.14, 0.34], "startColors": ["#adb5bdaa", "#868e96aa", "#ced4daaa"],
         "endColor": "#ffffff00", "gravityModifier": -0.08, "simulationSpace": "World", "rateOverTime": 16,
         "shape": "Sphere", "shapeRadius": 0.05, "maxParticles": 40}


def car_prefab():
    return {
        "name": "Car2D", "tag": "Player", "layer": "Ignore Raycast",
        "components": [
            {"type": "Rigidbody2D", "mass": 1.5, "angularDrag": 0.3},
            {"type": "BoxCollider2D", "size": [1.7, 0.45], "offset": [0, 0.05], "friction": 0.4},
            {"type": "BoxCollider2D", "size": [0.8, 0.35], "offset": [-0.15, 0.42], "friction": 0.4},
            {"type": "WheelJoint2D", "connectedBody": "Car2D/BackWheel", "anchor": [-0.58, -0.32],
             "motor": {"motorSpeed": 0, "maxMotorTorque": 40}, "suspension": {"frequency": 5, "dampingRatio": 0.8, "angle": 90}},
            {"type": "WheelJoint2D", "connectedBody": "Car2D/FrontWheel", "anchor": [0.6, -0.32], "useMotor": False,
             "suspension": {"frequency": 5, "dampingRatio": 0.8, "angle": 90}},
            {"type": "AudioSource", "clip": "engine_loop.wav", "loop": True, "playOnAwake": False, "volume": 0.5},
            {"type": "CarController", "centerOfMass": "Car2D/CenterOfMass", "motorWheel": "Car2D", "isMobile": True,
             "wheelParticle": "Car2D/Dust", "particlePosition": "Car2D/ParticlePosition", "useSmoke": True,
             "smoke": "Car2D/Smoke", "groundDistance": 2.1, "motorPower": 1400, "maxSpeed": 14},
        ],
        "children": [{"name": "Body", "children": car_body("#e03131", "#ff6b6b", "#c92a2a")}] + [
            {"name": wheel, "tag": "Player", "layer": "Ignore Raycast", "position": [x, -0.32, 0],
             "components": [
                 {"type": "Rigidbody2D", "mass": 0.25, "angularDrag": 0.05},
                 {"type": "CircleCollider2D", "radius": 0.34, "friction": 1.2, "density": 1.0}],
             "children": wheel_visuals()}
            for wheel, x in (("BackWheel", -0.58), ("FrontWheel", 0.6))] + [
            {"name": "CenterOfMass", "position": [0, -0.2, 0]},
            {"name": "ParticlePosition", "position": [-0.8, -0.6, 0]},
            {"name": "Dust", "position": [-0.8, -0.6, -0.5], "components": [DUST]},
            {"name": "Smoke", "position": [-0.98, 0.0, -0.2], "components": [SMOKE]},
        ],
    }


# ---- Screen ------------------------------------------------------------------------------------------
def text(value, size, color="#ffffff", bold=True, name="Label", **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "raycastTarget": False}
    if bold:
        c["fontStyle"] = "Bold"
    c.update(extra)
    return c


def label(value, size, color="#ffffff", bold=True):
    return ui("Label", [rt(stretch=True), text(value, size, color, bold)])


def call(target, op):
    # The controller's object also carries an audio source, which has a "Pause" of its own.
    c = {"target": target, "op": op}
    if target == "GamePlay":
        c["component"] = "Drawline_GamePlay"
    return c


def button(name, caption, colour, pos, size, target, op, caption_size=52, caption_colour="#ffffff"):
    return ui(name, [rt(pos, size), image(colour, 34), {"type": "Button", "onClick": [call(target, op)]}],
              [ui("Shadow", [rt((0, -8), (size[0], size[1])), image("#00000030", 34, raycast=False)]),
               ui("Face", [rt((0, 0), size), image(colour, 34, raycast=False)]),
               label(caption, caption_size, caption_colour)])


def back_key(target, op):
    """The back key (Escape) acts on this object's screen while it is the topmost one open."""
    return {"type": "BackKey", "onBack": [call(target, op)]}


def back_button(target):
    """An on-screen way back to the hub in the top-left corner, doing what the back key does."""
    return ui("Back", [rt((40, -40), (220, 100), anchor=(0, 1), pivot=(0, 1)), image("#1b2333d0", 30), safe(padding=0),
                       {"type": "Button", "onClick": [{"target": target, "op": "Back", "component": "BackKey"}]}],
              [ui("Label", [rt(stretch=True), text("\u2190 Menu", 46)])])


def dim():
    return ui("Dim", [rt(stretch=True), image("#0b1f33b3")])


def safe(shrink=True, padding=20, min_size=None):
    """Lays the element out in the part of the screen the ads leave free, scaled down when it does not fit."""
    c = {"type": "SafeArea", "shrinkToFit": shrink, "padding": padding}
    if min_size:
        c["minSize"] = list(min_size)
    return c


def card(size, children, colour="#fffaf0"):
    return ui("Card", [rt((0, 0), size), image(colour, 44, raycast=True), safe()],
              [ui("Shadow", [rt((0, -14), size), image("#00000026", 44, raycast=False)]),
               ui("Face", [rt((0, 0), size), image(colour, 44, raycast=False)])] + children)


def title(value, colour, y, size=80):
    return ui("Title", [rt((0, y), (760, 120)), text(value, size, colour)])


def hand_pointer():
    """The tutorial: a hand that drags across the first gap, over a dotted hint of the line to draw."""
    dots = [ui("Dot%d" % k, [rt((-300 + 41 * k, -135), (22, 22)), image("#ffffffd9", 11, raycast=False)]) for k in range(10)]
    hand = ui("Hand", [rt((-276, -262), (170, 230)),
                       {"type": "Animator", "defaultState": "Drag",
                        "states": [{"name": "Drag", "clip": "Slide", "duration": 1.6, "amplitude": 370,
                                    "axis": [1, 0, 0], "loop": True}]}],
              [ui("Ring", [rt((-24, 127), (70, 70)), image("#ffffff80", 35, raycast=False)]),
               ui("FingerShade", [rt((-24, 58), (56, 136)), image("#c98b62", 28, raycast=False)]),
               ui("Finger", [rt((-24, 60), (46, 128)), image("#ffd7b5", 23, raycast=False)]),
               ui("PalmShade", [rt((4, -38), (136, 132)), image("#c98b62", 46, raycast=False)]),
               ui("Palm", [rt((4, -36), (126, 122)), image("#ffd7b5", 42, raycast=False)]),
               ui("Thumb", [rt((-58, -18), (40, 84)), image("#ffd7b5", 20, raycast=False)]),
               ui("Cuff", [rt((4, -110), (130, 40)), image("#4dabf7", 14, raycast=False)])])
    hint = ui("Hint", [rt((0, -230), (1100, 110), anchor=(0.5, 1), pivot=(0.5, 1)), image("#00000055", 50, raycast=False),
                       safe(padding=0)],
              [ui("Label", [rt(stretch=True), text("Draw a bridge for the car!", 58)])])
    # The dots and the hand were laid out on a 1920x1080 canvas over a 16 units tall view: 67.5 canvas
    # units to the world unit, with the world's origin at the middle of the screen.
    guide = ui("Guide", [rt((0, 0), (10, 10)), {"type": "WorldAnchor", "worldPoint": [0, 0, 0], "unitsPerWorldUnit": 67.5}],
               dots + [hand])
    return ui("HandPointer", [rt(stretch=True)], [guide, hint], active=False)


def offer_screen():
    """The rewarded interstitial offer shown over the complete card."""
    countdown = ui("CountDown", [rt((0, 0), (780, 500)), image("#fffaf0", 44), safe()], [
        ui("Title", [rt((0, 150), (700, 90)), text("Double your coins!", 62, "#e67700")]),
        ui("Pitch", [rt((0, 70), (700, 60)), text("A short video starts in", 38, "#495057", bold=False)]),
        ui("Count", [rt((0, -40), (300, 150)), text("03", 120, "#343a40")]),
        button("Skip", "No thanks", "#adb5bd", (0, -180), (360, 100), "Canvas/CompletePanel", "onSkipButtonClick", 44)])
    reward = ui("Reward", [rt((0, 0), (780, 460)), image("#fffaf0", 44), safe()], [
        ui("Title", [rt((0, 120), (700, 100)), text("Reward doubled!", 70, "#2b8a3e")]),
        ui("Coin", [rt((-120, 0), (90, 90)), image("#fcc419", 45, raycast=False)],
           [ui("Inner", [rt((0, 0), (60, 60)), image("#fab005", 30, raycast=False)])]),
        ui("Amount", [rt((60, 0), (300, 100)), text("x2", 80, "#e67700")]),
        button("Ok", "OK", "#40c057", (0, -140), (320, 110), "Canvas/CompletePanel", "onRewardGrantedPanelOkClcik")],
        active=False)
    return ui("Offer", [rt(stretch=True), image("#000000a0")], [countdown, reward], active=False)


def screen_ui():
    gp = "GamePlay"
    pause_btn = ui("PauseButton", [rt((40, -40), (120, 120), anchor=(0, 1), pivot=(0, 1)), image("#ffffff", 32),
                                   {"type": "Button", "onClick": [call(gp, "Pause")]}],
                   [ui("BarL", [rt((-17, 0), (20, 56)), image("#495057", 6, raycast=False)]),
                    ui("BarR", [rt((17, 0), (20, 56)), image("#495057", 6, raycast=False)])])
    restart_btn = ui("RestartButton", [rt((180, -40), (120, 120), anchor=(0, 1), pivot=(0, 1)), image("#ffffff", 32),
                                       {"type": "Button", "onClick": [call(gp, "Restart")]}],
                     [ui("Label", [rt(stretch=True), text("\u21bb", 76, "#495057")])])
    level_badge = ui("LevelBadge", [rt((0, -40), (440, 120), anchor=(0.5, 1), pivot=(0.5, 1)), image("#00000040", 60, raycast=False)])
    level_text = ui("LevelText", [rt((0, -40), (440, 120), anchor=(0.5, 1), pivot=(0.5, 1)), text("Level 1", 70)])
    balance = ui("CoinBalance", [rt((-40, -40), (320, 110), anchor=(1, 1), pivot=(1, 1)), image("#00000040", 55, raycast=False),
                                 {"type": "CoinBalance", "text": "Canvas/Hud/CoinBalance/Value"}],
                 [ui("Coin", [rt((-105, 0), (76, 76)), image("#fcc419", 38, raycast=False)],
                     [ui("Inner", [rt((0, 0), (50, 50)), image("#fab005", 25, raycast=False)])]),
                  ui("Value", [rt((35, 0), (190, 100)), text("0", 58, "#ffe066")])])

    pause = ui("PausePanel", [rt(stretch=True), back_key(gp, "Resume")], [dim(), card((760, 700), [
        title("Paused", "#343a40", 240),
        button("Resume", "Resume", "#40c057", (0, 80), (480, 130), gp, "Resume"),
        button("Restart", "Restart", "#fd7e14", (0, -80), (480, 130), gp, "Restart"),
        button("Menu", "Menu", "#339af0", (0, -240), (480, 130), gp, "MainMenu")])], active=False)

    complete = ui("CompletePanel", [rt(stretch=True), back_key(gp, "MainMenu"),
                                    {"type": "InterstitialRewardedWork", "interstitailScreen": "Canvas/CompletePanel/Offer",
                                     "rewardInterstitialCountDownPanel": "Canvas/CompletePanel/Offer/CountDown",
                                     "countDownText": "Canvas/CompletePanel/Offer/CountDown/Count",
                                     "rewardedPanel": "Canvas/CompletePanel/Offer/Reward",
                                     "oncompleteEvent": [call(gp, "RewardedInterReward")]}],
                  [dim(), card((860, 780), [
                      title("Level Complete!", "#2b8a3e", 280),
                      ui("Stars", [rt((0, 150), (600, 150)), text("\u2605\u2605\u2605", 130, "#fcc419")]),
                      ui("RewardBox", [rt((0, -5), (520, 130)), image("#fff3bf", 40, raycast=False)], [
                          ui("Coin", [rt((-150, 0), (90, 90)), image("#fcc419", 45, raycast=False)],
                             [ui("Inner", [rt((0, 0), (60, 60)), image("#fab005", 30, raycast=False)])])]),
                      button("Next", "Next Level", "#40c057", (0, -170), (520, 140), gp, "Next", 58),
                      button("Menu", "Menu", "#339af0", (0, -310), (300, 100), gp, "MainMenu", 44),
                      ui("CoinsText", [rt((40, -5), (300, 120)), text("0", 76, "#e67700"),
                                       {"type": "DelayedCounter", "textUi": "Canvas/CompletePanel/Card/CoinsText",
                                        "countingDuration": 1.5}])]),
                   offer_screen()], active=False)

    failed = ui("FailedPanel", [rt(stretch=True), back_key(gp, "MainMenu")], [dim(), card((760, 640), [
        title("Oops!", "#e03131", 210, 96),
        ui("Pitch", [rt((0, 100), (700, 70)), text("The car didn't make it.", 38, "#495057", bold=False)]),
        button("Retry", "Try Again", "#fd7e14", (0, -50), (480, 140), gp, "Restart", 58),
        button("Menu", "Menu", "#339af0", (0, -210), (300, 100), gp, "MainMenu", 44)])], active=False)

    loading = ui("Loading", [rt(stretch=True), image("#12263a"), {"type": "BackKey"}], [
        ui("Label", [rt((0, 80), (800, 120)), text("Loading...", 72)]),
        ui("Track", [rt((0, -40), (900, 44)), image("#ffffff30", 22, raycast=False)]),
        ui("Fillbar", [rt((0, -40), (900, 44)), image("#fcc419", 22, raycast=False, imageType="Filled", fillMethod="Horizontal")])])

    # The HUD row sits below the banner strip while it is up, and shrinks whole on a narrow screen.
    hud = ui("Hud", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                      "sizeDelta": [0, 200]}, safe(padding=0, min_size=(1300, 200))],
             [level_badge, level_text, balance, pause_btn, restart_btn])
    # Shown by StuckHint when the car has stopped getting anywhere.
    stuck = ui("StuckHint", [rt((0, -230), (1000, 110), anchor=(0.5, 1), pivot=(0.5, 1)), image("#e8590cd9", 50, raycast=False),
                             safe(padding=0)],
               [ui("Label", [rt(stretch=True), text("Stuck? Tap \u21bb to try again", 54)])], active=False)
    return {"name": "Canvas", "layer": "UI",
            "components": [{"type": "Canvas"}, rt(stretch=True)],
            "children": [hand_pointer(), hud, stuck, pause, complete, failed, loading]}


def camera(z):
    # The whole level, car to flag, shows at any screen shape: a narrow or tall screen sees more sky and
    # ground around it, a wide one more hills at the sides; none crops it.
    return {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, z],
            "components": [{"type": "Camera", "orthographic": True, "orthographicSize": 8.0, "clearFlags": "SolidColor",
                            "backgroundColor": "#8fd3f4", "nearClipPlane": 0.3, "farClipPlane": 100},
                           {"type": "OrthographicFit", "center": [0, 0], "size": [RIGHT - LEFT + 0.4, 16.0]}]}


def build_scene(count):
    levels = [build_level(i) for i in range(count)]
    gradient = grad("#1f2a44", "#3b5bdb")
    return {
        "_comment": "Generated by tools/drawline_levels.py; edit the generator, not this file.",
        "objects": [
            {"name": "Physics", "components": [
                {"type": "Physics2DSettings", "ignoreLayerCollisions": ["Ignore Raycast|SecondCar"],
                 "velocityIterations": 4, "positionIterations": 2, "continuousPhysics": False}]},
            camera(-10),
            backdrop(),
            {"name": "Levels", "children": levels},
            {"prefab": "Car2D", "name": "PlayerCar", "active": False, "position": [-11.0, -1.25, 0]},
            {"prefab": "Car2D", "name": "ExternalCar", "active": False, "position": [-12.6, -1.25, 0],
             "override": {"": {"object": {"layer": "SecondCar"}}, "BackWheel": {"object": {"layer": "SecondCar"}},
                          "FrontWheel": {"object": {"layer": "SecondCar"}},
                          "Body/Chassis": {"LineRenderer": {"colorGradient": grad("#1971c2", "#4dabf7")}},
                          "Body/Cabin": {"LineRenderer": {"colorGradient": grad("#1864ab")}}}},
            {"name": "LinesDrawer", "components": [
                {"type": "LinesDrawer", "carController": "PlayerCar", "externalCarController": "ExternalCar",
                 "gamePlay": "GamePlay", "lineTemplate": "DrawnLine", "cantDrawOverLayer": ["DontDrawLine"],
                 "lineColor": gradient, "linePointsMinDistance": 0.25, "lineWidth": 0.22}]},
            screen_ui(),
            {"name": "GamePlay", "components": [
                {"type": "AudioSource", "playOnAwake": False},
                back_key("GamePlay", "Pause"),
                {"type": "StuckHint", "car": "PlayerCar", "restartButton": "Canvas/Hud/RestartButton", "hint": "Canvas/StuckHint"},
                {"type": "Drawline_GamePlay", "mainMenu": "MainMenu", "playerCar": "PlayerCar",
                 "externalCar": "ExternalCar", "linesDrawer": "LinesDrawer",
                 "Levels": ["Levels/Level %d" % (i + 1) for i in range(count)],
                 "UI": {"handPointer": "Canvas/HandPointer", "pausePanel": "Canvas/PausePanel",
                        "completePanel": "Canvas/CompletePanel", "failedPanel": "Canvas/FailedPanel",
                        "loading": "Canvas/Loading", "fillbar": "Canvas/Loading/Fillbar",
                        "levelText": "Canvas/Hud/LevelText", "coinsText": "Canvas/CompletePanel/Card/CoinsText"},
                 "Sfx": {"marker": "tick.wav", "confeti": "star.wav", "Win": "win_jingle.wav", "failed": "fail_jingle.wav",
                         "audioSource": "GamePlay"}}]},
        ],
    }


def car2d_scene():
    """The small keyboard driving scene: D drives to the flag, A backs up; falling off starts again."""
    tops = [(-14, -2), (-4, -2), (-1, -2.5), (2, -2.5), (6, -1), (14, -2)]
    ground = {"name": "Ground", "layer": "Ground", "components": [
        {"type": "EdgeCollider2D", "friction": 0.9,
         "points": [[14, -10], [14, -2], [6, -1], [2, -2.5], [-1, -2.5], [-4, -2], [-14, -2], [-14, -10]]}],
        "children": ground_object("G", {"x0": -14, "x1": 14, "tops": tops}, 0)["children"]}
    car_obj = {"name": "Car", "tag": "Land", "position": [-11, -1.25, 0],
               "components": [
                   {"type": "Rigidbody2D", "mass": 1.5, "angularDrag": 0.3},
                   {"type": "BoxCollider2D", "size": [1.7, 0.45], "offset": [0, 0.05]},
                   {"type": "WheelJoint2D", "connectedBody": "Car/BackWheel", "anchor": [-0.58, -0.32], "useMotor": False,
                    "motor": {"motorSpeed": 0, "maxMotorTorque": 1000}, "suspension": {"frequency": 5, "dampingRatio": 0.8}},
                   {"type": "WheelJoint2D", "connectedBody": "Car/FrontWheel", "anchor": [0.6, -0.32], "useMotor": False,
                    "suspension": {"frequency": 5, "dampingRatio": 0.8}},
                   {"type": "CarControl", "wj": "Car", "speedCar": 900}],
               "children": [{"name": "Body", "children": car_body("#1971c2", "#4dabf7", "#1864ab")}] + [
                   {"name": wheel, "position": [x, -0.32, 0], "components": [
                       {"type": "Rigidbody2D", "mass": 0.25}, {"type": "CircleCollider2D", "radius": 0.34, "friction": 1.2}],
                    "children": wheel_visuals()}
                   for wheel, x in (("BackWheel", -0.58), ("FrontWheel", 0.6))]}
    fin = {"name": "FinishFlag", "tag": "Finish", "position": [11, 0, 0], "components": [
        {"type": "BoxCollider2D", "size": [1, 4], "isTrigger": True}],
        "children": [flag("Flag", "#40c057", "#8ce99a", True)]}
    complete = ui("Complete", [rt((0, 0), (900, 300)), image("#fffaf0", 44, raycast=False), safe()],
                  [ui("Label", [rt(stretch=True), text("You made it!", 96, "#2b8a3e")])], active=False)
    hint = ui("Hint", [rt((0, -170), (1000, 100), anchor=(0.5, 1), pivot=(0.5, 1)), image("#00000055", 50, raycast=False),
                       safe(padding=0)],
              [ui("Label", [rt(stretch=True), text("Hold D to drive, A to back up", 52)])])
    return {
        "_comment": "Generated by tools/drawline_levels.py; edit the generator, not this file.",
        "objects": [
            camera(-15),
            backdrop(),
            ground,
            fin,
            {"name": "Drop", "position": [0, -9, 0], "components": [
                {"type": "BoxCollider2D", "size": [60, 2], "isTrigger": True},
                {"type": "check_Dropping"}]},
            {"name": "Manager", "components": [{"type": "ManagerGame", "completeObject": "Canvas/Complete"},
                                                {"type": "BackKey", "backScene": "MainMenu"}]},
            {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}, rt(stretch=True)],
             "children": [hint, complete, back_button("Manager")]},
            car_obj,
        ],
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    outputs = [(("content", "scenes", "DrawLine.json"), build_scene(30)),
               (("content", "scenes", "Car2dGame.json"), car2d_scene()),
               (("content", "prefabs", "Car2D.json"), car_prefab())]
    for parts, doc in outputs:
        path = os.path.join(root, *parts)
        with open(path, "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
        print("wrote", path)


if __name__ == "__main__":
    main()
