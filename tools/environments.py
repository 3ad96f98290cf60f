#!/usr/bin/env python3
"""Builds the five driving environments (content/prefabs/Environments.json): sunny, night, mountains, city
and desert, each with its sky, sun, ambient light, fog and a ring of dressing around the play area, plus the
environment picker's preview scene (content/scenes/EnvironmentShowcase.json).

The dressing stands well outside the tracks (radius 170 and more from the origin) so it never collides with
a level; it has no colliders at all. One environment is shown at a time by the SkyboxSwitcher in the
prefab's root. Run from the repository root: python3 tools/environments.py
"""
import json
import math
import random

ROOT = "Environments"
ENVS = ["SUNNY", "NIGHT", "MOUNTAINS", "CITY", "DESSERT"]
NODE = {"SUNNY": "Sunny", "NIGHT": "Night", "MOUNTAINS": "Mountains", "CITY": "City", "DESSERT": "Desert"}


def mesh(name, shape, pos, color, material="Crate", rot=None, scale=None, **dims):
    comp = {"type": "ProceduralMesh", "shape": shape}
    comp.update(dims)
    o = {"name": name, "position": [round(v, 2) for v in pos],
         "components": [comp, {"type": "MeshRenderer", "material": material, "color": color, "isStatic": True}]}
    if rot:
        o["rotation"] = [round(v, 1) for v in rot]
    if scale:
        o["scale"] = [round(v, 2) for v in scale]
    return o


def ground(color):
    return mesh("Ground", "Plane", [0, -0.03, 0], color, material="Default", size=[1400, 1, 1400], subdivisions=2)


def ring(rng, n, r0, r1):
    """n spots spread round a ring, jittered."""
    for i in range(n):
        a = (i + rng.uniform(-0.3, 0.3)) / n * 2 * math.pi
        r = rng.uniform(r0, r1)
        yield math.cos(a) * r, math.sin(a) * r, a


def tree(name, x, z, trunk, crown, h):
    return {"name": name, "position": [round(x, 2), 0, round(z, 2)], "children": [
        mesh("Trunk", "Cylinder", [0, h * 0.3, 0], trunk, radius=0.5, height=h * 0.6, segments=8),
        mesh("Crown", "Sphere", [0, h * 0.75, 0], crown, radius=h * 0.32, segments=10, rings=6)]}


def sunny(rng):
    items = [ground("#6f9a4a")]
    for i, (x, z, _) in enumerate(ring(rng, 22, 175, 260)):
        items.append(tree("Tree%d" % i, x, z, "#6b4a2b", rng.choice(["#3f8a3a", "#4f9c3c", "#2f7a34"]), rng.uniform(9, 16)))
    for i, (x, z, _) in enumerate(ring(rng, 12, 380, 520)):
        s = rng.uniform(60, 110)
        items.append(mesh("Hill%d" % i, "Sphere", [x, -s * 0.15, z], "#5f9448", scale=[1, 0.32, 1], radius=s, segments=16, rings=8))
    return items


def night(rng):
    items = [ground("#1e2b24")]
    for i, (x, z, a) in enumerate(ring(rng, 28, 170, 175)):
        items.append({"name": "Lamp%d" % i, "position": [round(x, 2), 0, round(z, 2)], "children": [
            mesh("Pole", "Cylinder", [0, 5, 0], "#2a2e36", radius=0.3, height=10, segments=6),
            mesh("Bulb", "Sphere", [0, 10.4, 0], "#ffd36a", material="StreetLight", radius=1.0, segments=8, rings=6)]})
    for i, (x, z, _) in enumerate(ring(rng, 8, 300, 360)):
        h = rng.uniform(40, 70)
        items.append({"name": "Mast%d" % i, "position": [round(x, 2), 0, round(z, 2)], "children": [
            mesh("Tower", "Box", [0, h / 2, 0], "#20242c", size=[3, h, 3]),
            mesh("Beacon", "Sphere", [0, h + 1.5, 0], "#ff3b30", material="Beacon", radius=1.6, segments=8, rings=6)]})
    for i, (x, z, _) in enumerate(ring(rng, 14, 420, 520)):
        s = rng.uniform(50, 90)
        items.append(mesh("Hill%d" % i, "Sphere", [x, -s * 0.2, z], "#111a18", scale=[1, 0.3, 1], radius=s, segments=14, rings=7))
    return items


def mountains(rng):
    items = [ground("#5e6b47")]
    for i, (x, z, _) in enumerate(ring(rng, 14, 520, 640)):
        h = rng.uniform(110, 170)
        w = rng.uniform(120, 170)
        items.append({"name": "Peak%d" % i, "position": [round(x, 2), 0, round(z, 2)], "children": [
            mesh("Rock", "Sphere", [0, 0, 0], rng.choice(["#7b746a", "#6d675f", "#857d70"]), scale=[1, h / w, 1], radius=w, segments=14, rings=8),
            mesh("Snow", "Sphere", [0, h * 0.72, 0], "#f4f7fa", scale=[1, h / w, 1], radius=w * 0.34, segments=12, rings=6)]})
    for i, (x, z, _) in enumerate(ring(rng, 26, 175, 300)):
        h = rng.uniform(12, 20)
        items.append({"name": "Pine%d" % i, "position": [round(x, 2), 0, round(z, 2)], "children": [
            mesh("Trunk", "Cylinder", [0, h * 0.15, 0], "#4a3422", radius=0.45, height=h * 0.3, segments=6),
            mesh("Needles", "Capsule", [0, h * 0.55, 0], "#24502e", radius=h * 0.16, height=h * 0.8, segments=8, rings=4)]})
    return items


def city(rng):
    items = [ground("#55575d")]
    colors = ["#8d939c", "#6f7886", "#a8a39a", "#4f6f8f", "#c2bdb2", "#3e4a5c"]
    for i, (x, z, a) in enumerate(ring(rng, 40, 175, 320)):
        h = rng.uniform(30, 130)
        w = rng.uniform(16, 30)
        d = rng.uniform(16, 30)
        items.append(mesh("Tower%d" % i, "Box", [x, h / 2, z], rng.choice(colors), rot=[0, -math.degrees(a), 0], size=[w, h, d]))
    for i, (x, z, a) in enumerate(ring(rng, 24, 420, 520)):
        h = rng.uniform(80, 200)
        items.append(mesh("Skyline%d" % i, "Box", [x, h / 2, z], "#7f8894", rot=[0, -math.degrees(a), 0], size=[40, h, 40]))
    return items


def desert(rng):
    items = [ground("#d8b577")]
    for i, (x, z, _) in enumerate(ring(rng, 14, 330, 480)):
        s = rng.uniform(50, 100)
        items.append(mesh("Dune%d" % i, "Sphere", [x, -s * 0.2, z], "#e0bd7e", scale=[1.6, 0.28, 1], radius=s, segments=16, rings=8))
    for i, (x, z, a) in enumerate(ring(rng, 7, 520, 600)):
        h = rng.uniform(50, 90)
        items.append(mesh("Mesa%d" % i, "Box", [x, h / 2, z], "#b4643c", rot=[0, -math.degrees(a), 0], size=[rng.uniform(60, 110), h, 50]))
    for i, (x, z, _) in enumerate(ring(rng, 22, 175, 280)):
        h = rng.uniform(6, 11)
        items.append({"name": "Cactus%d" % i, "position": [round(x, 2), 0, round(z, 2)], "children": [
            mesh("Stem", "Capsule", [0, h / 2, 0], "#4e8a3a", radius=0.9, height=h, segments=8, rings=4),
            mesh("Arm", "Capsule", [1.4, h * 0.55, 0], "#4e8a3a", radius=0.6, height=h * 0.4, segments=6, rings=3)]})
    return items


LOOK = {
    "SUNNY": dict(sky={"top": "#3b7fd9", "horizon": "#cfe4f4", "ground": "#6b8a52", "sunSize": 0.035},
                  sun={"rotation": [48, -30, 0], "color": "#fff4de", "intensity": 1.05},
                  ambient="#6c7688", fog="#cfe4f4", fogStart=90, fogEnd=520, build=sunny),
    "NIGHT": dict(sky={"top": "#03061a", "horizon": "#1a2650", "ground": "#070a12", "sunSize": 0.018},
                  sun={"rotation": [38, 150, 0], "color": "#a8b8ff", "intensity": 0.38},
                  ambient="#1f2640", fog="#121a36", fogStart=40, fogEnd=330, build=night),
    "MOUNTAINS": dict(sky={"top": "#4f86c4", "horizon": "#e4ecf2", "ground": "#5d6a4c", "sunSize": 0.03},
                      sun={"rotation": [30, 60, 0], "color": "#f2f6ff", "intensity": 1.0},
                      ambient="#6e7a8c", fog="#dde7ef", fogStart=120, fogEnd=1100, build=mountains),
    "CITY": dict(sky={"top": "#7f97b3", "horizon": "#dcd6c8", "ground": "#55575d", "sunSize": 0.025},
                 sun={"rotation": [55, -80, 0], "color": "#ffe9c8", "intensity": 0.9},
                 ambient="#6d6a66", fog="#cbc4b6", fogStart=60, fogEnd=480, build=city),
    "DESSERT": dict(sky={"top": "#3f87d2", "horizon": "#f4dcae", "ground": "#c9a46a", "sunSize": 0.045},
                    sun={"rotation": [62, 20, 0], "color": "#fff0cc", "intensity": 1.25},
                    ambient="#8a7a66", fog="#efd8aa", fogStart=90, fogEnd=600, build=desert),
}


def build_prefab():
    rng = random.Random(20261224)
    children, skyboxs = [], []
    for env in ENVS:
        look, node = LOOK[env], NODE[env]
        children.append({"name": node, "children": [
            {"name": "Light", "active": env == "SUNNY", "rotation": look["sun"]["rotation"], "components": [
                {"type": "Light", "lightType": "Directional", "color": look["sun"]["color"], "intensity": look["sun"]["intensity"]}]},
            {"name": "Dressing", "active": False, "children": look["build"](rng)}]})
        skyboxs.append({"environment": env, "Sky": look["sky"], "Light": "%s/%s/Light" % (ROOT, node),
                        "enableFog": True, "fogColor": look["fog"], "ambientLight": look["ambient"],
                        "fogStart": look["fogStart"], "fogEnd": look["fogEnd"],
                        "objectsToEnable": ["%s/%s/Dressing" % (ROOT, node)],
                        "objectsToDisable": ["%s/%s/Dressing" % (ROOT, NODE[o]) for o in ENVS if o != env]})
    return {"name": ROOT, "components": [{"type": "SkyboxSwitcher", "skyboxs": skyboxs}], "children": children}


def showcase_scene():
    """A road and a car under the chosen environment, with the environment panel to switch between them."""
    buttons = []
    labels = {"SUNNY": "Sunny", "NIGHT": "Night", "MOUNTAINS": "Mountains", "CITY": "City", "DESSERT": "Desert"}
    for i, env in enumerate(ENVS):
        value = i + 1
        buttons.append({"name": labels[env], "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [(i - 2) * 300, 110], "sizeDelta": [270, 96]},
            {"type": "Image", "color": "#1b2333d0", "cornerRadius": 22},
            {"type": "Button", "onClick": [{"target": "Canvas/EnvironmentPanel", "op": "SelectEnvironment", "arg": value},
                                           {"target": ROOT, "op": "SwitchEnvironment", "arg": value}]}],
            "children": [
                {"name": "Label", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                 {"type": "Text", "text": labels[env], "fontSize": 40, "fontStyle": "Bold", "alignment": "MiddleCenter"}]},
                {"name": "Lock", "active": False, "components": [
                    {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "sizeDelta": [40, 40]},
                    {"type": "Image", "color": "#ffcc33", "cornerRadius": 20}]},
                {"name": "TextInfo", "components": [
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "anchoredPosition": [0, -20], "sizeDelta": [0, 30]},
                    {"type": "Text", "text": "", "fontSize": 22, "alignment": "MiddleCenter"}]}]})
    environments = [{"environmentType": env, "environmentSelectBtn": "Canvas/EnvironmentPanel/" + labels[env]} for env in ENVS]
    road = [mesh("Road", "Box", [0, 0.0, 60], "#3b3d42", material="Asphalt", size=[12, 0.1, 300]),
            mesh("Ramp", "Wedge", [0, 0, 40], "#e8c547", material="Ramp", size=[10, 3, 12]),
            mesh("Loop", "Loop", [0, 0.05, 110], "#d8473a", material="Track", rot=[0, 90, 0], radius=14, width=8, thickness=0.5, sideShift=10, segments=48)]
    return {"settings": {"ambientLight": "#6c7688"}, "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [-9, 6, 8], "rotation": [10, 35, 0],
         "components": [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 1500}]},
        {"prefab": ROOT, "name": ROOT},
        {"name": "Track", "children": road},
        {"name": "Car", "position": [0, 0.75, 18], "components": [{"type": "VehicleModelBuilder", "vehicleIndex": 0}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "matchWidthOrHeight": 0.5},
                                           {"type": "BackKey", "backScene": "MainMenu"}], "children": [
            {"name": "EnvironmentPanel", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                # Clear of the banners, and the row scaled down whole on a screen too narrow for it.
                {"type": "SafeArea", "shrinkToFit": True, "minSize": [1560, 400]},
                {"type": "EnvironmentSelection", "environments": environments}], "children": buttons},
            # The way back to the hub, as the back key (Escape) does.
            {"name": "Back", "components": [
                {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "anchoredPosition": [40, -40],
                 "sizeDelta": [220, 100]},
                {"type": "SafeArea"},
                {"type": "Image", "color": "#1b2333d0", "cornerRadius": 30},
                {"type": "Button", "onClick": [{"target": "Canvas", "op": "Back", "component": "BackKey"}]}],
             "children": [{"name": "Label", "components": [
                 {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 {"type": "Text", "text": "\u2190 Menu", "fontSize": 46, "fontStyle": "Bold", "alignment": "MiddleCenter"}]}]}]}]}


def main():
    with open("content/prefabs/Environments.json", "w") as f:
        json.dump(build_prefab(), f, indent=1)
        f.write("\n")
    with open("content/scenes/EnvironmentShowcase.json", "w") as f:
        json.dump(showcase_scene(), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
