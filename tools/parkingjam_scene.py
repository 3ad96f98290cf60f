#!/usr/bin/env python3
"""Builds the Parking Jam scene (content/scenes/ParkingJam.json) and its templates (content/prefabs/PJ_*.json):
three lots of different sizes with their ring road, barrier and triggers, the vehicles (cars, vans, trucks,
a bus and the car-out car), the obstacles, the pedestrians and the tutorial hand.

The lot is a grid of CELL-sized squares centred on the world origin; +Z is screen-up and +X screen-right.
Vehicles stand on whole cells; the level generator (tools/parkingjam_levels.py) uses the same sizes.
Run from the repository root: python3 tools/parkingjam_scene.py
"""
import json
import math
import os
from scene_ui import image, rt, text, ui

CELL = 2.5
F = 3.0            # distance of the road's centre line beyond the lot edge (the vehicles' exit points)
ROAD_W = 4.4
LOTS = [(5, 7), (6, 9), (7, 10)]   # columns, rows of the three lot templates
FIXED_DT = 0.02
DRIVE_SPEED = 14.0  # the vehicles' speed factor: 14 x 55 x 0.02 = 15.4 units per second

# name, cells long, collider (width, height, length), colours (body, roof/cabin), kind
VEHICLES = [
    ("PJ_Car_Red", 2, (2.0, 1.3, 4.3), ("#ff4d4f", "#ffd6d6"), "car"),
    ("PJ_Car_Blue", 2, (2.0, 1.3, 4.3), ("#2f7bff", "#d0e2ff"), "car"),
    ("PJ_Car_Yellow", 2, (2.0, 1.3, 4.3), ("#ffc700", "#fff3c4"), "car"),
    ("PJ_Car_Green", 2, (2.0, 1.3, 4.3), ("#22c55e", "#d2f7de"), "car"),
    ("PJ_Car_Purple", 2, (2.0, 1.3, 4.3), ("#a855f7", "#eedcff"), "car"),
    ("PJ_Van_Orange", 2, (2.1, 1.9, 4.5), ("#ff8a1f", "#ffffff"), "van"),
    ("PJ_Van_Teal", 2, (2.1, 1.9, 4.5), ("#14b8a6", "#ffffff"), "van"),
    ("PJ_Truck_Pink", 3, (2.1, 2.1, 6.9), ("#ff4fa3", "#f1f5f9"), "truck"),
    ("PJ_Truck_Lime", 3, (2.1, 2.1, 6.9), ("#84cc16", "#f1f5f9"), "truck"),
    ("PJ_Bus_Yellow", 3, (2.2, 2.3, 7.0), ("#facc15", "#1e293b"), "bus"),
    ("PJ_Car_Out", 2, (2.0, 1.3, 4.3), ("#e11d48", "#111827"), "carout"),
]

# name, collider footprint (x, z) before the record's scale and rotation, kind
HURDLES = [
    ("PJ_Cone", (1.2, 1.2), "cone"),
    ("PJ_Planter", (1.9, 1.9), "tree"),
    ("PJ_Barrier", (2.2, 0.9), "barrier"),
    ("PJ_Block", (2.2, 2.2), "block"),
    ("PJ_ManHole", (2.0, 2.0), "manhole"),   # a trigger, not an obstacle
]
CHARACTERS = [("PJ_Walker_A", "Waypoints", "#f97316"), ("PJ_Walker_B", "Waypoints1", "#0ea5e9")]


def lot_bounds(cols, rows):
    w, h = cols * CELL, rows * CELL
    return -w / 2, w / 2, -h / 2, h / 2


def obj(name, position=(0, 0, 0), rotation=None, components=None, children=None, active=True, tag=None, layer=None,
        scale=None):
    o = {"name": name, "position": [round(v, 4) for v in position]}
    if rotation:
        o["rotation"] = list(rotation)
    if scale:
        o["scale"] = list(scale)
    if tag:
        o["tag"] = tag
    if layer:
        o["layer"] = layer
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def box_mesh(name, pos, size, color, material="Default", rotation=None, static=False, shape="Box", **extra):
    mesh = {"type": "ProceduralMesh", "shape": shape, "size": list(size)}
    mesh.update(extra)
    r = {"type": "MeshRenderer", "material": material, "color": color}
    if static:
        r["isStatic"] = True
    return obj(name, pos, rotation, [mesh, r])


def cyl(name, pos, radius, height, color, rotation=None, segments=16):
    return obj(name, pos, rotation, [{"type": "ProceduralMesh", "shape": "Cylinder", "radius": radius, "height": height,
                                      "segments": segments}, {"type": "MeshRenderer", "material": "Default", "color": color}])


def sphere(name, pos, radius, color):
    return obj(name, pos, None, [{"type": "ProceduralMesh", "shape": "Sphere", "radius": radius, "segments": 12, "rings": 8},
                                 {"type": "MeshRenderer", "material": "Default", "color": color}])


def trigger(name, tag, pos, size, extra=None, children=None, rotation=None):
    comps = [{"type": "BoxCollider", "isTrigger": True, "size": list(size)}]
    if extra:
        comps += extra
    return obj(name, pos, rotation, comps, children, tag=tag)


def burst(name, colors, count=10, speed=(2, 4), size=(0.35, 0.6), pos=(0, 2.4, 0), gravity=-0.3, life=(0.6, 0.9),
          space="World"):
    return obj(name, pos, (-90, 0, 0), [{"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.4,
                                           "startLifetime": list(life), "startSpeed": list(speed), "startSize": list(size),
                                           "startColors": colors, "endColor": [1, 1, 1, 0], "gravityModifier": gravity,
                                           "rateOverTime": 0, "bursts": [{"time": 0, "count": count}], "coneAngle": 35,
                                           "simulationSpace": space}])


# ---- vehicles -------------------------------------------------------------------------------------------
def wheels(w, l, r=0.42):
    out = []
    for i, (sx, sz) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)]):
        out.append(cyl("Wheel%d" % i, (sx * (w / 2 - 0.05), r, sz * (l / 2 - 0.85)), r, 0.34, "#1f2937", (0, 0, 90)))
    return out


def vehicle_model(kind, size, colors):
    w, h, l = size
    body, trim = colors
    parts = [obj("Shadow", (0, 0.03, 0), None, [{"type": "ProceduralMesh", "shape": "Plane", "size": [w + 0.5, 1, l + 0.4]},
                                               {"type": "MeshRenderer", "material": "Glow", "color": "#00000055"}])]
    if kind in ("car", "carout"):
        parts += [box_mesh("Chassis", (0, 0.55, 0), (w, 0.6, l), body),
                  box_mesh("Cabin", (0, 1.05, -0.25), (w * 0.82, 0.55, l * 0.5), trim),
                  box_mesh("Roof", (0, 1.36, -0.25), (w * 0.78, 0.08, l * 0.44), body),
                  box_mesh("Bumper", (0, 0.45, l / 2 - 0.05), (w * 0.96, 0.25, 0.2), "#e5e7eb"),
                  box_mesh("LampL", (-w / 2 + 0.35, 0.62, l / 2 + 0.01), (0.4, 0.16, 0.06), "#fff7cc", material="Default"),
                  box_mesh("LampR", (w / 2 - 0.35, 0.62, l / 2 + 0.01), (0.4, 0.16, 0.06), "#fff7cc", material="Default")]
        if kind == "carout":
            parts += [box_mesh("Stripe", (0, 0.87, 0), (0.5, 0.04, l * 0.98), "#fde047"),
                      sphere("Star", (0, 1.75, -0.25), 0.3, "#fde047")]
    elif kind == "van":
        parts += [box_mesh("Chassis", (0, 0.6, 0), (w, 0.7, l), body),
                  box_mesh("Box", (0, 1.3, -0.35), (w * 0.96, 1.0, l * 0.78), trim),
                  box_mesh("Band", (0, 1.3, -0.35), (w * 0.98, 0.3, l * 0.79), body),
                  box_mesh("Windscreen", (0, 1.25, l / 2 - 0.55), (w * 0.8, 0.5, 0.5), "#93c5fd")]
    elif kind == "truck":
        parts += [box_mesh("Chassis", (0, 0.55, 0), (w * 0.9, 0.5, l), "#374151"),
                  box_mesh("Cab", (0, 1.25, l / 2 - 0.9), (w, 1.3, 1.6), body),
                  box_mesh("Glass", (0, 1.55, l / 2 - 0.08), (w * 0.8, 0.5, 0.06), "#93c5fd"),
                  box_mesh("Cargo", (0, 1.35, -0.8), (w, 1.5, l - 2.0), trim),
                  box_mesh("CargoStripe", (0, 1.35, -0.8), (w * 1.01, 0.35, l - 2.1), body)]
    else:  # bus
        parts += [box_mesh("Body", (0, 1.2, 0), (w, 1.9, l), body),
                  box_mesh("WindowsL", (-w / 2 - 0.01, 1.55, 0), (0.04, 0.55, l * 0.85), trim),
                  box_mesh("WindowsR", (w / 2 + 0.01, 1.55, 0), (0.04, 0.55, l * 0.85), trim),
                  box_mesh("Front", (0, 1.5, l / 2 + 0.01), (w * 0.85, 0.7, 0.04), trim),
                  box_mesh("RoofBand", (0, 2.17, 0), (w * 0.8, 0.06, l * 0.9), "#ffffff")]
    parts += wheels(w, l)
    return parts


def vehicle_prefab(index, entry):
    name, cells, size, colors, kind = entry
    w, h, l = size
    angry = [burst("Angry%d" % i, ["#ef4444", "#f97316", "#111827"], 8, size=(0.4, 0.7)) for i in range(4)]
    happy = [burst("Happy%d" % i, ["#facc15", "#22c55e", "#f472b6", "#60a5fa"], 14, size=(0.35, 0.6)) for i in range(4)]
    reactions = [{"name": "Idle"}] + [
        {"name": n, "clip": "Wobble", "duration": 0.35, "amplitude": 7, "loop": False, "next": "Idle", "axis": axis}
        for n, axis in (("front", [1, 0, 0]), ("back", [-1, 0, 0]), ("left", [0, 0, 1]), ("right", [0, 0, -1]))]
    body = obj("Body", children=[obj("Model", active=False, components=[
        {"type": "Animator", "defaultState": "Idle", "states": reactions,
         "transitions": [{"parameter": n, "to": n} for n in ("front", "back", "left", "right")]}],
        children=vehicle_model(kind, size, colors))])
    sensor = lambda n: obj(n, children=[obj("Sensor", components=[
        {"type": "BoxCollider", "isTrigger": True, "size": [2.4, 1.5, 2.4], "center": [0, 0.75, 0]}, {"type": "StayScript"}])])
    trail = obj("TyresTrail", active=False, children=[obj("Marks", (0, 0.1, -l / 2), None, [
        {"type": "ParticleSystem", "looping": True, "rateOverTime": 30, "startLifetime": [0.6, 0.9], "startSpeed": [0, 0.2],
         "startSize": [0.5, 0.8], "startColors": ["#d1d5db"], "endColor": [1, 1, 1, 0], "simulationSpace": "World"}])])
    arm = obj("Arm", (0, h + 1.3, 0), None, children=[box_mesh("Mark", (0, 0.35, 0), (0.3, 0.8, 0.3), "#ef4444", material="Default"),
                                                        box_mesh("Dot", (0, -0.35, 0), (0.3, 0.3, 0.3), "#ef4444", material="Default")],
              active=False)
    P = name + "/"
    ms = {"type": "MovementScript", "prefabIndex": index, "speed": DRIVE_SPEED, "isCarOutVehicle": kind == "carout",
          "frontExplosionEffectDist": l / 2, "backExplosionEffectDist": l / 2,
          "pointsObj": P + "Points", "arm": P + "Arm", "explosionEffect": P + "Explosion", "tyresTrail": P + "TyresTrail",
          "bodyParent": P + "Body", "points": [P + "Points/Front", P + "Points/Back"],
          "angryEmojies": [P + "Angry%d" % i for i in range(4)], "happyEmojies": [P + "Happy%d" % i for i in range(4)]}
    return obj(name, active=False, tag="Draggable", layer="vehicles", components=[
        {"type": "Rigidbody", "mass": 1.0, "isKinematic": True, "useGravity": True, "continuous": True},
        {"type": "BoxCollider", "size": [w, h, l], "center": [0, 0.05 + h / 2, 0], "friction": 0.0},
        ms], children=[body, obj("Points", children=[sensor("Front"), sensor("Back")]), arm,
                       burst("Explosion", ["#ffffff", "#fde68a", "#9ca3af"], 16, speed=(3, 6), size=(0.4, 0.8), pos=(0, 1, 0),
                             space="Local"), trail] + angry + happy)


# ---- obstacles ------------------------------------------------------------------------------------------
def wobble_animator():
    states = [{"name": "Idle"}] + [
        {"name": n, "clip": "Wobble", "duration": 0.4, "amplitude": 12, "loop": False, "next": "Idle", "axis": axis}
        for n, axis in (("up", [1, 0, 0]), ("down", [-1, 0, 0]), ("left", [0, 0, 1]), ("right", [0, 0, -1]))]
    return {"type": "Animator", "defaultState": "Idle", "states": states,
            "transitions": [{"parameter": n, "to": n} for n in ("up", "down", "left", "right")]}


def hurdle_prefab(index, entry):
    name, (fx, fz), kind = entry
    if kind == "manhole":
        anim = {"type": "Animator", "defaultState": "Spin", "states": [
            {"name": "Spin", "clip": "Rotate", "amplitude": 60, "axis": [0, 1, 0]}]}
        return obj(name, active=False, components=[
            {"type": "BoxCollider", "isTrigger": True, "size": [fx, 0.6, fz], "center": [0, 0.3, 0]},
            {"type": "ManHoleHandler"}, {"type": "HurdleInfo", "prefabIndex": index}],
            children=[obj("Lid", components=[anim], children=[
                cyl("Ring", (0, 0.04, 0), 0.95, 0.06, "#4b5563", segments=20),
                box_mesh("Bar1", (0, 0.09, 0), (1.6, 0.04, 0.18), "#9ca3af"),
                box_mesh("Bar2", (0, 0.09, 0), (0.18, 0.04, 1.6), "#9ca3af")])])
    if kind == "cone":
        visual = [cyl("Base", (0, 0.05, 0), 0.6, 0.1, "#f97316"),
                  cyl("Cone", (0, 0.55, 0), 0.38, 1.0, "#fb923c", segments=12),
                  cyl("Band", (0, 0.65, 0), 0.3, 0.18, "#ffffff", segments=12)]
        h = 1.1
    elif kind == "tree":
        visual = [box_mesh("Planter", (0, 0.3, 0), (fx, 0.6, fz), "#a16207"),
                  box_mesh("Soil", (0, 0.61, 0), (fx * 0.85, 0.04, fz * 0.85), "#422006"),
                  cyl("Trunk", (0, 1.1, 0), 0.16, 1.0, "#78350f", segments=8),
                  sphere("Crown", (0, 2.0, 0), 0.95, "#16a34a"), sphere("Crown2", (0.35, 2.4, 0.2), 0.6, "#22c55e")]
        h = 2.6
    elif kind == "barrier":
        visual = [box_mesh("Base", (0, 0.35, 0), (fx, 0.7, fz), "#ef4444"),
                  box_mesh("Stripe1", (-0.55, 0.4, 0), (0.35, 0.72, fz + 0.02), "#ffffff"),
                  box_mesh("Stripe2", (0.55, 0.4, 0), (0.35, 0.72, fz + 0.02), "#ffffff")]
        h = 0.8
    else:
        visual = [box_mesh("Kerb", (0, 0.25, 0), (fx, 0.5, fz), "#cbd5e1"),
                  box_mesh("Grass", (0, 0.52, 0), (fx * 0.85, 0.06, fz * 0.85), "#4ade80"),
                  sphere("Bush", (0, 0.9, 0), 0.6, "#15803d")]
        h = 1.0
    return obj(name, active=False, tag="Hurdle", components=[
        {"type": "BoxCollider", "size": [fx, h, fz], "center": [0, h / 2, 0]},
        {"type": "Hurdle"}, {"type": "HurdleInfo", "prefabIndex": index}],
        children=[obj("Visual", components=[wobble_animator()], children=visual)])


# ---- pedestrians ----------------------------------------------------------------------------------------
def character_prefab(index, entry):
    name, walker, shirt = entry
    anim = {"type": "Animator", "defaultState": "Stand",
            "states": [{"name": "Stand"}, {"name": "Walk", "clip": "Bob", "duration": 0.45, "amplitude": 0.12, "axis": [0, 1, 0]}],
            "transitions": [{"parameter": "Move", "when": "True", "to": "Walk"},
                            {"parameter": "Move", "when": "False", "to": "Stand"}]}
    model = obj("Model", components=[anim], children=[
        cyl("Legs", (0, 0.45, 0), 0.22, 0.9, "#1e3a8a", segments=10),
        cyl("Torso", (0, 1.15, 0), 0.3, 0.7, shirt, segments=10),
        sphere("Head", (0, 1.7, 0), 0.24, "#fcd34d" if index == 0 else "#f5d0a9"),
        sphere("Hair", (0, 1.82, -0.04), 0.2, "#e5e7eb" if index == 0 else "#3f3f46"),
        box_mesh("Bag", (0.32, 1.05, 0), (0.16, 0.35, 0.3), "#a855f7")])
    cam = obj("SnapCam", (0, 3.0, 3.2), (38, 180, 0), [
        {"type": "Camera", "fieldOfView": 50, "clearFlags": "SolidColor", "backgroundColor": "#bae6fd",
         "targetTexture": {"name": "PedSnap", "width": 256, "height": 256}, "nearClipPlane": 0.3, "farClipPlane": 60}])
    cam["active"] = True
    walker_obj = obj("Walker", tag="granny", layer="Ignore Raycast", components=[
        {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
        {"type": "CapsuleCollider", "radius": 0.38, "height": 1.8, "center": [0, 0.9, 0]},
        {"type": walker, "speed": 1.6, "player": name + "/Walker/Model", "fwdRayPoint": name + "/Walker/RayPoint",
         "rayDistance": 0.1},
        {"type": "SnapshotCamera", "snapCam": name + "/Walker/SnapCam"}],
        children=[model, obj("RayPoint", (0, 0.9, 0.45)), cam])
    # The walker's crossing: its walking line painted on the lot, and the line's own collider. The walker owns the
    # whole crossing for as long as it walks it, so a vehicle driven onto it hits the walker wherever along the
    # line the walker happens to be. GenerateLevel lays it along the record's waypoints (length in z).
    stripes = [box_mesh("Stripe%d" % i, (0, 0.03, -0.5 + (i + 0.5) / 10), (1.7, 0.02, 0.05), "#f8fafc")
               for i in range(10)]
    crossing = obj("Crossing", tag="granny", layer="Ignore Raycast", components=[
        {"type": "BoxCollider", "size": [2.0, 0.6, 1.0], "center": [0, 0.3, 0]}],
        children=[obj("Stripes", children=stripes + [
            box_mesh("EdgeL", (-0.92, 0.025, 0), (0.08, 0.02, 1.0), shirt),
            box_mesh("EdgeR", (0.92, 0.025, 0), (0.08, 0.02, 1.0), shirt)])])
    return obj(name, components=[{"type": "CharacterInfo", "prefabIndex": index}],
               children=[walker_obj, obj("WPHolder"), crossing])


def hand_prefab():
    hand = obj("Hand", (0.4, 3.4, -1.2), None, [
        {"type": "Animator", "defaultState": "Tap", "states": [
            {"name": "Tap", "clip": "Bob", "duration": 0.9, "amplitude": 0.5, "axis": [0, 1, 0], "loop": True}]}],
        children=[box_mesh("Palm", (0, 0, 0), (0.9, 0.35, 0.9), "#ffe0c2"),
                  box_mesh("Finger", (0, 0, 0.8), (0.3, 0.3, 0.9), "#ffe0c2"),
                  box_mesh("Thumb", (-0.5, 0, 0.2), (0.25, 0.25, 0.5), "#ffe0c2"),
                  box_mesh("Cuff", (0, 0, -0.6), (1.0, 0.4, 0.35), "#ffffff"),
                  sphere("Tip", (0, -0.05, 1.25), 0.2, "#ffe0c2")])
    hand["scale"] = [2.2, 2.2, 2.2]
    return obj("PJ_HandPointer", children=[hand])


def tutorial_prefab():
    return obj("PJ_Tutorial", components=[{"type": "Tutorial", "handPointerPrefab": "PJ_HandPointer"}])


# ---- lots -----------------------------------------------------------------------------------------------
def lot_prefab(index, cols, rows):
    xl, xr, zb, zt = lot_bounds(cols, rows)
    w, h = xr - xl, zt - zb
    rx_l, rx_r, rz_b, rz_t = xl - F, xr + F, zb - F, zt + F   # road centre lines
    bar_z = rz_t + 3.0
    exit_z = rz_t + 9.0
    ext = 16.0
    # Three looks of the same lot: summer park, autumn, city block.
    looks = [("#7ccf5b", "#5fb548", "#22c55e"), ("#d9b86b", "#c8a15a", "#ea580c"), ("#9ca3af", "#8b939e", "#64748b")]
    variants = []
    for v, (grass, grass2, accent) in enumerate(looks):
        deco = [box_mesh("Ground", (0, -0.06, 4), (w + 2 * F + 2 * ext, 0.1, h + 2 * F + 2 * ext + 8), grass, static=True)]
        # Trees and bushes on the grass round the road.
        k = 0
        for side in (-1, 1):
            for j in range(6):
                z = zb - 4 + j * (h + 8) / 5.0
                x = (xr + F + ROAD_W / 2 + 2.4) * side
                deco.append(cyl("Trunk%d" % k, (x, 0.7, z), 0.18, 1.4, "#78350f", segments=8))
                deco.append(sphere("Crown%d" % k, (x, 1.8, z), 1.1 + 0.2 * (j % 2), accent if j % 2 else grass2))
                k += 1
        for j in range(4):
            x = xl + (j + 0.5) * w / 4
            deco.append(sphere("Bush%d" % j, (x, 0.5, zb - F - ROAD_W / 2 - 1.6), 0.8, grass2))
        variants.append(obj("Look%d" % v, active=False, children=deco))

    road = "#3f4652"
    mark = "#f8fafc"
    roads = [box_mesh("Lot", (0, 0.0, 0), (w + 0.6, 0.06, h + 0.6), "#525a66", static=True),
             box_mesh("RoadTop", (0, -0.01, rz_t), (w + 2 * F + ROAD_W, 0.05, ROAD_W), road, static=True),
             box_mesh("RoadBottom", (0, -0.01, rz_b), (w + 2 * F + ROAD_W, 0.05, ROAD_W), road, static=True),
             box_mesh("RoadLeft", (rx_l, -0.01, (rz_b + exit_z + 4) / 2), (ROAD_W, 0.05, exit_z + 4 - rz_b), road, static=True),
             box_mesh("RoadRight", (rx_r, -0.01, 0), (ROAD_W, 0.05, h + 2 * F + ROAD_W), road, static=True)]
    # Kerbs along the lot edge and painted bays.
    kerb = "#e2e8f0"
    roads += [box_mesh("KerbT", (0, 0.06, zt + 0.35), (w + 0.9, 0.12, 0.3), kerb, static=True),
              box_mesh("KerbB", (0, 0.06, zb - 0.35), (w + 0.9, 0.12, 0.3), kerb, static=True),
              box_mesh("KerbL", (xl - 0.35, 0.06, 0), (0.3, 0.12, h + 0.9), kerb, static=True),
              box_mesh("KerbR", (xr + 0.35, 0.06, 0), (0.3, 0.12, h + 0.9), kerb, static=True)]
    for c in range(cols + 1):
        x = xl + c * CELL
        roads.append(box_mesh("LineX%d" % c, (x, 0.035, 0), (0.08, 0.02, h), "#cbd5e1", material="Default", static=True))
    for r in range(rows + 1):
        z = zb + r * CELL
        roads.append(box_mesh("LineZ%d" % r, (0, 0.035, z), (w, 0.02, 0.08), "#cbd5e1", material="Default", static=True))
    # Dashes on the ring road.
    n = 0
    for x in [xl - 1 + i * 3.0 for i in range(int((w + 2) / 3) + 1)]:
        roads.append(box_mesh("DashT%d" % n, (x, 0.02, rz_t), (1.4, 0.02, 0.14), mark, material="Default", static=True))
        roads.append(box_mesh("DashB%d" % n, (x, 0.02, rz_b), (1.4, 0.02, 0.14), mark, material="Default", static=True))
        n += 1
    n = 0
    z = zb - 1
    while z < exit_z:
        roads.append(box_mesh("DashL%d" % n, (rx_l, 0.02, z), (0.14, 0.02, 1.4), mark, material="Default", static=True))
        if z < zt + 1:
            roads.append(box_mesh("DashR%d" % n, (rx_r, 0.02, z), (0.14, 0.02, 1.4), mark, material="Default", static=True))
        z += 3.0
        n += 1
    # Arrows showing the one-way ring.
    for i, (x, z, yaw) in enumerate([(0, rz_t, 90), (rx_r, 0, 180), (0, rz_b, -90), (rx_l, 0, 0)]):
        roads.append(obj("Arrow%d" % i, (x, 0.03, z), (0, yaw, 0), children=[
            box_mesh("Shaft", (0, 0, -0.3), (0.35, 0.02, 1.2), "#fde047", material="Default"),
            box_mesh("HeadL", (-0.25, 0, 0.35), (0.3, 0.02, 0.7), "#fde047", material="Default", rotation=(0, 35, 0)),
            box_mesh("HeadR", (0.25, 0, 0.35), (0.3, 0.02, 0.7), "#fde047", material="Default", rotation=(0, -35, 0))]))

    walls = obj("PARKING WALLS", children=[obj("WallTop", (0, 0, zt)), obj("WallBottom", (0, 0, zb)),
                                          obj("WallLeft", (xl, 0, 0)), obj("WallRight", (xr, 0, 0))])
    path = obj("LEVEL PATH", children=[obj("W0", (rx_r, 0, rz_t), (0, 90, 0)), obj("W1", (rx_r, 0, rz_b), (0, 180, 0)),
                                      obj("W2", (rx_l, 0, rz_b), (0, -90, 0)), obj("W3", (rx_l, 0, exit_z), (0, 0, 0))])
    edge, edge_d = 0.6, 0.1
    span_x, span_z = w + 2 * F + ROAD_W + 4, h + 2 * F + ROAD_W + 4
    triggers = [
        trigger("EdgeTop", "parkingTag", (0, 0.6, zt + edge_d + edge / 2), (w + 1.2, 1.2, edge)),
        trigger("EdgeBottom", "parkingTag", (0, 0.6, zb - edge_d - edge / 2), (w + 1.2, 1.2, edge)),
        trigger("EdgeLeft", "parkingTag", (xl - edge_d - edge / 2, 0.6, 0), (edge, 1.2, h + 1.2)),
        trigger("EdgeRight", "parkingTag", (xr + edge_d + edge / 2, 0.6, 0), (edge, 1.2, h + 1.2)),
        trigger("RoadTop", "boundaries", (0, 0.6, zt + 3.0), (span_x, 1.2, 3.0)),
        trigger("RoadBottom", "boundaries", (0, 0.6, zb - 3.0), (span_x, 1.2, 3.0)),
        trigger("RoadLeft", "boundaries", (xl - 3.0, 0.6, 0), (3.0, 1.2, span_z)),
        trigger("RoadRight", "boundaries", (xr + 3.0, 0.6, 0), (3.0, 1.2, span_z)),
    ]
    arm_anim = {"type": "Animator", "defaultState": "Down", "states": [
        {"name": "Down"}, {"name": "Raise", "clip": "Wobble", "duration": 0.9, "amplitude": 40, "axis": [0, 0, 1],
                          "loop": False, "next": "Up"},
        {"name": "Up", "clip": "Wobble", "duration": 0.001, "amplitude": 0, "axis": [0, 0, 1]}],
        "transitions": [{"parameter": "up", "when": "True", "from": "Down", "to": "Raise"},
                        {"parameter": "down", "when": "True", "to": "Down"}]}
    barrier = trigger("Barrier", "parking", (rx_l, 0.6, bar_z), (ROAD_W + 1, 1.2, 6.0), children=[
        box_mesh("Post", (ROAD_W / 2 + 0.4, 0.6, 0), (0.5, 1.2, 0.5), "#334155"),
        box_mesh("Booth", (ROAD_W / 2 + 1.6, 0.9, 0), (1.6, 1.8, 1.6), "#f1f5f9"),
        box_mesh("BoothRoof", (ROAD_W / 2 + 1.6, 1.9, 0), (1.9, 0.2, 1.9), "#ef4444"),
        obj("ArmPivot", (ROAD_W / 2 + 0.4, 1.15, 0), None, [arm_anim], children=[
            box_mesh("Arm", (-ROAD_W / 2 - 0.2, 0, 0), (ROAD_W + 0.4, 0.22, 0.22), "#f8fafc"),
            box_mesh("Red1", (-1.2, 0, 0), (0.6, 0.24, 0.24), "#ef4444"),
            box_mesh("Red2", (-3.0, 0, 0), (0.6, 0.24, 0.24), "#ef4444")]),
        obj("Sign", (-ROAD_W / 2 - 1.2, 0, 0), children=[
            box_mesh("Pole", (0, 1.2, 0), (0.15, 2.4, 0.15), "#334155"),
            box_mesh("Plate", (0, 2.5, 0), (1.3, 0.9, 0.1), "#2563eb"),
            box_mesh("P", (0, 2.5, 0.06), (0.5, 0.6, 0.02), "#ffffff", material="Default")])])
    arm_trigger = trigger("BarrierArm", "parking_arm", (rx_l, 0.6, bar_z), (ROAD_W, 1.2, 0.8))
    return obj("PJ_Lot_%d" % index, children=variants + [obj("Roads", children=roads), walls, path,
                                                        obj("Triggers", children=triggers + [barrier, arm_trigger])])


def camera_pose(cols, rows):
    """A camera that sees the lot, the ring road and the barrier in a portrait screen."""
    xl, xr, zb, zt = lot_bounds(cols, rows)
    half_w = (xr - xl) / 2 + F + ROAD_W / 2 + 0.6
    top, bottom = zt + F + 12.0, zb - F - ROAD_W / 2 - 4.0
    pitch = 72.0
    fov = 42.0
    screen_ratio = 720 / 1280
    half_h = max((top - bottom) / 2, half_w / screen_ratio) * 1.02
    dist = half_h / math.tan(math.radians(fov / 2))
    cz = (top + bottom) / 2
    p = math.radians(pitch)
    return [0.0, round(dist * math.sin(p), 3), round(cz - dist * math.cos(p), 3)], [pitch, 0, 0], fov


# ---- scene ----------------------------------------------------------------------------------------------
SM = "SwipeManager"


def call(op, target=SM, arg=None, component=None):
    c = {"target": target, "op": op}
    if arg is not None:
        c["arg"] = arg
    if component:
        c["component"] = component
    elif target == SM:
        c["component"] = "SwipeManager"
    return c


def button(name, caption, colour, pos, size, calls, caption_size=56, anchor=(0.5, 0.5), pivot=(0.5, 0.5), extra=None,
           active=True, caption_colour="#ffffff"):
    comps = [rt(pos, size, anchor, pivot), image(colour, min(size) // 2 - 4 if min(size) < 140 else 40),
             {"type": "Button", "onClick": calls}]
    if extra:
        comps += extra
    return ui(name, comps, [ui("Shadow", [rt((0, -9), size), image("#00000033", 40, raycast=False)]),
                            ui("Face", [rt((0, 0), size), image(colour, 40, raycast=False)]),
                            ui("Label", [rt(stretch=True), text(caption, caption_size, caption_colour)])], active=active)


def offer_button(path, caption, colour, pos, size, message, target=SM, active=True, caption_size=50):
    """A reward-video button at `path`: live only while a video is ready; the paid-out video sends `message`."""
    return button(path.split("/")[-1], caption, colour, pos, size, [{"target": path, "op": "ShowRewardedVideo"}],
                  caption_size, active=active,
                  extra=[{"type": "CoinsRewardOfferwall", "watchAdButton": path, "reward": "Other", "messageText": "Canvas/OfferToast",
                          "objectToSendMessage": target, "messageMethodName": message}])


def panel(name, children, active=False, dim="#0b1730c0", extra=None):
    comps = [rt(stretch=True)] + (extra or [])
    return ui(name, comps, [ui("Dim", [rt(stretch=True), image(dim)])] + children, active=active)


SAFE = {"type": "SafeArea", "padding": 24, "shrinkToFit": True}


def card(size, children, colour="#fffaf0", pos=(0, 0)):
    return ui("Card", [rt(pos, size), image(colour, 56, raycast=True), dict(SAFE)],
              [ui("Shadow", [rt((0, -16), size), image("#00000030", 56, raycast=False)]),
               ui("Face", [rt((0, 0), size), image(colour, 56, raycast=False)])] + children)


def emoji(name, face, mouth, active=False, y=660):
    eyes = [ui("EyeL", [rt((-70, 40), (46, 60)), image("#3b2a1a", 23, raycast=False)]),
            ui("EyeR", [rt((70, 40), (46, 60)), image("#3b2a1a", 23, raycast=False)])]
    if mouth == "smile":
        m = [ui("Mouth", [rt((0, -60), (170, 70)), image("#3b2a1a", 35, raycast=False)]),
             ui("MouthTop", [rt((0, -40), (190, 50)), image(face, 25, raycast=False)])]
    elif mouth == "grin":
        m = [ui("Mouth", [rt((0, -55), (190, 90)), image("#ffffff", 40, raycast=False)]),
             ui("Tongue", [rt((0, -80), (100, 40)), image("#f87171", 20, raycast=False)])]
    elif mouth == "sad":
        m = [ui("Mouth", [rt((0, -80), (160, 60)), image("#3b2a1a", 30, raycast=False)]),
             ui("MouthBottom", [rt((0, -100), (180, 50)), image(face, 25, raycast=False)])]
    elif mouth == "o":
        m = [ui("Mouth", [rt((0, -70), (80, 90)), image("#3b2a1a", 40, raycast=False)])]
    else:
        m = [ui("Mouth", [rt((0, -70), (170, 26)), image("#3b2a1a", 13, raycast=False)])]
    return ui(name, [rt((0, y), (300, 300)), image(face, 150, raycast=False)], eyes + m, active=active)


def coin_icon(pos, d=80):
    return ui("Coin", [rt(pos, (d, d)), image("#fcc419", d // 2, raycast=False)],
              [ui("Inner", [rt((0, 0), (d * 0.66, d * 0.66)), image("#fab005", int(d * 0.33), raycast=False)])])


def screen_ui():
    top = dict(anchor=(0.5, 1), pivot=(0.5, 1))
    hud = ui("HUD", [rt(stretch=True), {"type": "SafeArea", "padding": 12, "shrinkToFit": True, "minSize": [1000, 1500]}], [
        button("PauseButton", "II", "#ffffff", (40, -150), (130, 130), [call("PauseLevel")], 60, anchor=(0, 1), pivot=(0, 1),
               caption_colour="#1e293b"),
        ui("LevelBadge", [rt((-20, -155), (430, 120), **top), image("#1e293bcc", 60, raycast=False)],
           [ui("LevelText", [rt(stretch=True), text("LEVEL #  1", 58)])]),
        ui("Coins", [rt((-40, -160), (250, 110), anchor=(1, 1), pivot=(1, 1)), image("#1e293bcc", 55, raycast=False)],
           [coin_icon((-80, 0), 72), ui("Value", [rt((35, 0), (170, 100)), text("0", 54, "#ffe066")])]),
        ui("CountBar", [rt((0, -300), (380, 100), **top), image("#ffffffe6", 55, raycast=False)],
           [ui("CarIcon", [rt((-140, 0), (90, 56)), image("#ef4444", 18, raycast=False)]),
            ui("Counter", [rt((40, 0), (260, 100)), text("0/0", 64, "#1e293b")])], active=False),
        ui("Moves", [rt((0, -410), (420, 90), **top), text("MOVES 0", 52, "#fde047")], active=False),
        button("RestartButton", "\u21bb", "#ffffff", (40, 200), (130, 130), [call("RestartLevel")], 80, anchor=(0, 0),
               pivot=(0, 0), caption_colour="#1e293b"),
        offer_button("Canvas/HUD/SkipButton", "SKIP \u25b6", "#f59e0b", (-40, 200), (260, 130), "onRewardedVideoComplete"),
    ])
    hud["children"][-1]["components"][0].update({"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0]})
    # Pause.
    pause = panel("PausePanel", extra=[{"type": "BackKey", "onBack": [call("ResumeLevel")]}], children=[card((820, 860), [
        ui("Title", [rt((0, 300), (700, 120)), text("PAUSED", 90, "#1e293b")]),
        button("Resume", "RESUME", "#22c55e", (0, 110), (560, 150), [call("ResumeLevel")]),
        button("Restart", "RESTART", "#f97316", (0, -70), (560, 150), [call("ResumeLevel"), call("RestartLevel")]),
        button("Home", "HOME", "#3b82f6", (0, -250), (560, 150), [call("Home")])])])
    # Complete.
    complete = panel("CompletePanel", [
        card((900, 1020), [
            emoji("Emoji0", "#fde047", "smile"), emoji("Emoji1", "#fde047", "grin"), emoji("Emoji2", "#fdba74", "o"),
            ui("Title", [rt((0, 390), (820, 130)), text("LEVEL COMPLETE!", 80, "#16a34a")]),
            ui("Comment", [rt((0, 280), (820, 90)), text("Great!", 62, "#f59e0b")]),
            ui("RewardBox", [rt((0, 140), (600, 150)), image("#fff3bf", 48, raycast=False)],
               [coin_icon((-190, 0), 100),
                ui("Score", [rt((60, 0), (360, 130)), text("0", 90, "#e67700"),
                             {"type": "DelayedCounter", "textUi": "Canvas/CompletePanel/Card/RewardBox/Score", "countingDuration": 1.2}])]),
            ui("Total", [rt((0, 25), (700, 70)), text("0", 48, "#475569"),
                         {"type": "DelayedCounter", "textUi": "Canvas/CompletePanel/Card/Total", "countingDuration": 1.2}]),
            ui("LevelButtons", [rt(stretch=True)], [
                button("Next", "NEXT LEVEL", "#22c55e", (0, -120), (620, 160), [call("NextLevel")], 64),
                offer_button("Canvas/CompletePanel/Card/LevelButtons/Double", "x2 COINS \u25b6", "#a855f7", (0, -290), (620, 130),
                             "onDoubleRewardComplete"),
                button("Replay", "REPLAY", "#f97316", (-165, -430), (290, 120), [call("RestartLevelOnCompletePanl")], 48),
                button("Home", "HOME", "#3b82f6", (165, -430), (290, 120), [call("Home")], 48)]),
            ui("GameButtons", [rt(stretch=True)], [
                ui("AllDone", [rt((0, -150), (820, 90)), image("#dcfce7", 40, raycast=False)],
                   [ui("Label", [rt(stretch=True), text("All 30 levels cleared!", 50, "#166534")])])])],
            pos=(0, -100)),
        offer_screen()],
        extra=[{"type": "InterstitialRewardedWork", "interstitailScreen": "Canvas/CompletePanel/Offer",
                "rewardInterstitialCountDownPanel": "Canvas/CompletePanel/Offer/CountDown",
                "countDownText": "Canvas/CompletePanel/Offer/CountDown/Count",
                "rewardedPanel": "Canvas/CompletePanel/Offer/Reward",
                "oncompleteEvent": [call("DoubleRewardSuccessMethod")]}])
    # Fail.
    fail = panel("FailPanel", [
        card((900, 960), [
            emoji("Emoji0", "#fca5a5", "sad", y=630), emoji("Emoji1", "#fdba74", "o", y=630),
            emoji("Emoji2", "#fde68a", "flat", y=630),
            ui("Title", [rt((0, 360), (820, 130)), text("OOPS!", 100, "#dc2626")]),
            ui("Comment", [rt((0, 250), (820, 90)), text("Watch out!", 58, "#475569")]),
            ui("CoinsBox", [rt((0, 130), (480, 110)), image("#fff3bf", 44, raycast=False)],
               [coin_icon((-150, 0), 80), ui("Total", [rt((50, 0), (300, 100)), text("0", 64, "#e67700")])]),
            ui("Buttons", [rt(stretch=True)], [
                button("Revive", "REVIVE", "#ec4899", (0, -10), (620, 150), [call("RevivePanelMethod")], 62),
                button("Retry", "TRY AGAIN", "#f97316", (0, -180), (620, 150), [call("RestartLevel")], 62),
                offer_button("Canvas/FailPanel/Card/Buttons/Skip", "SKIP LEVEL \u25b6", "#f59e0b", (-165, -340), (290, 120),
                             "onRewardedVideoComplete"),
                button("Home", "HOME", "#3b82f6", (165, -340), (290, 120), [call("Home")], 48)])], pos=(0, -160))])
    # Revive.
    revive = panel("RevivePanel", [card((900, 1180), [
        ui("Title", [rt((0, 480), (820, 120)), text("WATCH OUT!", 84, "#db2777")]),
        ui("Frame", [rt((0, 160), (540, 540)), image("#1e293b", 30, raycast=False)]),
        ui("Snapshot", [rt((0, 160), (500, 500)), {"type": "RawImage", "texture": "PedSnap", "color": "#ffffff",
                                                   "raycastTarget": False}]),
        ui("Pitch", [rt((0, -170), (820, 80)), text("Watch a video to keep playing", 46, "#475569", bold=False)]),
        ui("ResetButton", [rt((0, -320), (620, 160)), image("#22c55e", 40),
                           {"type": "Button", "onClick": [{"target": "Canvas/RevivePanel/Card/ResetButton", "op": "ShowRewardedVideo"}]},
                           {"type": "CoinsRewardOfferwall", "watchAdButton": "Canvas/RevivePanel/Card/ResetButton", "reward": "Other",
                            "messageText": "Canvas/OfferToast",
                            "objectToSendMessage": "Canvas/RevivePanel", "messageMethodName": "ReviveReward"}],
           [ui("Label", [rt(stretch=True), text("REVIVE \u25b6", 64)])]),
        ui("MovesButton", [rt((0, -320), (620, 160)), image("#0ea5e9", 40),
                           {"type": "Button", "onClick": [{"target": "Canvas/RevivePanel/Card/MovesButton", "op": "ShowRewardedVideo"}]},
                           {"type": "CoinsRewardOfferwall", "watchAdButton": "Canvas/RevivePanel/Card/MovesButton", "reward": "Other",
                            "objectToSendMessage": "Canvas/RevivePanel", "messageMethodName": "MovesReward"}],
           [ui("Label", [rt(stretch=True), text("MORE MOVES \u25b6", 58)])], active=False),
        button("Close", "NO THANKS", "#94a3b8", (0, -490), (420, 110), [call("FailMethod", "Canvas/RevivePanel",
                                                                              component="ReviveController")], 44),
        ui("Toast", [rt((0, -580), (820, 70)), image("#00000000", raycast=False)],
           [ui("Text", [rt(stretch=True), text("", 40, "#ffffff")])], active=False)])],
        extra=[{"type": "ReviveController", "reviveBtn": "Canvas/RevivePanel/Card/ResetButton",
                "toastMsg": "Canvas/RevivePanel/Card/Toast/Text", "closeBtn": "Canvas/RevivePanel/Card/Close"}])
    # Level pop-up of levels 15, 24 and 30.
    granny = panel("GrannyPanel", [card((860, 900), [
        ui("Title", [rt((0, 330), (780, 110)), text("HEADS UP!", 80, "#7c3aed")]),
        ui("Sprite0", [rt((0, 110), (300, 300)), image("#fed7aa", 150, raycast=False)],
           [ui("Hair", [rt((0, 100), (240, 110)), image("#e5e7eb", 55, raycast=False)]),
            ui("Eyes", [rt((0, 10), (160, 30)), image("#1f2937", 15, raycast=False)])], active=False),
        ui("Sprite1", [rt((0, 110), (300, 300)), image("#bae6fd", 150, raycast=False)],
           [ui("Cap", [rt((0, 100), (240, 90)), image("#2563eb", 45, raycast=False)]),
            ui("Eyes", [rt((0, 10), (160, 30)), image("#1f2937", 15, raycast=False)])], active=False),
        ui("Sprite2", [rt((0, 110), (300, 300)), image("#fecaca", 150, raycast=False)],
           [ui("Crown", [rt((0, 110), (200, 80)), image("#facc15", 20, raycast=False)]),
            ui("Eyes", [rt((0, 10), (160, 30)), image("#1f2937", 15, raycast=False)])], active=False),
        ui("Text", [rt((0, -140), (780, 200)), text("", 46, "#334155", bold=False)]),
        button("Ok", "GOT IT", "#22c55e", (0, -330), (460, 140), [call("CheckOnPopUpClosed", arg="Canvas/GrannyPanel")])])],
        extra=[{"type": "PowerupsPanelMgr"}])
    countdown = panel("CountdownPanel", [card((760, 560), [
        ui("Title", [rt((0, 170), (700, 100)), text("Double your coins!", 62, "#e67700")]),
        ui("Count", [rt((0, 0), (300, 160)), text("03", 130, "#1e293b")]),
        button("Skip", "NO THANKS", "#94a3b8", (0, -190), (400, 110), [call("SkipDoubleReward")], 44)])])
    success = panel("RewardPopUp", [card((760, 520), [
        ui("Title", [rt((0, 150), (700, 100)), text("Reward!", 80, "#16a34a")]),
        ui("Amount", [rt((0, 10), (600, 120)), text("0 coins", 72, "#e67700")]),
        button("Ok", "OK", "#22c55e", (0, -160), (320, 120), [call("RewardSuccessCloseBtn")])])])
    loading = ui("Loading", [rt(stretch=True), image("#0f2a47")], [
        ui("Logo", [rt((0, 220), (360, 360)), image("#ef4444", 60, raycast=False)],
           [ui("P", [rt(stretch=True), text("P", 260)])]),
        ui("Title", [rt((0, -60), (900, 140)), text("PARKING JAM", 96, "#fde047")]),
        ui("Label", [rt((0, -200), (800, 90)), text("Loading...", 56)])])
    return {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5}, rt(stretch=True)],
            "children": [hud, granny, pause, complete, fail, revive, countdown, success, loading, offer_toast()]}


def offer_toast():
    """What a reward-video button says when no video is ready or one was closed early; above every panel."""
    return ui("OfferToast", [rt((0, 520), (980, 90)), text("", 46, "#fde047")], active=False)


def offer_screen():
    countdown = ui("CountDown", [rt((0, 0), (780, 500)), image("#fffaf0", 44), dict(SAFE)], [
        ui("Title", [rt((0, 150), (700, 90)), text("Double your coins!", 62, "#e67700")]),
        ui("Pitch", [rt((0, 70), (700, 60)), text("A short video starts in", 38, "#495057", bold=False)]),
        ui("Count", [rt((0, -40), (300, 150)), text("03", 120, "#343a40")]),
        button("Skip", "No thanks", "#adb5bd", (0, -180), (360, 100),
               [{"target": "Canvas/CompletePanel", "op": "onSkipButtonClick", "component": "InterstitialRewardedWork"}], 44)])
    reward = ui("Reward", [rt((0, 0), (780, 460)), image("#fffaf0", 44), dict(SAFE)], [
        ui("Title", [rt((0, 120), (700, 100)), text("Reward doubled!", 70, "#2b8a3e")]),
        ui("Amount", [rt((0, 0), (300, 100)), text("x2", 80, "#e67700")]),
        button("Ok", "OK", "#40c057", (0, -140), (320, 110),
               [{"target": "Canvas/CompletePanel", "op": "onRewardGrantedPanelOkClcik", "component": "InterstitialRewardedWork"}])],
        active=False)
    return ui("Offer", [rt(stretch=True), image("#000000a0")], [countdown, reward], active=False)


def build_scene(level_files):
    cams = []
    for i, (c, r) in enumerate(LOTS):
        pos, rot, fov = camera_pose(c, r)
        cams.append(obj("CamPose%d" % i, pos, rot))
    fov = camera_pose(*LOTS[0])[2]
    sources = [obj("OneShot%d" % i, components=[{"type": "AudioSource", "playOnAwake": False}]) for i in range(4)]
    engines = [obj("Engine%d" % i, components=[{"type": "AudioSource", "playOnAwake": False, "loop": True, "clip": "engine_loop.wav",
                                                "volume": 0.35}]) for i in range(3)]
    music = [obj("Bg", components=[{"type": "AudioSource", "playOnAwake": True, "loop": True, "clip": "music_menu.wav", "volume": 0.5}]),
             obj("Win", components=[{"type": "AudioSource", "playOnAwake": False, "clip": "win_jingle.wav"}]),
             obj("Fail", components=[{"type": "AudioSource", "playOnAwake": False, "clip": "fail_jingle.wav"}])]
    confetti = obj("Confetti", (0, -6, 14), (-60, 0, 0), [
        {"type": "ParticleSystem", "looping": True, "rateOverTime": 60, "startLifetime": [1.5, 2.2], "startSpeed": [6, 10],
         "startSize": [0.25, 0.45], "gravityModifier": 0.6, "coneAngle": 50,
         "startColors": ["#ef4444", "#facc15", "#22c55e", "#3b82f6", "#ec4899"], "simulationSpace": "World"}], active=False)
    sm = {"type": "SwipeManager", "levelCam": "LevelCamera", "gameplayScene": "Gameplay", "totalLevels": 30,
          "availableCoins": "Canvas/HUD/Coins/Value", "HUD": "Canvas/HUD", "WinSound": "Audio/Win", "FailSound": "Audio/Fail",
          "Bg": "Audio/Bg", "LoadingScreen": "Canvas/Loading", "completePanel": "Canvas/CompletePanel",
          "failPanel": "Canvas/FailPanel", "pausePanel": "Canvas/PausePanel",
          "levelCompleteBtns": "Canvas/CompletePanel/Card/LevelButtons", "gameCompleteBtns": "Canvas/CompletePanel/Card/GameButtons",
          "levelFailButtons": "Canvas/FailPanel/Card/Buttons", "grannyPanel": "Canvas/GrannyPanel",
          "grannyText": "Canvas/GrannyPanel/Card/Text",
          "grannyTextArr": ["Grandma is out for her walk today. Keep the cars away from her!",
                            "Rush hour! Walkers cross the lot and the lanes are packed.",
                            "The final lot! Every lane is busy. Good luck!"],
          "grannySpritesArr": ["Canvas/GrannyPanel/Card/Sprite%d" % i for i in range(3)],
          "revivePenal": "Canvas/RevivePanel", "CountdownForRewardedInterAd": "Canvas/CountdownPanel",
          "CountdownText": "Canvas/CountdownPanel/Card/Count", "rewardedInterSuccessPopUp": "Canvas/RewardPopUp",
          "coins2xText": "Canvas/RewardPopUp/Card/Amount", "levelText": "Canvas/HUD/LevelBadge/LevelText",
          "commentText": "Canvas/CompletePanel/Card/Comment", "failCommentText": "Canvas/FailPanel/Card/Comment",
          "scoreText": "Canvas/CompletePanel/Card/RewardBox/Score", "totalCoins": "Canvas/CompletePanel/Card/Total",
          "failTotalCoins": "Canvas/FailPanel/Card/CoinsBox/Total", "inGameSkipLevelButton": "Canvas/HUD/SkipButton",
          "onfailScreenSkipLevelButton": "Canvas/FailPanel/Card/Buttons/Skip",
          "reviveForMovesBtn": "Canvas/RevivePanel/Card/MovesButton", "reviveToResetBtn": "Canvas/RevivePanel/Card/ResetButton",
          "commentsArr": ["Awesome!", "Great driving!", "Perfect parking!"],
          "failCommentsArr": ["Watch out for walkers!", "That was close!", "Drive carefully!"],
          "emojiesArr": ["Canvas/CompletePanel/Card/Emoji%d" % i for i in range(3)],
          "failEmojiesArr": ["Canvas/FailPanel/Card/Emoji%d" % i for i in range(3)],
          "snapshotOnHit": "Canvas/RevivePanel/Card/Snapshot",
          "audioSrcArr": ["Audio/OneShot%d" % i for i in range(4)], "engineSrcArr": ["Audio/Engine%d" % i for i in range(3)],
          "hitSound": "crash.wav", "parkSound": "coin.wav", "skidSound": "skid.wav", "movesText": "Canvas/HUD/Moves",
          "_parkingJamLevel": "Gameplay/Level"}
    gen = {"type": "GenerateLevel", "levelNum": 0, "vehiclesContainerGO": "Gameplay/Level/Vehicles",
           "hurdlesContainerGO": "Gameplay/Level/Hurdles", "charactersContainerGO": "Gameplay/Level/Characters",
           "tutorialPrefab": "PJ_Tutorial", "vehiclePrefabsArr": [v[0] for v in VEHICLES],
           "hurdlesPrefabsArr": [h[0] for h in HURDLES], "characterPrefabsArr": [c[0] for c in CHARACTERS],
           "patchPrefabsArr": ["PJ_Lot_%d" % i for i in range(len(LOTS))],
           "camTransformsArr": ["CameraPoses/CamPose%d" % i for i in range(len(LOTS))], "scrLevelsArr": level_files,
           "_swipeManager": "SwipeManager", "_parkingJamLevel": "Gameplay/Level"}
    level = {"type": "ParkingJamLevel", "countBar": "Canvas/HUD/CountBar", "counterText": "Canvas/HUD/CountBar/Counter",
             "hurldesParentObj": "Gameplay/Level/Hurdles", "vehiclesContainer": "Gameplay/Level/Vehicles"}
    return {
        "_comment": "Generated by tools/parkingjam_scene.py; edit the generator, not this file.",
        "settings": {"ambientLight": "#8a93a6", "fog": {"enabled": False},
                     "sky": {"top": "#7cc4ff", "horizon": "#d8efff", "ground": "#7ccf5b", "sunSize": 0.0}},
        "objects": [
            obj("LevelCamera", (0, 40, -12), (72, 0, 0), [
                {"type": "Camera", "fieldOfView": fov, "clearFlags": "SolidColor", "backgroundColor": "#7ccf5b",
                 "nearClipPlane": 1, "farClipPlane": 200}], [confetti], active=False, tag="MainCamera"),
            obj("Sun", (0, 20, 0), (55, -30, 0), [{"type": "Light", "lightType": "Directional", "color": "#fff6e5", "intensity": 1.05}]),
            obj("Ground", (0, -0.5, 0), None, [{"type": "BoxCollider", "size": [200, 1, 200]}]),
            obj("CameraPoses", children=cams),
            obj("Audio", children=music + sources + engines),
            obj("SwipeManager", components=[sm, {"type": "BackKey", "onBack": [call("PauseLevel")]}]),  # Escape pauses
            obj("Gameplay", active=False, components=[gen], children=[
                obj("Level", components=[level], children=[obj("Vehicles"), obj("Hurdles"), obj("Characters")])]),
            screen_ui(),
        ],
    }


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    prefabs = [vehicle_prefab(i, v) for i, v in enumerate(VEHICLES)]
    prefabs += [hurdle_prefab(i, h) for i, h in enumerate(HURDLES)]
    prefabs += [character_prefab(i, c) for i, c in enumerate(CHARACTERS)]
    prefabs += [lot_prefab(i, c, r) for i, (c, r) in enumerate(LOTS)]
    prefabs += [hand_prefab(), tutorial_prefab()]
    for p in prefabs:
        with open(os.path.join(root, "content", "prefabs", p["name"] + ".json"), "w") as f:
            json.dump(p, f, indent=1)
            f.write("\n")
    levels = ["levels/parkingjam/level_%02d.json" % (i + 1) for i in range(30)]
    with open(os.path.join(root, "content", "scenes", "ParkingJam.json"), "w") as f:
        json.dump(build_scene(levels), f, indent=1)
        f.write("\n")
    print("wrote %d templates and the scene" % len(prefabs))


if __name__ == "__main__":
    main()
