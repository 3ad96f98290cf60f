#!/usr/bin/env python3
"""Builds the Draw Line scene (content/scenes/DrawLine.json) with its thirty levels.

Every level is a side view about 28 units wide: the car starts on the left platform (top at y = -2), the
finish flag stands on the last platform, failure zones lie below every gap, and "DontDrawLine" areas keep
the player from propping the line up from below or drawing wide arcs over the gaps. Difficulty rises
through the set: wider gaps, steps up and down, two gaps, slopes and bumps.

Each level also carries a reference line (world points in drawing order) that wins it; the level tests
draw it through the input path. Run from the repository root: python3 tools/drawline_levels.py
"""
import json
import math
import os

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


def reference_line(plats):
    """A line that follows the ground just above it from before the first gap to after the last one."""
    pts = []
    x_start = plats[0]["x1"] - OVERLAP
    x_end = plats[-1]["x0"] + OVERLAP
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
        pts.append([round(x, 3), round(y + LINE_CLEARANCE, 3)])
        x += step
    return pts


def ground_object(name, p, index):
    # The chain runs right to left so its solid side faces up and out.
    x0, x1 = p["x0"], p["x1"]
    tops = p["tops"]
    pts = [[x1, BOTTOM]] + [[x, y] for (x, y) in reversed(tops)] + [[x0, BOTTOM]]
    line = [[x, y, 0] for (x, y) in tops]
    return {
        "name": name, "layer": "Ground",
        "components": [
            {"type": "EdgeCollider2D", "points": pts, "friction": 0.9},
            {"type": "LineRenderer", "useWorldSpace": False, "startWidth": 0.35, "endWidth": 0.35, "positions": line,
             "colorGradient": {"keys": [{"color": "#5c940d", "time": 0.0}, {"color": "#74b816", "time": 1.0}]}},
        ],
    }


def box(name, x, y, w, h, layer, components, trigger=True, extra=None):
    o = {"name": name, "layer": layer, "position": [round(x, 3), round(y, 3), 0],
         "components": [{"type": "BoxCollider2D", "size": [round(w, 3), round(h, 3)], "isTrigger": trigger}] + components}
    if extra:
        o.update(extra)
    return o


def build_level(i):
    plats, bumps, nodraw = level_layout(i)
    children = []
    for n, p in enumerate(plats):
        children.append(ground_object("Ground%d" % n, p, n))
    for n, (x, y, w, h) in enumerate(bumps):
        children.append(box("Bump%d" % n, x, y + h / 2, w, h, "Ground", [
            {"type": "LineRenderer", "useWorldSpace": False, "startWidth": h, "endWidth": h,
             "positions": [[-w / 2, 0, 0], [w / 2, 0, 0]],
             "colorGradient": {"keys": [{"color": "#868e96", "time": 0.0}, {"color": "#868e96", "time": 1.0}]}}],
            trigger=False))
    for n, (x0, y0, x1, y1) in enumerate(nodraw):
        if y1 - y0 < 0.3:
            continue
        children.append(box("NoDraw%d" % n, (x0 + x1) / 2, (y0 + y1) / 2, x1 - x0, y1 - y0, "DontDrawLine", [
            {"type": "LineRenderer", "useWorldSpace": False, "startWidth": y1 - y0, "endWidth": y1 - y0,
             "positions": [[-(x1 - x0) / 2, 0, 0], [(x1 - x0) / 2, 0, 0]],
             "colorGradient": {"keys": [{"color": "#ff8787", "time": 0.0}, {"color": "#ffa8a8", "time": 1.0}]}}]))
    # Failure zone under the whole level, and a wall behind the finish.
    children.append(box("FailZone", 0, BOTTOM + 1.2, 40, 2.0, "Ignore Raycast", [{"type": "DrawLineFailed"}]))
    children.append(box("EndWall", RIGHT + 0.5, 0, 1.0, 30, "Ground", [], trigger=False))
    last = plats[-1]
    fx = RIGHT - 2.2
    fy = top_at(last, fx)
    children.append({
        "name": "Finish", "layer": "Ignore Raycast", "position": [fx, round(fy + 1.5, 3), 0],
        "components": [
            {"type": "BoxCollider2D", "size": [1.0, 3.0], "isTrigger": True},
            {"type": "Finish", "particles": "Levels/Level %d/Finish/Particles" % (i + 1),
             "finishFlag": "Levels/Level %d/Finish/FinishFlag" % (i + 1),
             "mileStoneFlag": "Levels/Level %d/Finish/MileStoneFlag" % (i + 1)}],
        "children": [
            {"name": "Particles", "active": False},
            {"name": "FinishFlag", "active": False, "components": [
                {"type": "LineRenderer", "useWorldSpace": False, "startWidth": 0.12, "endWidth": 0.12,
                 "positions": [[0, -1.5, 0], [0, 1.2, 0]],
                 "colorGradient": {"keys": [{"color": "#212529", "time": 0.0}, {"color": "#fab005", "time": 1.0}]}}]},
            {"name": "MileStoneFlag", "components": [
                {"type": "LineRenderer", "useWorldSpace": False, "startWidth": 0.12, "endWidth": 0.12,
                 "positions": [[0, -1.5, 0], [0, 1.2, 0]],
                 "colorGradient": {"keys": [{"color": "#212529", "time": 0.0}, {"color": "#f8f9fa", "time": 1.0}]}}]},
        ],
    })
    ref = reference_line(plats)
    time_limit = 10.0 + (2.0 if i >= 10 else 0.0)
    return {"name": "Level %d" % (i + 1), "active": False,
            "components": [{"type": "DrawLineLevelData", "referenceLine": ref, "timeLimit": time_limit}],
            "children": children}


def build_scene(count):
    levels = [build_level(i) for i in range(count)]
    gradient = {"keys": [{"color": "#1f2a44", "time": 0.0}, {"color": "#3b5bdb", "time": 1.0}]}
    ui = lambda n, active=False: {"name": n, "active": active}
    return {
        "_comment": "Generated by tools/drawline_levels.py; edit the generator, not this file.",
        "objects": [
            {"name": "Physics", "components": [
                {"type": "Physics2DSettings", "ignoreLayerCollisions": ["Ignore Raycast|SecondCar"],
                 "velocityIterations": 4, "positionIterations": 2, "continuousPhysics": False}]},
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10]},
            {"name": "Levels", "children": levels},
            {"prefab": "Car2D", "name": "PlayerCar", "active": False, "position": [-11.0, -1.25, 0]},
            {"prefab": "Car2D", "name": "ExternalCar", "active": False, "position": [-12.6, -1.25, 0],
             "override": {"": {"object": {"layer": "SecondCar"}}, "BackWheel": {"object": {"layer": "SecondCar"}},
                          "FrontWheel": {"object": {"layer": "SecondCar"}}}},
            {"name": "LinesDrawer", "components": [
                {"type": "LinesDrawer", "carController": "PlayerCar", "externalCarController": "ExternalCar",
                 "gamePlay": "GamePlay", "lineTemplate": "DrawnLine", "cantDrawOverLayer": ["DontDrawLine"],
                 "lineColor": gradient, "linePointsMinDistance": 0.25, "lineWidth": 0.22,
                 "cameraOrthographicSize": 8.0}]},
            {"name": "Canvas", "layer": "UI", "children": [
                ui("HandPointer"), ui("PausePanel"), ui("CompletePanel"), ui("FailedPanel"),
                {"name": "Loading", "active": True, "children": [ui("Fillbar", True)]},
                ui("LevelText", True), ui("CoinsText", True)]},
            {"name": "GamePlay", "components": [
                {"type": "AudioSource", "playOnAwake": False},
                {"type": "Drawline_GamePlay", "mainMenu": "MainMenu", "playerCar": "PlayerCar",
                 "externalCar": "ExternalCar", "linesDrawer": "LinesDrawer",
                 "Levels": ["Levels/Level %d" % (i + 1) for i in range(count)],
                 "UI": {"handPointer": "Canvas/HandPointer", "pausePanel": "Canvas/PausePanel",
                        "completePanel": "Canvas/CompletePanel", "failedPanel": "Canvas/FailedPanel",
                        "loading": "Canvas/Loading", "fillbar": "Canvas/Loading/Fillbar",
                        "levelText": "Canvas/LevelText", "coinsText": "Canvas/CoinsText"},
                 "Sfx": {"marker": "", "confeti": "", "Win": "", "failed": "", "audioSource": "GamePlay"}}]},
        ],
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    scene = build_scene(30)
    path = os.path.join(root, "content", "scenes", "DrawLine.json")
    with open(path, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print("wrote", path)


if __name__ == "__main__":
    main()
